/*
 * Builds the start menu: a gradient window with a white rounded panel holding corner buttons, a
 * title, three work areas and a web-site strip, with a hint line underneath. Each work area is a
 * column of three buttons wired to one slot, which shows that area's window from the WindowSet
 * singleton maximised and hides the menu. The other slots open the help, information, splash and
 * backup windows through Interaction::current(), open the web site, or quit. dailyBackup runs the
 * day's copy under a wait cursor and warns only when it was busy or failed.
 */
#include "app/Avvio.h"

#include "app/Formats.h"
#include "app/Guida.h"
#include "app/Info.h"
#include "app/Interaction.h"
#include "app/OpenURL.h"
#include "app/PictureButton.h"
#include "app/Splash.h"
#include "app/StatusLine.h"
#include "app/WindowSet.h"
#include "backup/Backups.h"
#include "backup/ui/Backup.h"
#include "customers/Clienti.h"
#include "register/Registro.h"
#include "summary/MenuRiepCosti.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

// Opened by imgSitoClick through TMisc::Open.
const QString TfrmAvvio::WebSite = QStringLiteral("https://www.quorvia.it");

TfrmAvvio::TfrmAvvio(QWidget *parent)
    : QWidget(parent)
{
    // Set before any widget of the menu is built.
    Formats::apply();
    setObjectName(QStringLiteral("frmAvvio"));
    setWindowTitle(QStringLiteral(" Quorvia 3.0"));
    setStyleSheet(QStringLiteral("TfrmAvvio { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                 "stop:0 #2d5d8a, stop:1 #173550); }"));
    // Without this attribute a QWidget subclass does not paint the style sheet's background.
    setAttribute(Qt::WA_StyledBackground);

    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("panMenu"));
    panel->setAttribute(Qt::WA_StyledBackground);
    // The object-name selector keeps the white background and rounded border on the panel alone,
    // not on its child widgets.
    panel->setStyleSheet(QStringLiteral("QWidget#panMenu { background: white; border-radius: 14px; }"));

    auto *title = new QLabel(QStringLiteral("Quorvia 3.0"));
    title->setObjectName(QStringLiteral("imgTitolo"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-family: 'Liberation Sans'; font-size: 46px; "
                                        "font-weight: bold; color: #1f4e79;"));
    auto *subtitle = new QLabel(QStringLiteral("Anagrafica clienti, registro incassi e riepilogo entrate"));
    subtitle->setObjectName(QStringLiteral("imgSottotitolo"));
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setStyleSheet(QStringLiteral("font-family: 'Liberation Sans'; font-size: 18px; color: #55708a;"));

    auto *areas = new QHBoxLayout;
    areas->setSpacing(40);
    // Each area's name gives its buttons the object names img, app and btn followed by that name.
    areas->addWidget(workArea(QStringLiteral("Clienti"), QStringLiteral("Anagrafica Clienti"),
                              QStringLiteral("Schede dei clienti: dati anagrafici, recapiti, dati fiscali "
                                             "e di pagamento, documenti allegati."),
                              QStringLiteral("\u263A"), QColor(0x2e, 0x86, 0xc1), &TfrmAvvio::imgClientiClick));
    areas->addWidget(workArea(QStringLiteral("Registro"), QStringLiteral("Registro Incassi"),
                              QStringLiteral("Vendite e prestazioni: importi, acconti, saldi e conti "
                                             "ancora da saldare."),
                              QStringLiteral("\u20AC"), QColor(0x28, 0xa7, 0x45), &TfrmAvvio::imgRegistroClick));
    areas->addWidget(workArea(QStringLiteral("Riepilogo"), QStringLiteral("Riepilogo Entrate"),
                              QStringLiteral("Le entrate di un periodo a scelta, per cliente e per "
                                             "codice prodotto, con il loro totale."),
                              QStringLiteral("\u03A3"), QColor(0xe6, 0x7e, 0x22), &TfrmAvvio::imgRiepilogoClick));

    // The corner buttons' object names are the keys the hints table below looks them up by, so
    // both lists must use the same names.
    auto corner = [this](const char *name, const QString &symbol, const QColor &colour,
                         void (TfrmAvvio::*handler)()) {
        auto *button = new PictureButton(QLatin1String(name), QString(), symbol, colour,
                                         PictureButton::Style::Arrow);
        button->setFixedSize(38, 38);
        connect(button, &PictureButton::clicked, this, handler);
        return button;
    };
    auto *corners = new QHBoxLayout;
    corners->addWidget(corner("imgGuida", QStringLiteral("?"), QColor(0x2e, 0x86, 0xc1), &TfrmAvvio::imgGuidaClick));
    corners->addWidget(corner("imgInfo", QStringLiteral("i"), QColor(0x5d, 0x6d, 0x7e), &TfrmAvvio::imgInfoClick));
    corners->addWidget(corner("imgCopyright", QStringLiteral("\u00A9"), QColor(0x8e, 0x44, 0xad), &TfrmAvvio::imgCopyrightClick));
    corners->addWidget(corner("imgBackup", QStringLiteral("\u21BA"), QColor(0x1e, 0x84, 0x49),
                              &TfrmAvvio::imgBackupClick));
    // The stretch pushes the exit button to the far right of the row.
    corners->addStretch();
    corners->addWidget(corner("imgEsci", QStringLiteral("\u2715"), QColor(0xc0, 0x39, 0x2b), &TfrmAvvio::imgEsciClick));

    auto *site = new PictureButton(QStringLiteral("imgSito"), QStringLiteral("www.quorvia.it"), QString(),
                                   QColor(0x1f, 0x4e, 0x79), PictureButton::Style::Strip);
    site->setFixedHeight(30);
    connect(site, &PictureButton::clicked, this, &TfrmAvvio::imgSitoClick);

    // Fixed at 20 pixels, so the panel's height stays the same whatever panInfo shows.
    panInfo = new QLabel;
    panInfo->setObjectName(QStringLiteral("panInfo"));
    panInfo->setAlignment(Qt::AlignCenter);
    panInfo->setFixedHeight(20);
    panInfo->setStyleSheet(QStringLiteral("font-family: 'Liberation Sans'; font-size: 13px; color: #55708a;"));

    // Top to bottom: corner buttons, title, subtitle, work areas, site strip, hint line.
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(36, 16, 36, 16);
    panelLayout->setSpacing(14);
    panelLayout->addLayout(corners);
    panelLayout->addWidget(title);
    panelLayout->addWidget(subtitle);
    panelLayout->addSpacing(20);
    panelLayout->addLayout(areas);
    panelLayout->addSpacing(10);
    panelLayout->addWidget(site);
    panelLayout->addWidget(panInfo);

    m_statusLine = new StatusLine(panInfo, this);
    m_statusLine->addBackground(panel);
    // Only the corner buttons and the site strip get hints here; the work-area buttons are not in
    // this table.
    const struct {
        const char *name;
        const char *hint;
    } hints[] = {
        {"imgGuida", "Visualizza la guida in linea."},
        {"imgInfo", "Visualizza le informazioni sul software."},
        {"imgCopyright", "Visualizza la schermata di presentazione."},
        {"imgBackup", "Gestisci le copie di sicurezza degli archivi: crea, ripristina, copia su un altro disco."},
        {"imgEsci", "Esci dal programma."},
        {"imgSito", "Visita il sito web di Quorvia."},
    };
    // findChild searches all of the panel's descendants for the object name.
    for (const auto &h : hints)
        m_statusLine->addHint(panel->findChild<QWidget *>(QLatin1String(h.name)), QString::fromUtf8(h.hint));

    // Stretch in the outer rows and columns of the 3 by 3 grid keeps the panel centred at its own
    // size.
    auto *outer = new QGridLayout(this);
    outer->addWidget(panel, 1, 1);
    outer->setRowStretch(0, 1);
    outer->setRowStretch(2, 1);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);
}

// A column of three buttons in the area's colour (a tile with the symbol, a caption strip and a
// note), all connected to handler, so a click on any of them opens the same area.
QWidget *TfrmAvvio::workArea(const QString &name, const QString &caption, const QString &note,
                             const QString &symbol, const QColor &colour,
                             void (TfrmAvvio::*handler)())
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto *picture = new PictureButton(QStringLiteral("img") + name, caption, symbol, colour,
                                      PictureButton::Style::Tile);
    picture->setFixedSize(170, 170);
    auto *strip = new PictureButton(QStringLiteral("app") + name, caption, QString(), colour,
                                    PictureButton::Style::Strip);
    strip->setFixedSize(220, 34);
    auto *sticky = new PictureButton(QStringLiteral("btn") + name, note, QString(), colour,
                                     PictureButton::Style::Note);
    sticky->setFixedSize(220, 100);
    for (PictureButton *button : {picture, strip, sticky}) {
        layout->addWidget(button, 0, Qt::AlignHCenter);
        connect(button, &PictureButton::clicked, this, handler);
    }
    // The column has no parent yet; adding it to the areas layout places it in the menu's widget
    // tree.
    return column;
}

// The menu is hidden, not closed, so closeEvent and its quit do not run.
void TfrmAvvio::openWorkWindow(QWidget *window)
{
    window->showMaximized();
    hide();
}

void TfrmAvvio::imgClientiClick()
{
    // Every click shows the same window object held by the WindowSet singleton.
    openWorkWindow(WindowSet::instance().frmClienti);
}

void TfrmAvvio::imgRegistroClick()
{
    openWorkWindow(WindowSet::instance().frmRegistro);
}

void TfrmAvvio::imgRiepilogoClick()
{
    openWorkWindow(WindowSet::instance().frmMenuRiepCosti);
}

void TfrmAvvio::imgGuidaClick()
{
    showHelp(this, HelpTopic::Generale);
}

void TfrmAvvio::imgInfoClick()
{
    // The dialog lives on this slot's stack with the menu as its parent.
    TfrmInfo info(this);
    Interaction::current().showModal(&info);
}

void TfrmAvvio::imgCopyrightClick()
{
    TfrmSplash splash(this);
    Interaction::current().showModal(&splash);
}

void TfrmAvvio::imgSitoClick()
{
    TMisc::Open(WebSite);
}

void TfrmAvvio::imgEsciClick()
{
    // Ends the event loop for every window, not only the menu.
    QApplication::quit();
}

void TfrmAvvio::imgBackupClick()
{
    // The restore handler is connected to this dialog only and goes away when the dialog is
    // destroyed at the end of the slot.
    TfrmBackup backup(this);
    // What the card windows show no longer comes from the archives: both
    // start again from a new card.
    connect(&backup, &TfrmBackup::archivesRestored, this, [] {
        WindowSet::instance().frmClienti->cmdNuovoClick();
        WindowSet::instance().frmRegistro->cmdNuovoClick();
    });
    Interaction::current().showModal(&backup);
}

void TfrmAvvio::dailyBackup()
{
    // The immediately called lambda ends the BackupWaitCursor's scope when daily() returns, before
    // any warning box appears.
    const Backups::Result made = [] {
        BackupWaitCursor wait;
        return Backups::daily();
    }();
    // Any other status passes silently; the reason fills the slot after "perché", so it must read
    // as the end of that sentence.
    if (made.status == Backups::Result::Status::Busy || made.status == Backups::Result::Status::Failed)
        MessageBox::warning(this, QStringLiteral("Attenzione: la copia di sicurezza di oggi degli archivi non "
                                                 "\u00E8 stata creata, perch\u00E9 %1.\r\n\r\n"
                                                 "Il programma funziona normalmente; la copia verr\u00E0 "
                                                 "ritentata al prossimo avvio.")
                                      .arg(made.reason));
}

// Closing the menu window by any means quits the whole application rather than only hiding it.
void TfrmAvvio::closeEvent(QCloseEvent *event)
{
    event->accept();
    QApplication::quit();
}
