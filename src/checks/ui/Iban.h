#pragma once

#include "checks/ui/CheckDialog.h"

// Checks an Italian IBAN by its MOD 97-10 remainder.
class TfrmIban : public CheckDialog {
    Q_OBJECT
public:
    explicit TfrmIban(QWidget *parent = nullptr);

    QLineEdit *txtIban = nullptr;

public slots:
    void btnControllaClick() override;
    void txtIbanTyping();
};
