#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// Prints the card the register card window shows, as the screen shows it,
// on one A4 page. Created by that window (its owner), shown modally and
// destroyed when closed; the values are read from the owner's controls of
// the same names when "Stampa" is pressed.
class TfrmStampaRegistro : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStampaRegistro(QWidget *owner);

    QPushButton *btnAnnulla = nullptr;
    QPushButton *btnStampa = nullptr;

public slots:
    void btnAnnullaClick();
    // Fills the card template, prints it through the print dialog and closes,
    // also when the dialog is cancelled. An engine failure leaves the window
    // open.
    void btnStampaClick();

private:
    // The text of the owner's control of that name ("" when it has none).
    QString ownerText(const QString &controlName) const;
};
