/*
 * Builds the information window: a text about the product, a contact line made of a picture and a
 * text link, and a Chiudi button. Both link widgets share the same three handlers. A press turns
 * the text link orange, a release turns it dark blue, and a click hands the quoted mailto text
 * from mailCommand to TMisc::Open. A show the program requests puts the focus on Chiudi.
 */
#include "start/ui/Info.h"

#include "app/ui/FixedWindow.h"
#include "app/ui/LinkLabel.h"
#include "app/ui/OpenURL.h"
#include "app/ui/SlotGuard.h"
#include "app/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

const QString TfrmInfo::MailAddress = QStringLiteral("info@quorvia.it");

TfrmInfo::TfrmInfo(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral(" Informazioni su Quorvia 3.0"));
    FixedWindow::setUp(this, FixedWindow::Centre::OnScreen, QSize(460, 280));

    auto *about = new QLabel(QStringLiteral(
        "Quorvia 3.0: anagrafica clienti, registro incassi e riepilogo entrate per negozi, "
        "piccole imprese e liberi professionisti.\n\n"
        "Per ricevere informazioni sul software o per segnalare un problema, scrivi a:"));
    about->setObjectName(QStringLiteral("lblInfo"));
    about->setWordWrap(true);

    imgEmail = new LinkLabel(QStringLiteral("imgEmail"), LinkLabel::Picture::Envelope);
    lnkWeb = new LinkLabel(QStringLiteral("lnkWeb"), MailAddress);
    // The picture and the text act as one link: pressing either recolours the text label, and
    // clicking either opens the same new message.
    for (LinkLabel *link : {imgEmail, lnkWeb}) {
        connect(link, &LinkLabel::pressed, this, &TfrmInfo::lnkWebMouseDown);
        connect(link, &LinkLabel::released, this, &TfrmInfo::lnkWebMouseUp);
        SlotGuard::connect(link, &LinkLabel::clicked, this, &TfrmInfo::lnkWebClick);
    }

    btnChiudi = new QPushButton(QStringLiteral("Chiudi"));
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    // With auto-default off, Chiudi does not become the dialog's default button when it gets the
    // focus.
    btnChiudi->setAutoDefault(false);
    SlotGuard::connect(btnChiudi, &QPushButton::clicked, this, &TfrmInfo::btnChiudiClick);

    auto *mail = new QHBoxLayout;
    mail->addWidget(imgEmail);
    mail->addWidget(lnkWeb);
    mail->addStretch();

    auto *foot = new QHBoxLayout;
    foot->addStretch();
    foot->addWidget(btnChiudi);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 14, 20, 16);
    body->setSpacing(10);
    body->addWidget(about);
    body->addLayout(mail);
    body->addStretch();
    body->addLayout(foot);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FixedWindow::banner(QStringLiteral("Versione 3.0")));
    layout->addLayout(body, 1);

    Theme::apply(this, Theme::Look::Help);
}

QString TfrmInfo::mailCommand()
{
    // Subject and body go in as written: the shell takes them unescaped.
    return QLatin1Char('"') + QStringLiteral("mailto:") + MailAddress + QStringLiteral("?subject=")
           + QStringLiteral("Software Quorvia 3.0") + QStringLiteral("&body=")
           + QStringLiteral("Salve, desidererei avere le seguenti informazioni sul software in oggetto:")
           + QLatin1Char('"');
}

void TfrmInfo::btnChiudiClick()
{
    close();
}

void TfrmInfo::lnkWebClick()
{
    TMisc::Open(mailCommand());
}

void TfrmInfo::lnkWebMouseDown()
{
    lnkWeb->setColour(LinkLabel::Orange);
}

void TfrmInfo::lnkWebMouseUp()
{
    lnkWeb->setColour(LinkLabel::DarkBlue);
}

void TfrmInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show from the window system leaves the focus where it was.
    if (event->spontaneous())
        return;
    btnChiudi->setFocus(Qt::OtherFocusReason);
}
