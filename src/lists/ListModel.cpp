/*
 * Holds the entries of a list window as a flat Qt model and builds the view that shows them.
 * setEntries replaces all rows in one reset, and createLineView sets up the fixed-pitch view that
 * the padded lines need.
 */
#include "lists/ListModel.h"

#include <QListView>

ListModel::ListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int ListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_entries.size()))
        return QVariant();
    const ListEntry &entry = m_entries[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return entry.line;
    case Qt::SizeHintRole:
        // An invalid size returns no hint, so the view measures items itself.
        return m_itemSize.isValid() ? QVariant(m_itemSize) : QVariant();
    default:
        return QVariant();
    }
}

void ListModel::setEntries(std::vector<ListEntry> entries, const QSize &itemSize)
{
    beginResetModel();
    m_entries = std::move(entries);
    m_itemSize = itemSize;
    endResetModel();
}

void ListModel::clear()
{
    // Goes through setEntries so that views see a reset; the item size falls back to that
    // parameter's default.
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
    // A fixed-pitch font keeps the padded columns of the list lines aligned from row to row.
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFixedPitch(true);
    mono.setPointSize(12);
    view->setFont(mono);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Text, Qt::black);
    view->setPalette(palette);
    return view;
}
