#pragma once

#include "lists/ui/SearchWindow.h"

// Finds register cards by up to ten fields and lists them in file order.
// A double-click shows the chosen card in the register card window
// (CallerMarker "registro").
class TfrmTrovaRegistro : public SearchWindow {
    Q_OBJECT
public:
    static const QString PrintTitle; // "Riepilogo operazioni in Registro"

    explicit TfrmTrovaRegistro(QWidget *parent = nullptr);

protected:
    QString &lastFindKey() override;
    void openCard(qint64 record) override;
};
