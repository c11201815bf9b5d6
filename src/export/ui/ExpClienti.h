#pragma once

#include "export/ui/ExportWindow.h"

// The customer archive in a grid, exported to "Clienti.xls".
class TfrmExpClienti : public ExportWindow {
    Q_OBJECT
public:
    explicit TfrmExpClienti(QWidget *parent = nullptr);

    // The sheet's columns (title and width) in file order.
    static const QList<Spreadsheet::Column> &fileColumns();
    // The grid texts of columns 1 to 28 for one record of "Contatti.qrv".
    static QStringList rowOf(const QByteArray &record);
};
