#pragma once

#include "summary/ui/StatementPeriod.h"

#include <QHash>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The summary period window: a calendar year, optional customer and code
// filters and a start and end day of that year. It checks them and opens the
// income statement, which asks here for txtCliente, txtCodice, lblDataInizio
// and lblDataFine.
class TfrmMenuRiepCosti : public QWidget, public StatementPeriod {
    Q_OBJECT
public:
    explicit TfrmMenuRiepCosti(QWidget *parent = nullptr);

    Statement::Request statementRequest() const override;
    void statementClosed() override;

    QLineEdit *txtAnno = nullptr;
    QLineEdit *txtCliente = nullptr;
    QLineEdit *txtCodice = nullptr;
    QGroupBox *grpDataInizio = nullptr;
    QComboBox *txtGiornoInizio = nullptr;
    QComboBox *txtMeseInizio = nullptr;
    QLabel *lblAnnoInizio = nullptr;
    QGroupBox *grpDataFine = nullptr;
    QComboBox *txtGiornoFine = nullptr;
    QComboBox *txtMeseFine = nullptr;
    QLabel *lblAnnoFine = nullptr;
    QPushButton *btnVisualizza = nullptr;
    QPushButton *btnEsci = nullptr;
    QLabel *lblAttendere = nullptr;
    QLabel *lblDataInizio = nullptr;
    QLabel *lblDataFine = nullptr;

public slots:
    void FormShow();
    void btnVisualizzaMouseDown();
    void btnVisualizzaClick();
    void btnEsciClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildPanel();
    QGroupBox *buildDateGroup(const char *name, const QString &title, QComboBox **day, QComboBox **month,
                              QLabel **year);
    void copyYear();
    bool dateFieldKeyDown(QComboBox *field, QKeyEvent *event);
    void dateFieldExit(QComboBox *field);
    // The Enter chain: the control after the given one.
    QWidget *nextInChain(QWidget *control) const;

    // What has been typed into each day and month field since it took the
    // focus, for picking an item by several characters.
    QHash<QComboBox *, QString> m_typed;
};
