/*
 * Asks whether to print the card its owner window shows, and prints it on "Stampa". The
 * constructor builds a title bar, an explanation and the two buttons. btnStampaClick fills the
 * RegisterCard template through a callback, ownerText, which reads each value from the owner's
 * control with the same object name. It then passes the prepared template to Report::print. The
 * dialog must have the card window as its parent, because ownerText searches only that parent's
 * descendants.
 */
#include "register/ui/StampaRegistro.h"

#include "app/Formats.h"
#include "app/ui/FixedWindow.h"
#include "app/ui/SlotGuard.h"
#include "app/ui/Theme.h"
#include "reports/ui/RegisterCard.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

TfrmStampaRegistro::TfrmStampaRegistro(QWidget *owner)
    : QDialog(owner)
{
    Formats::apply();
    setObjectName(QStringLiteral("frmStampaRegistro"));
    setWindowTitle(QStringLiteral(" Stampa scheda"));
    FixedWindow::setUp(this, FixedWindow::Centre::OverOpener, QSize(420, 250));

    auto *title = new QLabel(QStringLiteral("Stampa scheda"), this);
    title->setObjectName(QStringLiteral("imgTitolo"));

    auto *explanation = new QLabel(QStringLiteral(
        "Il comando stampa su carta la scheda corrente con i dati inseriti dall'utente.\n\n"
        "Premere Stampa per avviare la stampa, Annulla per rinunciare."), this);
    explanation->setObjectName(QStringLiteral("imgSpiegazione"));
    explanation->setWordWrap(true);

    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnStampa = new QPushButton(QStringLiteral("Stampa"), this);
    btnStampa->setObjectName(QStringLiteral("btnStampa"));
    btnStampa->setDefault(true);
    for (QPushButton *button : {btnAnnulla, btnStampa})
        button->setMinimumWidth(100);
    setTabOrder(btnAnnulla, btnStampa);
    SlotGuard::connect(btnAnnulla, &QPushButton::clicked, this, &TfrmStampaRegistro::btnAnnullaClick);
    SlotGuard::connect(btnStampa, &QPushButton::clicked, this, &TfrmStampaRegistro::btnStampaClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnAnnulla);
    buttons->addWidget(btnStampa);

    auto *layout = new QVBoxLayout(this);
    // The outer layout has no side or top margin, so the title label spans the whole width; only
    // the inner layout indents the text and buttons by 16.
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(title);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 8, 16, 0);
    body->addWidget(explanation);
    body->addSpacing(8);
    body->addLayout(buttons);
    layout->addLayout(body);

    btnAnnulla->setFocus();
    Theme::apply(this, Theme::Look::PrintCard);
}

void TfrmStampaRegistro::btnAnnullaClick()
{
    reject();
}

void TfrmStampaRegistro::btnStampaClick()
{
    const Report::Template card = RegisterCard::fill(
        [this](const QString &name) { return ownerText(name); }, Report::now());
    // A cancelled print dialog (false) also closes the window through reject; if Report::print
    // throws, neither call is reached and the dialog stays open.
    if (Report::print(this, card.prepare()))
        accept();
    else
        reject();
}

QString TfrmStampaRegistro::ownerText(const QString &controlName) const
{
    QWidget *owner = parentWidget();
    if (!owner)
        return QString();
    // findChildren searches recursively, and this dialog is itself a child of the owner, so its
    // own widgets can be among the matches.
    const auto controls = owner->findChildren<QWidget *>(controlName);
    for (QWidget *control : controls) {
        // Skipping the dialog and its descendants stops a same-named control of this window from
        // answering in place of the card's.
        if (control == this || isAncestorOf(control))
            continue;
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            return edit->text();
        if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
            return plain->toPlainText();
        if (auto *rich = qobject_cast<QTextEdit *>(control))
            return rich->toPlainText();
        if (auto *combo = qobject_cast<QComboBox *>(control))
            return combo->currentText();
        if (auto *label = qobject_cast<QLabel *>(control))
            return label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            return button->text();
    }
    // Only the first match of a handled type gives the text; a name with no control, or with
    // controls only of other types, gives an empty string, which prints as an empty row.
    return QString();
}
