/*
 * Builds the splash window: a tall banner over a footer holding a globe picture, a text link and
 * Chiudi, centred over the window that opens it. The picture and the text link share their
 * handlers. A press turns the text orange, a release turns it dark blue, and a click opens
 * Maker::WebSite through TMisc::Open. That is the same address the menu exposes as
 * TfrmAvvio::WebSite. A show the program requests puts the focus on Chiudi.
 */
#include "start/ui/Splash.h"

#include "app/Maker.h"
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

TfrmSplash::TfrmSplash(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral(" Quorvia 3.0 - \u00A9 Quorvia Software, tutti i diritti riservati."));
    // Centred over its opener, unlike the login, change-password and information windows, which
    // centre on the screen.
    FixedWindow::setUp(this, FixedWindow::Centre::OverOpener, QSize(560, 300));

    auto *logo = FixedWindow::banner(QStringLiteral("Quorvia Software \u00B7 software per il commercio e "
                                                    "le professioni"),
                                     220);

    imgWeb = new LinkLabel(QStringLiteral("imgWeb"), LinkLabel::Picture::Globe);
    // The text shown is a fixed string, while the click opens Maker::WebSite; the two are set
    // separately.
    lnkWeb = new LinkLabel(QStringLiteral("lnkWeb"), QStringLiteral("www.quorvia.it"));
    for (LinkLabel *link : {imgWeb, lnkWeb}) {
        connect(link, &LinkLabel::pressed, this, &TfrmSplash::lnkWebMouseDown);
        connect(link, &LinkLabel::released, this, &TfrmSplash::lnkWebMouseUp);
        SlotGuard::connect(link, &LinkLabel::clicked, this, &TfrmSplash::lnkWebClick);
    }

    btnChiudi = new QPushButton(QStringLiteral("Chiudi"));
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    btnChiudi->setAutoDefault(false);
    SlotGuard::connect(btnChiudi, &QPushButton::clicked, this, &TfrmSplash::btnChiudiClick);

    auto *foot = new QHBoxLayout;
    foot->setContentsMargins(20, 12, 20, 16);
    foot->addWidget(imgWeb);
    foot->addWidget(lnkWeb);
    foot->addStretch();
    foot->addWidget(btnChiudi);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stretch factor 1 gives the banner all the spare height and keeps the footer at its natural
    // size.
    layout->addWidget(logo, 1);
    layout->addLayout(foot);

    Theme::apply(this, Theme::Look::Splash);
}

void TfrmSplash::btnChiudiClick()
{
    close();
}

void TfrmSplash::lnkWebClick()
{
    TMisc::Open(Maker::WebSite);
}

void TfrmSplash::lnkWebMouseDown()
{
    lnkWeb->setColour(LinkLabel::Orange);
}

void TfrmSplash::lnkWebMouseUp()
{
    lnkWeb->setColour(LinkLabel::DarkBlue);
}

void TfrmSplash::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show from the window system leaves the focus where it was.
    if (event->spontaneous())
        return;
    btnChiudi->setFocus(Qt::OtherFocusReason);
}
