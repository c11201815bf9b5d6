#pragma once

#include "app/ui/HandBack.h"
#include "customers/ui/CardCommands.h"

#include <QStringList>
#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class StatusLine;

// The register card window: one sale or service at a time in 13 edit
// fields and one check box, stored in "Operazioni.qrv".
class TfrmRegistro : public QWidget,
                     public HandBack::RegisterCard,
                     public HandBack::Customer,
                     public HandBack::Date,
                     public HandBack::Attachments {
    Q_OBJECT
public:
    static constexpr int EditCount = 13;

    explicit TfrmRegistro(QWidget *parent = nullptr);

    // Puts a record and its position into the window: texts as stored
    // (amounts are not normalised), the focus does not move.
    void ShowRegisterCard(const QStringList &record, qint64 position) override;
    // An imported customer: only the name and the codice fiscale change.
    void putCustomer(const QString &name, const QString &codFisc) override;
    // A picked date into txtDataDoc (Caller::RegistroDataDoc) or txtData
    // (Caller::RegistroData).
    void putDate(Caller field, const QString &date) override;
    // The six attachment texts into the hidden labels, as given.
    void putAttachments(const QStringList &texts) override;
    // The 20 field values of the card as shown, in record order.
    QStringList cardValues() const;

    // Fields by RegisterRecord::Field (NumDoc .. Note).
    QString fieldText(int field) const;
    void setFieldText(int field, const QString &text);
    QLineEdit *fieldEditor(int field) const { return m_edits[field]; }

    QLabel *lblPosizione = nullptr;
    QLabel *panInfo = nullptr;
    QCheckBox *chkDaSaldare = nullptr;
    // lblFile01..03, lblDesc01..03 in record order.
    std::array<QLabel *, 6> attachmentLabels{};

public slots:
    void cmdNuovoClick();
    void cmdDuplicaClick();
    void cmdSalvaClick();
    void cmdTrovaClick();
    void cmdFileClick();
    void cmdStampaClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void cmdEsportaClick();
    void cmdListinoClick();
    void cmdGuidaClick();
    void cmdEsciClick();
    void btnImpEsameClick();
    void btnCalcolaClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    QWidget *buildCommandBar();
    QWidget *buildCard();
    void setTabChain();
    int fieldOf(QObject *watched) const;
    bool fieldKey(int field, QKeyEvent *event);
    void setHighlight(int field, bool on);
    void refreshHighlights();
    bool openDatePicker(Caller field);
    // New without a question: every showing of the window starts so.
    void blankCard();
    void navigate(CardStore::Move move);
    bool saveCard();
    // The balance into the amount fields; false, with a warning naming the
    // field, when an amount cannot be read.
    bool computeBalance();
    bool datesAreReal();
    // Marks an amount field whose text cannot be read, and clears the mark
    // once it can.
    void markAmount(int field);
    bool cardChanged() const;
    bool mayLeaveCard();

    std::array<QLineEdit *, EditCount> m_edits{};
    StatusLine *m_statusLine = nullptr;
    CardControls m_controls;
    // An amount field entered by a click: its text is selected when the
    // button comes up, after the click has placed the cursor.
    QLineEdit *m_selectOnRelease = nullptr;
};
