/*
 * Holds the lines of a list window in a flat model and supplies the helpers every list window uses
 * on its view: building it, reading and setting its single selection, and walking it with a find
 * key. The model is replaced whole through setEntries, inside one reset pair, so a view rebuilds
 * once per fill. data answers only the display text and, when an item size was given, a size hint.
 * findInLines ties the pieces together: it reads the selection, lowers the key, asks
 * ListFind::next for the next row from there and moves the selection to that row.
 */
#include "lists/ui/ListModel.h"

#include "app/ui/Interaction.h"
#include "app/ui/Theme.h"
#include "app/Text.h"
#include "lists/ListFind.h"

#include <QListView>

ListModel::ListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int ListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has children, so any valid parent gets zero rows.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    // Indexes beyond the vector get an empty variant instead of reading past its end.
    if (!index.isValid() || index.row() >= int(m_entries.size()))
        return QVariant();
    const ListEntry &entry = m_entries[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return entry.line;
    case Qt::SizeHintRole:
        // An invalid size, the default of setEntries, gives no hint, so the view measures the text
        // itself.
        return m_itemSize.isValid() ? QVariant(m_itemSize) : QVariant();
    default:
        return QVariant();
    }
}

void ListModel::setEntries(std::vector<ListEntry> entries, const QSize &itemSize)
{
    // The reset pair around the move tells attached views to drop every cached row and selection
    // at once; assigning outside it would leave them with the old row count.
    beginResetModel();
    m_entries = std::move(entries);
    m_itemSize = itemSize;
    endResetModel();
}

void ListModel::clear()
{
    // Goes through setEntries so views are reset too, and the item size returns to invalid.
    setEntries({});
}

QStringList ListModel::lines() const
{
    QStringList lines;
    lines.reserve(qsizetype(m_entries.size()));
    for (const ListEntry &entry : m_entries)
        lines.append(entry.line);
    return lines;
}

QListView *createLineView(ListModel *model)
{
    auto *view = new QListView;
    view->setObjectName(QStringLiteral("lstRecords"));
    view->setModel(model);
    view->setUniformItemSizes(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTextElideMode(Qt::ElideNone);
    view->setWordWrap(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFont(Theme::listLines());
    QPalette palette = view->palette();
    palette.setColor(QPalette::Text, Qt::black);
    view->setPalette(palette);
    return view;
}

int selectedLine(const QListView *view)
{
    const QModelIndexList rows = view->selectionModel()->selectedIndexes();
    // In single selection mode at most one index is selected, and with one column that index names
    // the row.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void selectLine(QListView *view, int row)
{
    const QModelIndex index = view->model()->index(row, 0);
    view->setCurrentIndex(index);
    view->scrollTo(index);
}

void findInLines(QWidget *owner, QListView *view, const ListModel *model, const QString &typed,
                 QString &lastKey)
{
    // Checked first, so an empty list never reaches selectLine with row 0.
    if (model->rowCount() == 0) {
        MessageBox::plain(owner, QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
        return;
    }
    int selected = selectedLine(view);
    // With nothing selected the walk starts from the top row, and that row stays selected even
    // when no match is found.
    if (selected < 0) {
        selectLine(view, 0);
        selected = 0;
    }
    // The key is lowered so repeats are compared without ASCII case: typing "Rossi" and then
    // "rossi" counts as the same key, and ListFind::next is told so through its last argument.
    const QString key = Text::lowerAscii(typed);
    const int row = ListFind::next(model->entries(), selected, key, key == lastKey);
    if (row >= 0)
        selectLine(view, row);
    // Stored even when nothing matched, so the next click with the same key counts as a repeat.
    lastKey = key;
}
