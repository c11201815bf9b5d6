/*
 * Builds the start menu: a centred panel with three work areas, corner commands, a site strip and
 * a line at the bottom where hints appear. Each work area has three buttons that share one
 * handler, which shows a work window maximised and hides the menu. setWorkWindows makes this
 * window the event filter of the work windows, so that closing one brings the menu back. Closing
 * the menu itself quits the program. The window also runs the daily backup and warns when it was
 * not made.
 */
#include "start/ui/Avvio.h"

#include "app/Formats.h"
#include "app/ui/CommandKeys.h"
#include "app/ui/Guida.h"
#include "app/ui/Interaction.h"
#include "app/ui/OpenURL.h"
#include "app/ui/PictureButton.h"
#include "app/ui/SlotGuard.h"
#include "app/ui/StatusLine.h"
#include "app/ui/Theme.h"
#include "backup/Backups.h"
#include "backup/ui/Backup.h"
#include "start/ui/Info.h"
#include "start/ui/Splash.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

TfrmAvvio::TfrmAvvio(QWidget *parent)
    : QWidget(parent)
{
    Formats::apply();
    setObjectName(QStringLiteral("frmAvvio"));
    setWindowTitle(QStringLiteral(" Quorvia 3.0"));

    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("panMenu"));
    panel->setAttribute(Qt::WA_StyledBackground);

    auto *title = new QLabel(QStringLiteral("Quorvia 3.0"));
    title->setObjectName(QStringLiteral("imgTitolo"));
    title->setAlignment(Qt::AlignCenter);
    auto *subtitle = new QLabel(QStringLiteral("Anagrafica clienti, registro incassi e riepilogo entrate"));
    subtitle->setObjectName(QStringLiteral("imgSottotitolo"));
    subtitle->setAlignment(Qt::AlignCenter);

    auto *areas = new QHBoxLayout;
    areas->setSpacing(40);
    // Each workArea call makes three buttons connected to the handler given.
    areas->addWidget(workArea(QStringLiteral("Clienti"), QStringLiteral("Anagrafica Clienti"),
                              QStringLiteral("Schede dei clienti: dati anagrafici, recapiti, dati fiscali "
                                             "e di pagamento, documenti allegati."),
                              QStringLiteral("\u263A"), QColor(Theme::Colour::Blue), &TfrmAvvio::imgClientiClick));
    areas->addWidget(workArea(QStringLiteral("Registro"), QStringLiteral("Registro Incassi"),
                              QStringLiteral("Vendite e prestazioni: importi, acconti, saldi e conti "
                                             "ancora da saldare."),
                              QStringLiteral("\u20AC"), QColor(Theme::Colour::Green), &TfrmAvvio::imgRegistroClick));
    areas->addWidget(workArea(QStringLiteral("Riepilogo"), QStringLiteral("Riepilogo Entrate"),
                              QStringLiteral("Le entrate di un periodo a scelta, per cliente e per "
                                             "codice prodotto, con il loro totale."),
                              QStringLiteral("\u03A3"), QColor(Theme::Colour::Orange), &TfrmAvvio::imgRiepilogoClick));

    // Makes a 38 by 38 arrow-style button showing only its symbol, connected through SlotGuard.
    auto corner = [this](const char *name, const QString &symbol, const QColor &colour,
                         void (TfrmAvvio::*handler)()) {
        auto *button = new PictureButton(QLatin1String(name), QString(), symbol, colour,
                                         PictureButton::Style::Arrow);
        button->setFixedSize(38, 38);
        SlotGuard::connect(button, &PictureButton::clicked, this, handler);
        return button;
    };
    auto *corners = new QHBoxLayout;
    corners->addWidget(corner("imgGuida", QStringLiteral("?"), QColor(Theme::Colour::Blue), &TfrmAvvio::imgGuidaClick));
    corners->addWidget(corner("imgInfo", QStringLiteral("i"), QColor(Theme::Colour::Steelgrey), &TfrmAvvio::imgInfoClick));
    corners->addWidget(corner("imgCopyright", QStringLiteral("\u00A9"), QColor(Theme::Colour::Purple), &TfrmAvvio::imgCopyrightClick));
    corners->addWidget(corner("imgBackup", QStringLiteral("\u21BA"), QColor(Theme::Colour::DarkGreen),
                              &TfrmAvvio::imgBackupClick));
    corners->addStretch();
    corners->addWidget(corner("imgEsci", QStringLiteral("\u2715"), QColor(Theme::Colour::Red), &TfrmAvvio::imgEsciClick));

    auto *site = new PictureButton(QStringLiteral("imgSito"), QStringLiteral("www.quorvia.it"), QString(),
                                   QColor(Theme::Colour::Navy), PictureButton::Style::Strip);
    site->setFixedHeight(30);
    SlotGuard::connect(site, &PictureButton::clicked, this, &TfrmAvvio::imgSitoClick);

    panInfo = new QLabel;
    panInfo->setObjectName(QStringLiteral("panInfo"));
    panInfo->setAlignment(Qt::AlignCenter);
    panInfo->setFixedHeight(20);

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
    // Every name must match a button built above, because the loop uses the found button without
    // checking it.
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
    for (const auto &h : hints) {
        auto *command = panel->findChild<PictureButton *>(QLatin1String(h.name));
        // The hint gets the key that CommandKeys gives for the button's name, and bind ties that
        // key to the button on this window.
        m_statusLine->addHint(command, CommandKeys::hintWithKey(QString::fromUtf8(h.hint), command->objectName()));
        CommandKeys::bind(this, command);
    }

    // One stop per command, in reading order round the window: the work
    // areas (their pictures; caption strip and note repeat them), the
    // site, the corner commands. The menu opens on the customer area.
    QWidget *previous = nullptr;
    // Only the tile buttons of the work areas take part; their strips and notes take no focus.
    for (const char *name : {"imgClienti", "imgRegistro", "imgRiepilogo", "imgSito", "imgGuida", "imgInfo",
                             "imgCopyright", "imgBackup", "imgEsci"}) {
        QWidget *next = panel->findChild<QWidget *>(QLatin1String(name));
        // Each pair links one stop to the next, so the chain follows the order of this list.
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    }

    // Empty stretching rows and columns around cell (1, 1) keep the panel centred at its own size.
    auto *outer = new QGridLayout(this);
    outer->addWidget(panel, 1, 1);
    outer->setRowStretch(0, 1);
    outer->setRowStretch(2, 1);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);
    Theme::apply(this, Theme::Look::MainMenu);
}

// The buttons are named with the prefixes img, app and btn: "Clienti" gives imgClienti, appClienti
// and btnClienti. All three call the same handler, and only the picture takes focus.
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
        SlotGuard::connect(button, &PictureButton::clicked, this, handler);
    }
    strip->setFocusPolicy(Qt::NoFocus);
    sticky->setFocusPolicy(Qt::NoFocus);
    return column;
}

void TfrmAvvio::setWorkWindows(QWidget *customers, QWidget *takings, QWidget *summary)
{
    // The filter is taken off the windows being replaced, so a window swapped out no longer brings
    // back the menu.
    for (QWidget *window : {m_customers, m_takings, m_summary}) {
        if (window)
            window->removeEventFilter(this);
    }
    m_customers = customers;
    m_takings = takings;
    m_summary = summary;
    // The new windows must not be null, because each one gets the filter without a check.
    for (QWidget *window : {m_customers, m_takings, m_summary})
        window->installEventFilter(this);
}

bool TfrmAvvio::isWorkWindow(const QObject *object) const
{
    // False for null, so an object is never matched against a window that is not set.
    return object && (object == m_customers || object == m_takings || object == m_summary);
}

// Needs the window set by setWorkWindows; a null window is not handled.
void TfrmAvvio::openWorkWindow(QWidget *window)
{
    window->showMaximized();
    hide();
}

// A work window that closes (Esci, the title bar) gives the screen back to
// the menu. It may stay open instead (the user keeps a card not saved), so
// the window has its say first.
bool TfrmAvvio::eventFilter(QObject *watched, QEvent *event)
{
    // The close event is sent straight to the work window, so its own closeEvent decides whether
    // to accept. Returning true stops Qt from delivering the same event a second time.
    if (event->type() == QEvent::Close && isWorkWindow(watched)) {
        static_cast<QObject *>(watched)->event(event);
        if (event->isAccepted())
            show();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmAvvio::imgClientiClick()
{
    openWorkWindow(m_customers);
}

void TfrmAvvio::imgRegistroClick()
{
    openWorkWindow(m_takings);
}

void TfrmAvvio::imgRiepilogoClick()
{
    openWorkWindow(m_summary);
}

void TfrmAvvio::imgGuidaClick()
{
    showHelp(this, HelpTopic::Generale);
}

void TfrmAvvio::imgInfoClick()
{
    // The dialog lives on the stack and is destroyed when this handler returns after showModal.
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
    QApplication::quit();
}

void TfrmAvvio::imgBackupClick()
{
    TfrmBackup backup(this);
    // A restore in the backup dialog is passed on as this window's archivesRestored.
    connect(&backup, &TfrmBackup::archivesRestored, this, &TfrmAvvio::archivesRestored);
    Interaction::current().showModal(&backup);
}

void TfrmAvvio::dailyBackup()
{
    // The lambda is called at once, so BackupWaitCursor ends with Backups::daily, before any
    // warning appears.
    const Backups::Result made = [] {
        BackupWaitCursor wait;
        return Backups::daily();
    }();
    // Only Busy and Failed warn; the reason is placed after "perché", so it has to read as the
    // rest of that sentence.
    if (made.status == Backups::Result::Status::Busy || made.status == Backups::Result::Status::Failed)
        MessageBox::warning(this, QStringLiteral("Attenzione: la copia di sicurezza di oggi degli archivi non "
                                                 "\u00E8 stata creata, perch\u00E9 %1.\r\n\r\n"
                                                 "Il programma funziona normalmente; la copia verr\u00E0 "
                                                 "ritentata al prossimo avvio.")
                                      .arg(made.reason));
}

void TfrmAvvio::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only a show the program makes, such as the first one or the show after a work window closes,
    // moves focus to imgClienti. A show that comes from the window system leaves focus where it
    // was.
    if (!event->spontaneous())
        findChild<QWidget *>(QStringLiteral("imgClienti"))->setFocus(Qt::OtherFocusReason);
}

void TfrmAvvio::closeEvent(QCloseEvent *event)
{
    // Closing the menu from the title bar ends the program, like Esci.
    event->accept();
    QApplication::quit();
}
