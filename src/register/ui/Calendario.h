#pragma once

#include <QDialog>

class QCalendarWidget;
class QDate;
class QLabel;
class QPushButton;

// The date picker of the register card's two date fields. The opener
// writes its CallerMarker into lblMemory; "Importa" writes the chosen date
// into the field that the marker names. Enter or a double-click on a day
// does the same as "Importa", Escape the same as "Annulla".
class TfrmCalendario : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalendario(QWidget *parent = nullptr);

    QLabel *lblMemory = nullptr;
    QCalendarWidget *calAppuntamenti = nullptr;
    QPushButton *btnImportaData = nullptr;
    QPushButton *btnAnnulla = nullptr;

    // Selects a date of the field the picker serves; an invalid date (an
    // empty field) keeps today.
    void startAt(const QDate &date);

public slots:
    void btnImportaDataClick();
    void btnAnnullaClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};
