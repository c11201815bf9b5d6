#pragma once

#include "lists/ListLines.h"

#include <vector>

class ListModel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The list panel the list windows and the income statement share: the two
// find hints, the find key with "Trova", and the list of fixed-width lines.
namespace ListPanel {

// Long lines scroll sideways rather than being cut at the list's edge.
constexpr int ItemWidth = 1600;

struct Controls {
    QLabel *lblRigo01 = nullptr;
    QLabel *lblRigo02 = nullptr;
    QLineEdit *txtTrova = nullptr;
    QPushButton *btnTrova = nullptr;
    QListView *lstRecords = nullptr;
};

// The panel's controls, the list showing the model's lines.
Controls build(ListModel *model);
// Hints, find key and "Trova" on one row, then the list, which takes the
// height left.
void addTo(QVBoxLayout *layout, const Controls &controls);

// Puts the lines into the list in one go. A complete list also gets its
// item width (long lines scroll sideways) and its scroll bars.
void fill(QListView *view, ListModel *model, std::vector<ListEntry> entries, bool complete);

// A label and a button of a list panel's window. The button is never the
// dialog's default one: Enter in an edit presses nothing.
QLabel *makeLabel(const QString &name, const QString &text, QWidget *parent = nullptr);
QPushButton *makeButton(const QString &name, const QString &text);

} // namespace ListPanel
