#pragma once

#include "checks/CodiceFiscale.h"
#include "checks/ui/CheckDialog.h"

namespace HandBack {
class PersonalData;
}

// Checks the check character of a codice fiscale and shows what a valid
// code says. Opened from a customer card, it also lists the card's fields
// that disagree with the code and offers to fill the card's birth fields.
class TfrmCodFisc : public CheckDialog {
    Q_OBJECT
public:
    explicit TfrmCodFisc(QWidget *parent = nullptr);

    QLineEdit *txtCodFisc = nullptr;
    // What the code says, and where the card disagrees; hidden when there is
    // nothing to say.
    QLabel *lblDecodifica = nullptr;
    // "Compila scheda": only when opened from a customer card.
    QPushButton *btnCompila = nullptr;

public slots:
    void btnControllaClick() override;
    void txtCodFiscTyping();
    void btnCompilaClick();

private:
    void showDecoding();
    CodiceFiscale::CardData cardData() const;

    HandBack::PersonalData *m_card = nullptr;
};
