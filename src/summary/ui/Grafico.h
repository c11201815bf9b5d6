#pragma once

#include "summary/MonthlyTakings.h"

#include <QDialog>
#include <QImage>
#include <QSize>

class QLabel;
class QPushButton;
QT_BEGIN_NAMESPACE
class QChartView;
QT_END_NAMESPACE

// The income statement as a chart: one bar per month of the period with
// the month's takings, the same days of the year before beside them, the
// total and the monthly average. Opened from the statement window, modal,
// destroyed when it closes.
class TfrmGrafico : public QDialog {
    Q_OBJECT
public:
    TfrmGrafico(QWidget *owner, const MonthlyTakings::Result &takings);
    ~TfrmGrafico() override;

    // Reads the register with the statement's filters and period and shows
    // the chart over owner; a register that cannot be read gives the
    // summary's archive message and no chart.
    static void open(QWidget *owner, const Statement::Request &request);

    // "Totale: 1.234,56 € — media mensile: 411,52 €".
    static QString totalText(const MonthlyTakings::Result &takings);

    // The chart as it is saved: the sheet of the window (title, period,
    // chart, totals) drawn afresh at the given size, white background.
    QImage picture(const QSize &size = QSize(1600, 1000)) const;

    const MonthlyTakings::Result &takings() const { return m_takings; }

    QLabel *lblTitolo = nullptr;
    QLabel *lblPeriodo = nullptr;
    QLabel *lblVuoto = nullptr;
    QChartView *chtAndamento = nullptr;
    QLabel *lblTotale = nullptr;
    QLabel *lblConfronto = nullptr;
    QLabel *lblEscluse = nullptr;
    QPushButton *btnStampa = nullptr;
    QPushButton *btnSalvaImmagine = nullptr;
    QPushButton *btnChiudi = nullptr;

public slots:
    void btnStampaClick();
    void btnSalvaImmagineClick();
    void btnChiudiClick();

private:
    MonthlyTakings::Result m_takings;
};
