#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QTableView>

// One column of an export grid as the user sees it.
struct GridColumn {
    const char *name;   // "colCliente"
    const char *header;
    int width;
    bool editable;
};

// The rows of a whole archive as the export grid shows them: column 0 is the
// row number, the other columns are texts held here. Typing into an editable
// column changes only the grid, never the archive.
class ArchiveGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ArchiveGridModel(const QList<GridColumn> &columns, QObject *parent = nullptr);

    // Replaces every row at once; each row holds the texts of columns 1 on.
    void setRows(QList<QStringList> rows);
    // The texts of columns 1 on, as they stand.
    const QList<QStringList> &rows() const { return m_rows; }
    const QList<GridColumn> &columns() const { return m_columns; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<GridColumn> m_columns;
    QList<QStringList> m_rows;
};

// The string grid of the export windows: fixed rows of 21 pixels,
// alternating colours, the column widths of its model's columns.
class ArchiveGrid : public QTableView {
    Q_OBJECT
public:
    explicit ArchiveGrid(ArchiveGridModel *model, QWidget *parent = nullptr);

    // Takes into the grid a cell that is being typed, so that what the user
    // sees is what is exported.
    void commitEditing();
};
