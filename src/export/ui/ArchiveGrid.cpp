/*
 * Backs and shows the export grid. ArchiveGridModel holds one text list per row for columns 1 on
 * and computes column 0 itself. ArchiveGrid is the table view over that model, with column widths
 * taken from the model's GridColumn entries. Edits reach the model through setData, and only in
 * columns marked editable. commitEditing pushes an open editor's text into the model before anyone
 * reads rows().
 */
#include "export/ui/ArchiveGrid.h"

#include "app/FieldInput.h"

#include <QHeaderView>

ArchiveGridModel::ArchiveGridModel(const QList<GridColumn> &columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(columns)
{
}

// A reset rather than row inserts: views drop their indexes and selection and read every row
// afresh.
void ArchiveGridModel::setRows(QList<QStringList> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int ArchiveGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ArchiveGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ArchiveGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    // Column 0 is not stored, so row 0 shows "1". The other columns read position column - 1 of
    // the row, and value() gives an empty text where a row is shorter.
    if (index.column() == 0)
        return QString::number(index.row() + 1);
    return m_rows.at(index.row()).value(index.column() - 1);
}

bool ArchiveGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    QStringList &row = m_rows[index.row()];
    const int cell = index.column() - 1;
    // A short row is padded with empty texts up to the cell. A row of 3 texts edited in column 6
    // (cell 5) gets 3 empty texts and reaches size 6.
    while (row.size() <= cell)
        row.append(QString());
    // A cell is one line: a tab or line break typed or pasted becomes a blank.
    row[cell] = FieldInput::oneLine(value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags ArchiveGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only columns whose GridColumn says editable accept edits. setData checks this too, so column
    // 0, which is not editable in either export, never reaches cell -1.
    if (m_columns.at(index.column()).editable)
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant ArchiveGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Headers are byte strings, read as UTF-8.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < m_columns.size())
        return QString::fromUtf8(m_columns.at(section).header);
    return QAbstractTableModel::headerData(section, orientation, role);
}

ArchiveGrid::ArchiveGrid(ArchiveGridModel *model, QWidget *parent)
    : QTableView(parent)
{
    setObjectName(QStringLiteral("grdRecords"));
    setModel(model);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    verticalHeader()->hide();
    // Fixed heights let the view place a hundred thousand rows without
    // measuring them.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(21);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < model->columns().size(); ++c)
        setColumnWidth(c, model->columns().at(c).width);
}

void ArchiveGrid::commitEditing()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // The editor's text goes through the delegate into setData, and then the editor closes.
    // Without this, text still being typed would be missing from rows().
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}
