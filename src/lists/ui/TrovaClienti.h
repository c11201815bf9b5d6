#pragma once

#include "lists/ui/SearchWindow.h"

// Finds customer cards by up to ten fields and lists them sorted. A
// double-click hands the chosen card back to the opener named by the
// CallerMarker: "clienti" shows it in the customer card, "registro" copies
// its name and codice fiscale into the register card.
class TfrmTrovaClienti : public SearchWindow {
    Q_OBJECT
public:
    static const QString PrintTitle; // "Riepilogo clienti"

    explicit TfrmTrovaClienti(QWidget *parent = nullptr);

protected:
    QString &lastFindKey() override;
    void openCard(qint64 record) override;
};
