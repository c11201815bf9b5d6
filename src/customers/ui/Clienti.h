#pragma once

#include "app/ui/HandBack.h"
#include "customers/ui/CardCommands.h"

#include <QStringList>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class PictureButton;
class StatusLine;

// The customer card window: one card at a time in 29 edit fields and one
// check box, stored in "Contatti.qrv".
class TfrmClienti : public QWidget,
                    public HandBack::CustomerCard,
                    public HandBack::Attachments,
                    public HandBack::PersonalData {
    Q_OBJECT
public:
    static constexpr int EditCount = 29;

    explicit TfrmClienti(QWidget *parent = nullptr);
    ~TfrmClienti() override;

    // Puts a record and its position into the window (no input rules run,
    // the focus does not move).
    void ShowCustomerCard(const QStringList &record, qint64 position) override;
    // The six attachment texts into the hidden labels, as given.
    void putAttachments(const QStringList &texts) override;
    // The name, birth and codice fiscale fields, for the codice fiscale
    // windows.
    QString personalField(PersonalData::Item item) const override;
    void putPersonalField(PersonalData::Item item, const QString &text) override;
    // The 36 field values of the card as shown, in record order.
    QStringList cardValues() const;

    QString fieldText(int field) const;
    void setFieldText(int field, const QString &text);
    QWidget *fieldEditor(int field) const { return m_editors[field]; }

    QLabel *lblPosizione = nullptr;
    QLabel *panInfo = nullptr;
    QCheckBox *chkRicontatta = nullptr;
    // lblFile01..03, lblDesc01..03 in record order.
    std::array<QLabel *, 6> attachmentLabels{};

public slots:
    void cmdNuovoClick();
    void cmdDuplicaClick();
    void cmdFileClick();
    void cmdSalvaClick();
    void cmdTrovaClick();
    void cmdAnteprimaClick();
    void cmdStampaClick();
    void cmdPDFClick();
    void cmdRicontattaClick();
    void cmdEsportaClick();
    void cmdGuidaClick();
    void cmdEsciClick();
    void cmdAssociaClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void btnEmailClick();
    void btnCodFiscClick();
    void btnCalcolaCFClick();
    void btnPartitaIvaClick();
    void btnCartaClick();
    void btnIbanClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    QWidget *buildSections();
    QWidget *buildCommandColumn();
    QWidget *buildBottomBar();
    void setTabChain();
    void applyTypingRule(int field);
    void applyLeavingRule(int field);
    void navigate(CardStore::Move move);
    qint64 position() const;
    // New without a question: every showing of the window starts so.
    void blankCard();
    bool saveCard();
    bool mayLeaveCard();

    std::array<QWidget *, EditCount> m_editors{};
    std::array<QLineEdit *, EditCount> m_lineEdits{};
    StatusLine *m_statusLine = nullptr;
    CardControls m_controls;
};
