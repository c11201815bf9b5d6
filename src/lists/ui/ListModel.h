#pragma once

#include "lists/ListLines.h"

#include <QAbstractListModel>
#include <QSize>
#include <QStringList>
#include <vector>

class QListView;
class QWidget;

// The lines of a list window. Filled in one go, so that a list of a hundred
// thousand lines costs one reset of the view, not one layout per line.
class ListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Replaces every line. An item size that is valid becomes every line's
    // size (uniform), so long lines scroll sideways.
    void setEntries(std::vector<ListEntry> entries, const QSize &itemSize = QSize());
    void clear();

    const std::vector<ListEntry> &entries() const { return m_entries; }
    QStringList lines() const;
    QSize itemSize() const { return m_itemSize; }

private:
    std::vector<ListEntry> m_entries;
    QSize m_itemSize;
};

// The view every list window shows its lines in: one selectable line at a
// time, monospaced so that the fixed-width columns line up, never wrapped.
QListView *createLineView(ListModel *model);

// The selected line of a line view, or -1 when none is.
int selectedLine(const QListView *view);
void selectLine(QListView *view, int row);

// The "Trova" command of every list: selects the next line holding the typed
// key (see ListFind::next); lastKey is the window's key of the previous find
// and becomes this one. An empty list only says so.
void findInLines(QWidget *owner, QListView *view, const ListModel *model, const QString &typed,
                 QString &lastKey);
