#pragma once

#include <QDialog>

class ListModel;
class PictureButton;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class StatementPeriod;

// The income statement: the register cards of the period chosen in the
// period window, one line each in file order, with the total of their
// amounts due. Created afresh for each request, modal, built when shown.
// Its opener is the period window (StatementPeriod).
class TfrmRiepCosti : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRiepCosti(QWidget *period);

    // The search key of the last "Trova", kept for the whole run.
    static QString &lastSearchKey();

    QLineEdit *txtTrova = nullptr;
    QPushButton *btnTrova = nullptr;
    QListView *lstRecords = nullptr;
    QPushButton *btnStampa = nullptr;
    QPushButton *btnGrafico = nullptr;
    QPushButton *btnEsci = nullptr;
    QLabel *lblTipologia = nullptr;
    QLabel *titTipologia = nullptr;
    QLabel *infIntervallo = nullptr;
    QLabel *lblIntervallo = nullptr;
    QLabel *infTotKmPercorsi = nullptr;
    QLabel *lblTotCosti = nullptr;
    QLabel *lblConta = nullptr;
    PictureButton *imgGuida = nullptr;

    ListModel *lines() const { return m_lines; }
    // The row selected in lstRecords, or -1.
    int selectedRow() const;
    // The lines the printout carries: the list, then the summary lines.
    QStringList printLines() const;

public slots:
    void FormShow();
    void btnTrovaClick();
    void btnStampaClick();
    void btnGraficoClick();
    void imgGuidaClick();
    void btnEsciClick();

    // Every way of closing (Esci, the title bar, Escape) ends here.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void warnLeftOut(const QString &text);
    void closeUnreadable();
    void selectRow(int row);

    StatementPeriod *m_period;
    ListModel *m_lines = nullptr;
    bool m_built = false;
};
