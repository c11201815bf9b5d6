#pragma once

#include "lists/ui/ListWindow.h"

// The register cards marked "Conto da saldare", in file order, each with
// the balance still owed, and the total of those balances at the foot. A
// double-click shows the card in the register card window.
class TfrmSospese : public ListWindow {
    Q_OBJECT
public:
    static const QString PrintTitle; // "Riepilogo conti da saldare"

    explicit TfrmSospese(QWidget *parent = nullptr);

    // "Totale da saldare: € 1.130,50", in exact cents.
    QLabel *lblTotale = nullptr;

    // The lines, then the total.
    QStringList printLines() const override;

protected:
    QString &lastFindKey() override;
    void openCard(qint64 record) override;
    // Builds the list each time the window is shown.
    void formShow() override;

private:
    QString m_total; // the total line as shown, without its title
};
