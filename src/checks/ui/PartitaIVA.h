#pragma once

#include "checks/ui/CheckDialog.h"

// Checks the check digit of a partita IVA and names its issuing office.
class TfrmPartitaIva : public CheckDialog {
    Q_OBJECT
public:
    explicit TfrmPartitaIva(QWidget *parent = nullptr);

    QLineEdit *txtPartitaIva = nullptr;

public slots:
    void btnControllaClick() override;
};
