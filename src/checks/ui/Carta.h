#pragma once

#include "checks/ui/CheckDialog.h"

// Checks a credit card number (Luhn) and names its issuer.
class TfrmCarta : public CheckDialog {
    Q_OBJECT
public:
    explicit TfrmCarta(QWidget *parent = nullptr);

    QLineEdit *txtNumero = nullptr;

public slots:
    void btnControllaClick() override;
    void txtNumeroTyping();
};
