/*
 * Builds the fixed-size help dialog: a banner, a topic title, a read-only text box, and a footer
 * with picture and text links and a close button. showHelp makes the dialog on the stack, fills it
 * through setTopic and shows it modally, so it is destroyed when the call returns. Both links
 * colour the text link orange while pressed. A click on either one hands the quoted path of
 * Guida.pdf in the program folder to TMisc::Open.
 */
#include "app/ui/Guida.h"

#include "app/ui/FixedWindow.h"
#include "app/ui/Interaction.h"
#include "app/ui/LinkLabel.h"
#include "app/ui/OpenURL.h"
#include "app/ProgramFolder.h"
#include "app/ui/SlotGuard.h"
#include "app/ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmGuida::TfrmGuida(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGuida"));
    setWindowTitle(QStringLiteral(" Guida all'utilizzo del software"));
    FixedWindow::setUp(this, FixedWindow::Centre::OnScreen, QSize(680, 600));

    lblTitolo = new QLabel(QStringLiteral("Argomento della guida."));
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));

    txtGuida = new QPlainTextEdit;
    txtGuida->setObjectName(QStringLiteral("txtGuida"));
    txtGuida->setReadOnly(true);
    txtGuida->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    imgPDF = new LinkLabel(QStringLiteral("imgPDF"), LinkLabel::Picture::Pdf);
    lnkWeb = new LinkLabel(QStringLiteral("lnkWeb"), QStringLiteral("Visualizza guida in formato PDF"));
    for (LinkLabel *link : {imgPDF, lnkWeb}) {
        // Both links share the same three handlers, so pressing the picture also colours the text
        // link.
        connect(link, &LinkLabel::pressed, this, &TfrmGuida::lnkWebMouseDown);
        connect(link, &LinkLabel::released, this, &TfrmGuida::lnkWebMouseUp);
        SlotGuard::connect(link, &LinkLabel::clicked, this, &TfrmGuida::lnkWebClick);
    }

    btnChiudi = new QPushButton(QStringLiteral("Chiudi"));
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    btnChiudi->setAutoDefault(false);
    SlotGuard::connect(btnChiudi, &QPushButton::clicked, this, &TfrmGuida::btnChiudiClick);

    auto *foot = new QHBoxLayout;
    foot->addWidget(imgPDF);
    foot->addWidget(lnkWeb);
    foot->addStretch();
    foot->addWidget(btnChiudi);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 14, 20, 16);
    body->setSpacing(10);
    body->addWidget(lblTitolo);
    body->addWidget(txtGuida, 1);
    body->addLayout(foot);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FixedWindow::banner(QStringLiteral("Guida all'utilizzo del software")));
    layout->addLayout(body, 1);

    // Tab from the close button moves into the help text.
    setTabOrder(btnChiudi, txtGuida);
    Theme::apply(this, Theme::Look::Help);
}

void TfrmGuida::setTopic(const QString &title, const QString &text)
{
    // The text is kept exactly as given, "\r\n" included, so helpText returns it unchanged.
    m_text = text;
    lblTitolo->setText(title);
    // The text box keeps paragraphs apart by "\n"; "\r" would show as a glyph.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtGuida->setPlainText(shown);
}

QString TfrmGuida::guideCommand()
{
    // The path is quoted, so spaces in the program folder keep it a single argument.
    return QLatin1Char('"') + ProgramFolder::filePath(QStringLiteral("Guida.pdf")) + QLatin1Char('"');
}

void TfrmGuida::btnChiudiClick()
{
    close();
}

void TfrmGuida::lnkWebClick()
{
    TMisc::Open(guideCommand());
}

void TfrmGuida::lnkWebMouseDown()
{
    lnkWeb->setColour(LinkLabel::Orange);
}

void TfrmGuida::lnkWebMouseUp()
{
    lnkWeb->setColour(LinkLabel::DarkBlue);
}

void TfrmGuida::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show by the program moves the focus to the close button; a show raised by the window
    // system leaves it where it was.
    if (event->spontaneous())
        return;
    btnChiudi->setFocus(Qt::OtherFocusReason);
}

void showHelp(QWidget *owner, HelpTopic topic)
{
    TfrmGuida dialog(owner);
    dialog.setTopic(HelpTopics::title(topic), HelpTopics::text(topic));
    Interaction::current().showModal(&dialog);
}
