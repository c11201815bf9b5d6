/*
 * Implements the backup window and the start-up step that finishes an interrupted restore. Every
 * Backups call runs inside a lambda that holds a BackupWaitCursor, so the hourglass is gone before
 * any message box appears. The list keeps each copy's name in Qt::UserRole. selectedCopy() reads
 * that name back, and every button acts on it. After each create or restore, fillList() reads the
 * copies again and reselects the relevant one. Its closing call to selectionChanged() keeps the
 * Ripristina and Copia su buttons in step with the selection.
 */
#include "backup/ui/Backup.h"

#include "app/ui/FixedWindow.h"
#include "app/ui/Guida.h"
#include "app/ui/Interaction.h"
#include "app/ui/PictureButton.h"
#include "app/ui/StatusLine.h"
#include "app/ui/Theme.h"
#include "backup/Backups.h"
#include "backup/CopyName.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Appended only when a Backups result has status Busy. The leading CRLF pair leaves a blank line
// after the main sentence.
const QString RetryLater = QStringLiteral("\r\n\r\nRiprovare tra qualche istante.");

// With autoDefault off, the dialog does not turn a focused button into the default one, so Enter
// does not press it by accident.
QPushButton *makeButton(const char *name, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

// "1 scheda", "152 schede", "152 schede intere e una parte incompleta".
QString cards(const Backups::Count &count)
{
    // The plural goes through Backups::countText with the remainder flag cleared, because the
    // incomplete part is spelled out in words below. A count of 0 takes the plural form. For
    // example, {152, true} gives "152 schede intere e una parte incompleta".
    QString text = count.records == 1 ? QStringLiteral("1 scheda")
                                      : QStringLiteral("%1 schede").arg(Backups::countText({count.records, false}));
    if (count.remainder)
        text += count.records == 1 ? QStringLiteral(" intera e una parte incompleta")
                                   : QStringLiteral(" intere e una parte incompleta");
    return text;
}

} // namespace

// Maps each Finished::What to one message box, and shows none for Nothing. The copy names are
// turned into readable dates by CopyName::describe.
void finishInterruptedRestore(QWidget *parent)
{
    // The wait cursor lives only inside the lambda, so it is restored before any message box
    // opens.
    const Backups::Finished finished = [] {
        BackupWaitCursor wait;
        return Backups::finishInterruptedRestore();
    }();
    switch (finished.what) {
    case Backups::Finished::What::Nothing:
        return;
    case Backups::Finished::What::Busy:
        // The archives may be half restored: the user is told, not left to
        // work on them unawares.
        MessageBox::warning(parent, QStringLiteral("Attenzione: un ripristino degli archivi era stato interrotto, "
                                                   "ma un'altra postazione sta usando gli archivi e non \u00E8 "
                                                   "stato possibile completarlo.\r\n\r\nChiudere il programma "
                                                   "e avviarlo di nuovo tra qualche istante."));
        return;
    case Backups::Finished::What::Completed:
        // The extra sentence about cards kept from another station is added only when keptCopyName
        // is non-empty.
        MessageBox::information(parent, QStringLiteral("Il ripristino degli archivi dalla copia del %1 era stato "
                                                       "interrotto: \u00E8 stato completato adesso.\r\n\r\n"
                                                       "Gli archivi di prima del ripristino sono conservati nella "
                                                       "copia del %2.")
                                            .arg(CopyName::describe(finished.copyName),
                                                 CopyName::describe(finished.safetyCopyName))
                                    + (finished.keptCopyName.isEmpty()
                                           ? QString()
                                           : QStringLiteral("\r\n\r\nLe schede salvate da un'altra postazione "
                                                            "dopo l'interruzione sono conservate nella copia del "
                                                            "%1.")
                                                 .arg(CopyName::describe(finished.keptCopyName))));
        return;
    case Backups::Finished::What::Undone:
        MessageBox::warning(parent, QStringLiteral("Attenzione: il ripristino degli archivi dalla copia del %1 era "
                                                   "stato interrotto e non \u00E8 stato possibile completarlo: gli "
                                                   "archivi sono stati riportati com'erano prima del ripristino.")
                                        .arg(CopyName::describe(finished.copyName)));
        return;
    case Backups::Finished::What::NotUndone:
        // Without a safety copy, the user is only told to check the archives. With one, the
        // message names the copy to restore.
        MessageBox::warning(parent,
                            QStringLiteral("Attenzione: un ripristino degli archivi interrotto non \u00E8 stato "
                                           "completato, perch\u00E9 %1.")
                                    .arg(finished.reason)
                                + (finished.safetyCopyName.isEmpty()
                                       ? QStringLiteral("\r\n\r\nControllare gli archivi: per riportarli com'erano "
                                                        "in una copia, ripristinarla dalla finestra Copie di "
                                                        "sicurezza.")
                                       : QStringLiteral("\r\n\r\nGli archivi com'erano prima del ripristino sono "
                                                        "conservati nella copia del %1: ripristinarla dalla finestra "
                                                        "Copie di sicurezza per riaverli.")
                                             .arg(CopyName::describe(finished.safetyCopyName))));
        return;
    }
}

// Each constructor pushes one override cursor and its destructor pops it. Copying is deleted, so
// pushes and pops stay paired.
BackupWaitCursor::BackupWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BackupWaitCursor::~BackupWaitCursor()
{
    QApplication::restoreOverrideCursor();
}

// Builds the widgets, wiring and layout. fillList() must come last, because it sets the legend's
// visibility and the buttons' enabled state.
TfrmBackup::TfrmBackup(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral(" Copie di sicurezza"));
    FixedWindow::removeTitleButtons(this);

    auto *intro = new QLabel(QStringLiteral(
        "Ogni giorno, al primo avvio, gli archivi vengono copiati nella cartella Backup del programma se sono "
        "cambiati dall'ultima copia. Scegliere una copia per ripristinarla o per copiarla su un altro disco."));
    intro->setObjectName(QStringLiteral("lblRigo01"));
    intro->setWordWrap(true);

    // The heading and the list share one 13-pixel fixed-width font, so every character takes the
    // same width in both.
    QFont fixed(QStringLiteral("Liberation Mono"));
    fixed.setStyleHint(QFont::Monospace);
    fixed.setPixelSize(13);
    lblIntestazione = new QLabel(Backups::listHeading());
    lblIntestazione->setObjectName(QStringLiteral("lblIntestazione"));
    lblIntestazione->setFont(fixed);
    lblIntestazione->setContentsMargins(4, 0, 0, 0);
    lstCopie = new QListWidget;
    lstCopie->setObjectName(QStringLiteral("lstCopie"));
    lstCopie->setFont(fixed);
    lstCopie->setSelectionMode(QAbstractItemView::SingleSelection);
    // Selection changes only enable or disable the buttons that need a selected copy.
    connect(lstCopie, &QListWidget::itemSelectionChanged, this, &TfrmBackup::selectionChanged);
    // Hidden by fillList() unless at least one listed copy has a remainder in either archive.
    lblLegenda = new QLabel(QStringLiteral(
        "Il segno + dopo un numero indica un archivio danneggiato: oltre alle schede intere contiene una parte "
        "incompleta, copiata cos\u00EC com'\u00E8."));
    lblLegenda->setObjectName(QStringLiteral("lblLegenda"));
    lblLegenda->setWordWrap(true);

    btnCrea = makeButton("btnCrea", QStringLiteral("Crea copia adesso"));
    btnRipristina = makeButton("btnRipristina", QStringLiteral("Ripristina"));
    btnCopiaSu = makeButton("btnCopiaSu", QStringLiteral("Copia su..."));
    btnChiudi = makeButton("btnChiudi", QStringLiteral("Chiudi"));
    imgGuida = new PictureButton(QStringLiteral("imgGuida"), QString(), QStringLiteral("?"),
                                 QColor(0x2e, 0x86, 0xc1), PictureButton::Style::Arrow);
    imgGuida->setFixedSize(30, 30);
    connect(btnCrea, &QPushButton::clicked, this, &TfrmBackup::btnCreaClick);
    connect(btnRipristina, &QPushButton::clicked, this, &TfrmBackup::btnRipristinaClick);
    connect(btnCopiaSu, &QPushButton::clicked, this, &TfrmBackup::btnCopiaSuClick);
    connect(btnChiudi, &QPushButton::clicked, this, &TfrmBackup::btnChiudiClick);
    connect(imgGuida, &PictureButton::clicked, this, &TfrmBackup::imgGuidaClick);

    panInfo = new QLabel;
    panInfo->setObjectName(QStringLiteral("panInfo"));
    // panInfo becomes the status line, which shows the hint registered below for a control.
    m_statusLine = new StatusLine(panInfo, this);
    m_statusLine->addBackground(this);
    const struct {
        QWidget *control;
        const char *hint;
    } hints[] = {
        {btnCrea, "Crea subito una nuova copia di sicurezza degli archivi."},
        {btnRipristina, "Riporta gli archivi com'erano nella copia selezionata."},
        {btnCopiaSu, "Copia la copia selezionata in un'altra cartella, ad esempio su una chiavetta USB."},
        {btnChiudi, "Chiude la finestra."},
        {imgGuida, "Visualizza la guida in linea."},
    };
    for (const auto &h : hints)
        m_statusLine->addHint(h.control, QString::fromUtf8(h.hint));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnCrea);
    buttons->addWidget(btnRipristina);
    buttons->addWidget(btnCopiaSu);
    buttons->addStretch();
    buttons->addWidget(imgGuida);
    buttons->addWidget(btnChiudi);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 12, 20, 10);
    body->setSpacing(8);
    body->addWidget(intro);
    body->addWidget(lblIntestazione);
    body->addWidget(lstCopie, 1);
    body->addWidget(lblLegenda);
    body->addLayout(buttons);
    body->addWidget(panInfo);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FixedWindow::banner(QStringLiteral("Copie di sicurezza degli archivi")));
    layout->addLayout(body, 1);

    // Tab moves from the list through the buttons to Chiudi.
    setTabOrder(lstCopie, btnCrea);
    setTabOrder(btnCrea, btnRipristina);
    setTabOrder(btnRipristina, btnCopiaSu);
    setTabOrder(btnCopiaSu, btnChiudi);

    setFixedSize(720, 500);
    Theme::apply(this, Theme::Look::Backups);
    fillList();
}

// With SingleSelection there is at most one selected item, so the first one is the selection.
QString TfrmBackup::selectedCopy() const
{
    const QList<QListWidgetItem *> selected = lstCopie->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(Qt::UserRole).toString();
}

// Builds one item per copy, in the order Backups::list returns them. A copy counts as damaged if
// either archive has a remainder. If `select` names no listed copy, the first row is selected, and
// an empty list leaves nothing selected.
void TfrmBackup::fillList(const QString &select)
{
    lstCopie->clear();
    bool damaged = false;
    for (const Backups::Copy &copy : Backups::list()) {
        auto *item = new QListWidgetItem(Backups::listLine(copy), lstCopie);
        item->setData(Qt::UserRole, copy.name);
        damaged = damaged || copy.customers.remainder || copy.registerCards.remainder;
        if (copy.name == select)
            lstCopie->setCurrentItem(item);
    }
    // Also covers an empty or unknown `select`. An empty list is left without a selection.
    if (lstCopie->selectedItems().isEmpty() && lstCopie->count() > 0)
        lstCopie->setCurrentRow(0);
    lblLegenda->setVisible(damaged);
    // Called directly so the buttons match the rebuilt list even when no selection signal was
    // emitted, for example when the list is empty.
    selectionChanged();
}

void TfrmBackup::selectionChanged()
{
    // Ripristina and Copia su are enabled only while a copy is selected.
    const bool chosen = !selectedCopy().isEmpty();
    btnRipristina->setEnabled(chosen);
    btnCopiaSu->setEnabled(chosen);
}

void TfrmBackup::btnCreaClick()
{
    const Backups::Result made = [] {
        BackupWaitCursor wait;
        return Backups::createNow();
    }();
    // On failure, the reason is shown, and a retry hint is added only for the Busy status.
    if (!made) {
        MessageBox::warning(this, QStringLiteral("Attenzione: la copia di sicurezza non \u00E8 stata creata, "
                                                 "perch\u00E9 %1.")
                                          .arg(made.reason)
                                      + (made.status == Backups::Result::Status::Busy ? RetryLater : QString()));
        // selectedCopy() returns a value, so clearing the list inside fillList() does not
        // invalidate the name passed in.
        fillList(selectedCopy());
        return;
    }
    // A new copy is selected by the name createNow returned.
    fillList(made.name);
    MessageBox::information(this, QStringLiteral("La copia di sicurezza del %1 \u00E8 stata creata e verificata.")
                                      .arg(CopyName::describe(made.name)));
}

// Runs in order: the copy is examined without changing anything, the counts are shown for
// confirmation, and only then does restore run. The list is refreshed on both success and failure.
void TfrmBackup::btnRipristinaClick()
{
    const QString name = selectedCopy();
    // Guards calls made while nothing is selected, even though the button is normally disabled
    // then.
    if (name.isEmpty()) {
        MessageBox::plain(this, QStringLiteral("Selezionare una copia dall'elenco."));
        return;
    }
    const Backups::Examined examined = [&name] {
        BackupWaitCursor wait;
        return Backups::examine(name);
    }();
    // A non-empty reason from examine means the copy cannot be restored. The archives have not
    // been touched at this point.
    if (!examined.reason.isEmpty()) {
        MessageBox::warning(this, QStringLiteral("Attenzione: la copia del %1 non pu\u00F2 essere ripristinata, "
                                                 "perch\u00E9 %2.\r\n\r\nGli archivi sono rimasti com'erano.")
                                      .arg(CopyName::describe(name), examined.reason));
        return;
    }
    QString question = QStringLiteral("Ripristinare gli archivi dalla copia del %1?\r\n\r\n"
                                      "Archivio clienti: %2 nella copia, %3 adesso.\r\n"
                                      "Registro incassi: %4 nella copia, %5 adesso.\r\n\r\n")
                           .arg(CopyName::describe(name), cards(examined.copyCustomers), cards(examined.nowCustomers),
                                cards(examined.copyRegister), cards(examined.nowRegister));
    // A copy without verification data gets an extra paragraph saying that its content cannot be
    // checked.
    if (!examined.verified)
        question += QStringLiteral("Questa copia \u00E8 stata creata da una versione precedente del programma, "
                                   "senza le impronte di controllo dei file: le dimensioni dei file sono giuste, ma "
                                   "non \u00E8 possibile verificare che il loro contenuto sia integro.\r\n\r\n");
    question += QStringLiteral("Le schede dei clienti e del registro verranno sostituite da quelle della copia; gli "
                               "archivi attuali verranno prima salvati in una nuova copia di sicurezza.");
    // If the user declines, nothing has been changed.
    if (!MessageBox::confirm(this, question))
        return;

    const Backups::Restored restored = [&name] {
        BackupWaitCursor wait;
        return Backups::restore(name);
    }();
    // There are three failures. Busy means another station is writing. archivesUnchanged means
    // nothing was replaced. Otherwise the archives may be partly replaced, and the user is pointed
    // to safetyCopy.
    if (!restored) {
        QString text;
        if (restored.status == Backups::Result::Status::Busy)
            text = QStringLiteral("Attenzione: il ripristino non \u00E8 possibile mentre un'altra postazione "
                                  "sta scrivendo negli archivi.")
                   + RetryLater;
        else if (restored.archivesUnchanged)
            text = QStringLiteral("Attenzione: il ripristino non \u00E8 stato eseguito, perch\u00E9 %1.\r\n\r\n"
                                  "Gli archivi sono rimasti com'erano.")
                       .arg(restored.reason);
        else
            text = QStringLiteral("Attenzione: il ripristino non \u00E8 stato completato, perch\u00E9 %1.\r\n\r\n"
                                  "Gli archivi com'erano prima del ripristino sono conservati nella copia del %2: "
                                  "ripristinarla per riaverli.")
                       .arg(restored.reason, CopyName::describe(restored.safetyCopy));
        // Refreshed before the warning because the failed restore may have added a safety copy to
        // the folder.
        fillList(name);
        MessageBox::warning(this, text);
        return;
    }
    fillList(name);
    // Emitted before the modal message, so connected windows can reload the restored cards before
    // the user reads the summary.
    emit archivesRestored();
    MessageBox::information(this, QStringLiteral("Ripristino completato dalla copia del %1.\r\n\r\n"
                                                 "L'archivio clienti contiene ora %2 e il registro incassi %3.\r\n\r\n"
                                                 "Gli archivi di prima del ripristino sono conservati nella copia "
                                                 "del %4.")
                                      .arg(CopyName::describe(name), cards(restored.customers),
                                           cards(restored.registerCards), CopyName::describe(restored.safetyCopy)));
}

void TfrmBackup::btnCopiaSuClick()
{
    const QString name = selectedCopy();
    if (name.isEmpty()) {
        MessageBox::plain(this, QStringLiteral("Selezionare una copia dall'elenco."));
        return;
    }
    const QString folder = Interaction::current().chooseFolder(
        this, QStringLiteral("Scegli la cartella in cui copiare la copia del %1").arg(CopyName::describe(name)),
        QDir::homePath());
    // An empty folder means the chooser was cancelled, and nothing is written.
    if (folder.isEmpty())
        return;
    const Backups::Result written = [&name, &folder] {
        BackupWaitCursor wait;
        return Backups::copyTo(name, folder);
    }();
    if (!written) {
        MessageBox::warning(this, QStringLiteral("Attenzione: la copia non \u00E8 stata scritta nella cartella "
                                                 "scelta, perch\u00E9 %1.")
                                      .arg(written.reason));
        return;
    }
    // written.path is shown with the platform's native separators.
    MessageBox::information(this, QStringLiteral("La copia del %1 \u00E8 stata scritta e verificata nella "
                                                 "cartella:\r\n\r\n%2")
                                      .arg(CopyName::describe(name), QDir::toNativeSeparators(written.path)));
}

void TfrmBackup::btnChiudiClick()
{
    close();
}

void TfrmBackup::imgGuidaClick()
{
    showHelp(this, HelpTopic::Backup);
}

// Centring and focusing happen only for shows the program itself asks for. Spontaneous shows come
// from the window system, for example when a minimised window is restored, and leave the position
// alone.
void TfrmBackup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    FixedWindow::centre(this, parentWidget());
    lstCopie->setFocus(Qt::OtherFocusReason);
}
