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
    // The values the window showed when its card was last put up, blanked,
    // duplicated or saved: what differs from them is an edit not saved yet.
    QStringList unchanged;

    // The record's field values as the window holds them.
    QStringList values() const;
    // Puts a record read from the archive and its position into the window
    // (and the record into baseline); a flag that is neither "S\u00EC" nor
    // "No" leaves the box as it was.
    void show(const QStringList &record, qint64 position);
    // The values shown now are the ones nothing was typed over.
    void markUnchanged() { unchanged = values(); }
    // A Duplicate made the card new: it started with the data shown and no
    // attachments.
    void markDuplicated();
};

// Save, Duplicate and the four arrows as both card windows run them: the
// archive work of CardStore with the messages the user sees. The window
// passes its CardPosition label and its own way of showing a record.
namespace CardCommands {

// Appends a new card or rewrites the one shown, then says which it did;
// true when the card was written.
// A stored card that another workstation changed since this window read or
// wrote it is rewritten only when the user confirms; an archive locked by
// another workstation is reported and nothing is written.
bool save(QWidget *window, CardControls &controls, const QString &fileName, const RecordLayout &layout,
          const QStringList &values);

// A text of the card that the archive stores, by the name the user knows
// it by: an edit field, or a hidden label (the attachments' descriptions).
struct NamedText {
    QString name;
    QLineEdit *edit = nullptr;
    QLabel *label = nullptr;
};

// Before a save: the archive holds Windows-1252 only. Names each text that
// holds other characters and the characters; when all of them have nearest
// letters, offers to store those (they replace the texts shown) or to go
// back to the card. True when the card may be saved as it now stands.
bool onlyStorableLetters(QWidget *window, const std::vector<NamedText> &texts);

// Turns a stored card into a new one with the same data and no attachments.
// failureKind is the kind of the access-error message of this window.
void duplicate(QWidget *window, QLabel *position, const std::array<QLabel *, 6> &attachments,
               const QString &fileName, int recordSize, QWidget *focus,
               Interaction::Kind failureKind = Interaction::Kind::Error);

// Before a command replaces a card that holds edits not saved (changed):
// asks whether to save them first (save, which returns true when the card
// was written), to drop them, or to keep the card. True when the command
// may go on.
bool mayReplace(QWidget *window, bool changed, const std::function<bool()> &save);
// The record at position as the archive holds it now; readBefore (what a
// list or a move read before the card on screen was saved) when it cannot
// be read.
QStringList readAgain(const QString &fileName, const RecordLayout &layout, qint64 position,
                      const QStringList &readBefore);

void move(QWidget *window, QLabel *position, const QString &fileName, const RecordLayout &layout,
          CardStore::Move move, const std::function<void(const QStringList &, qint64)> &show);

} // namespace CardCommands
