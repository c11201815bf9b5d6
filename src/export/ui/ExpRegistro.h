#pragma once

#include "export/ui/ExportWindow.h"

// The register archive in a grid, exported to "Registro_Operazioni.xls".
class TfrmExpRegistro : public ExportWindow {
    Q_OBJECT
public:
    explicit TfrmExpRegistro(QWidget *parent = nullptr);

    // The sheet's columns (title and width) in file order.
    static const QList<Spreadsheet::Column> &fileColumns();
    // The grid texts of columns 1 to 14 for one record of "Operazioni.qrv".
    static QStringList rowOf(const QByteArray &record);
};
