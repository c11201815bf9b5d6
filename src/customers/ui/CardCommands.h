#pragma once

#include "app/ui/Interaction.h"
#include "customers/CardStore.h"

#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

// The controls a card window shows its record in. Both records hold the
// texts of the edit fields first, then the flag, then the three attachment
// names and the three descriptions.
struct CardControls {
    std::vector<QLineEdit *> edits;
    QCheckBox *flag = nullptr;
    std::array<QLabel *, 6> attachments{};
    QLabel *position = nullptr;
    // The fields of the stored card as this window last read them from the
    // archive or wrote them to it: a Save of that card compares the record
    // with them to find changes made meanwhile by another workstation.
    QStringList baseline;

    // The record's field values as the window holds them.
    QStringList values() const;
    // Puts a record read from the archive and its position into the window
    // (and the record into baseline); a flag that is neither "S\u00EC" nor
    // "No" leaves the box as it was.
    void show(const QStringList &record, qint64 position);
};

// Save, Duplicate and the four arrows as both card windows run them: the
// archive work of CardStore with the messages the user sees. The window
// passes its CardPosition label and its own way of showing a record.
namespace CardCommands {

// Appends a new card or rewrites the one shown, then says which it did.
// A stored card that another workstation changed since this window read or
// wrote it is rewritten only when the user confirms; an archive locked by
// another workstation is reported and nothing is written.
void save(QWidget *window, CardControls &controls, const QString &fileName, const RecordLayout &layout,
          const QStringList &values);

// Turns a stored card into a new one with the same data and no attachments.
// failureKind is the kind of the access-error message of this window.
void duplicate(QWidget *window, QLabel *position, const std::array<QLabel *, 6> &attachments,
               const QString &fileName, int recordSize, QWidget *focus,
               Interaction::Kind failureKind = Interaction::Kind::Error);

void move(QWidget *window, QLabel *position, const QString &fileName, const RecordLayout &layout,
          CardStore::Move move, const std::function<void(const QStringList &, qint64)> &show);

} // namespace CardCommands
