#pragma once

#include "lists/ui/ListWindow.h"

// The register cards marked "Conto da saldare", in file order. A
// double-click shows the card in the register card window.
class TfrmSospese : public ListWindow {
    Q_OBJECT
public:
    static const QString PrintTitle; // "Riepilogo conti da saldare"

    explicit TfrmSospese(QWidget *parent = nullptr);

protected:
    QString &lastFindKey() override;
    void openCard(qint64 record) override;
    // Builds the list each time the window is shown.
    void formShow() override;
};
