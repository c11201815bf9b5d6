#pragma once

#include "checks/ui/CheckDialog.h"

// Checks the check character of a codice fiscale.
class TfrmCodFisc : public CheckDialog {
    Q_OBJECT
public:
    explicit TfrmCodFisc(QWidget *parent = nullptr);

    QLineEdit *txtCodFisc = nullptr;

public slots:
    void btnControllaClick() override;
    void txtCodFiscTyping();
};
