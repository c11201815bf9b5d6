#include "lists/ListModel.h"

ListModel::ListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int ListModel::rowCount(const QModelIndex &parent) const
{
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
    case RecordRole:
        return entry.record;
    case Qt::SizeHintRole:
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
