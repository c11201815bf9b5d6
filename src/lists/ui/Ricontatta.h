#pragma once

#include "lists/ui/ListWindow.h"

// The customers whose card is flagged "Da ricontattare", sorted, each line
// ending with the card's pending questions. A double-click shows the card.
class TfrmRicontatta : public ListWindow {
    Q_OBJECT
public:
    static const QString PrintTitle; // "Riepilogo persone da ricontattare"

    explicit TfrmRicontatta(QWidget *parent = nullptr);

protected:
    QString &lastFindKey() override;
    void openCard(qint64 record) override;
    // Builds the list each time the window is shown.
    void formShow() override;
};
