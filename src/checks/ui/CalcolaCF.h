#pragma once

#include "checks/Belfiore.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace HandBack {
class PersonalData;
}

// Computes a codice fiscale from surname, name, date, sex and place of
// birth, prefilled from the customer card that opens it; "Inserisci nella
// scheda" puts the code into the card's field (the card is saved only by
// its Save command).
class TfrmCalcolaCF : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalcolaCF(QWidget *parent = nullptr);

    QLineEdit *txtCognome = nullptr;
    QLineEdit *txtNome = nullptr;
    QLineEdit *txtDataNasc = nullptr;
    QLineEdit *txtSesso = nullptr;
    QLineEdit *txtComuneNasc = nullptr;
    QLineEdit *txtProvNasc = nullptr;
    // The places whose name begins with what is typed in txtComuneNasc, in
    // use on the date of birth; a click picks one.
    QListWidget *lstLuoghi = nullptr;
    // The code, or what is still missing.
    QLabel *lblCodice = nullptr;
    QPushButton *btnInserisci = nullptr;
    QPushButton *btnGuida = nullptr;
    QPushButton *btnChiudi = nullptr;

    // The code of the data shown; empty while something is missing.
    QString code() const { return m_code; }
    const Belfiore::Place *place() const { return m_place; }

public slots:
    void btnInserisciClick();
    void btnGuidaClick();
    void btnChiudiClick();
    void lstLuoghiClick();

private:
    void fillFromCard();
    void listPlaces();
    void showCode();

    HandBack::PersonalData *m_card = nullptr;
    const Belfiore::Place *m_place = nullptr;
    QString m_code;
    QString m_missing; // what the code still needs, as the window says it
};
