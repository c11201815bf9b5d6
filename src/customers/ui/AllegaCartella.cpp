/*
 * A dialog with three attachment slots, each a read-only file name with delete, browse and open
 * buttons, plus a free description. fill() loads the names and descriptions a card passes in,
 * together with a marker of the calling window kept in a hidden label. Browsing copies the chosen
 * file into the attachment folder under the program folder and puts the name it was stored under
 * into the slot; opening hands a slot's file to the desktop only when it lies in that folder.
 * Apply parses the marker, hands the three names and three descriptions back to the opener and
 * closes; Cancel closes with nothing handed back.
 */
#include "customers/ui/AllegaCartella.h"

#include "app/AtomicFile.h"
#include "app/ui/FieldGuard.h"
#include "app/Formats.h"
#include "app/NoLinks.h"
#include "app/ui/Interaction.h"
#include "app/ui/OpenURL.h"
#include "app/ui/PictureButton.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"
#include "app/ui/FixedWindow.h"
#include "app/ui/HandBack.h"
#include "app/ui/SlotGuard.h"
#include "app/ui/Theme.h"
#include "customers/ArchiveFile.h"
#include "customers/AttachmentName.h"
#include "lists/AttachmentUsers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Takes a free name beside `name` for itself: an empty file made only where
// no file of that name is (O_EXCL), so that another workstation keeping both
// copies at the same moment cannot take the same name. Empty when none can
// be made.
QString reserveFreeName(const QString &folder, const QString &name)
{
    // Up to 100 tries: freeName picks a name no file has now, and when another copy creates it
    // before this open, the open fails with EEXIST and the next try picks again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString free = AttachmentName::freeName(folder, name);
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(free));
        // O_NOFOLLOW refuses a link standing at that name; the 0666 mode is still reduced by the
        // process umask.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return free;
        }
        // Any failure other than an existing name ends the tries with an empty result.
        if (errno != EEXIST)
            break;
    }
    return QString();
}

const QString kFolderName = QStringLiteral("Documenti_Allegati");
const QString kSameName = QStringLiteral(
    "Attenzione: nella cartella dei documenti allegati \u00E8 presente un file con lo stesso nome.");
const QString kUsedBy = QStringLiteral("Il file \"%1\" gi\u00E0 presente \u00E8 allegato a:");
const QString kUsedByNone = QStringLiteral(
    "Il file \"%1\" gi\u00E0 presente non \u00E8 allegato a nessuna scheda in archivio.");
const QString kUsersUnknown = QStringLiteral(
    "Non \u00E8 stato possibile leggere gli archivi per sapere a quali schede \u00E8 allegato il file "
    "\"%1\" gi\u00E0 presente.");
const QString kMoreUsers = QStringLiteral("- e altre %1 schede");
const QString kUsedHere = QStringLiteral("%1 file allegato della scheda aperta");
const QString kOverwrite = QStringLiteral(
    "Si vuole sovrascrivere il file esistente?\r\n\r\n"
    "S\u00EC: il nuovo file sostituisce quello esistente, anche nelle schede indicate.\r\n"
    "No: la scheda usa il file gi\u00E0 presente; il nuovo file non viene copiato.\r\n"
    "Mantieni entrambi: il nuovo file viene allegato con il nome \"%1\".");
const QStringList kOverwriteAnswers = {QStringLiteral("S\u00EC"), QStringLiteral("No"),
                                       QStringLiteral("Mantieni entrambi")};
// Same order as kOverwriteAnswers, since the answer askAboutExisting returns is compared with
// these.
enum OverwriteAnswer { Replace, UseExisting, KeepBoth };
// A long list would push the answers off the screen.
constexpr int kUsersShown = 10;
const QString kRenamed = QStringLiteral(
    "Il nome del file contiene caratteri che l'archivio non pu\u00F2 memorizzare.\r\n\r\n"
    "Il file \u00E8 stato allegato con il nome \"%1\".");
const QString kNotAttached = QStringLiteral(
    "Attenzione: il sistema non permette di allegare il file.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");

const QString kNotOpened = QStringLiteral(
    "Attenzione: il file allegato non si trova nella cartella dei documenti allegati e non pu\u00F2 essere aperto.");

QString slotName(const char *prefix, int slot)
{
    // Slot 0 with prefix "txtFile" gives "txtFile01".
    return QLatin1String(prefix) + QStringLiteral("%1").arg(slot + 1, 2, 10, QLatin1Char('0'));
}

} // namespace

TfrmAllegaCartella::TfrmAllegaCartella(QWidget *parent)
    : QDialog(parent)
{
    Formats::apply();
    setObjectName(QStringLiteral("frmAllegaCartella"));
    setWindowTitle(QStringLiteral(" Allega file"));
    FixedWindow::setUp(this, FixedWindow::Centre::OnScreen);

    using Handler = void (TfrmAllegaCartella::*)();
    // Indexed by slot, so the loop connects each slot's widgets to that slot's own handler.
    const Handler changes[Slots] = {&TfrmAllegaCartella::txtFile01Change, &TfrmAllegaCartella::txtFile02Change,
                                    &TfrmAllegaCartella::txtFile03Change};
    const Handler browses[Slots] = {&TfrmAllegaCartella::btnSfoglia01Click, &TfrmAllegaCartella::btnSfoglia02Click,
                                    &TfrmAllegaCartella::btnSfoglia03Click};
    const Handler opens[Slots] = {&TfrmAllegaCartella::btnApri01Click, &TfrmAllegaCartella::btnApri02Click,
                                  &TfrmAllegaCartella::btnApri03Click};
    const Handler deletes[Slots] = {&TfrmAllegaCartella::imgCancella01Click,
                                    &TfrmAllegaCartella::imgCancella02Click,
                                    &TfrmAllegaCartella::imgCancella03Click};
    const char *const ordinals[Slots] = {"1\u00B0", "2\u00B0", "3\u00B0"};

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 14, 16, 12);
    outer->setSpacing(10);

    QWidget *previous = nullptr;
    // Tab order follows the order widgets are passed here: each slot's controls in turn, then the
    // two buttons.
    auto chain = [&previous, this](QWidget *next) {
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    };

    for (int i = 0; i < Slots; ++i) {
        auto *frame = new QFrame;
        frame->setObjectName(slotName("panFile", i));
        frame->setProperty("slot", true);
        auto *grid = new QGridLayout(frame);
        grid->setContentsMargins(12, 8, 12, 10);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(3);

        const QString ordinal = QString::fromUtf8(ordinals[i]);
        txtFile[i] = new QLineEdit;
        txtFile[i]->setObjectName(slotName("txtFile", i));
        // Only fill, browse and the delete button set the name; it cannot be typed.
        txtFile[i]->setReadOnly(true);
        txtFile[i]->setMinimumWidth(330);
        connect(txtFile[i], &QLineEdit::textChanged, this, changes[i]);
        auto *fileLabel = new QLabel(QStringLiteral("Nome %1 file allegato:").arg(ordinal));
        fileLabel->setObjectName(slotName("lblNomeFile", i));
        fileLabel->setBuddy(txtFile[i]);

        imgCancella[i] = new PictureButton(slotName("imgCancella", i), QString(), QStringLiteral("\u2715"),
                                           QColor(Theme::Colour::Red), PictureButton::Style::Small);
        imgCancella[i]->setFixedSize(26, 24);
        SlotGuard::connect(imgCancella[i], &PictureButton::clicked, this, deletes[i]);

        btnSfoglia[i] = new QPushButton(QStringLiteral("Sfoglia..."));
        btnSfoglia[i]->setObjectName(slotName("btnSfoglia", i));
        SlotGuard::connect(btnSfoglia[i], &QPushButton::clicked, this, browses[i]);
        btnApri[i] = new QPushButton(QStringLiteral("Apri"));
        btnApri[i]->setObjectName(slotName("btnApri", i));
        // Starts disabled while the slot is empty.
        btnApri[i]->setEnabled(false);
        SlotGuard::connect(btnApri[i], &QPushButton::clicked, this, opens[i]);

        txtDesc[i] = new QLineEdit;
        txtDesc[i]->setObjectName(slotName("txtDesc", i));
        auto *descLabel = new QLabel(QStringLiteral("Descrizione %1 file allegato:").arg(ordinal));
        descLabel->setObjectName(slotName("lblDescrizione", i));
        descLabel->setBuddy(txtDesc[i]);

        grid->addWidget(fileLabel, 0, 0, 1, 4);
        grid->addWidget(txtFile[i], 1, 0);
        grid->addWidget(imgCancella[i], 1, 1);
        grid->addWidget(btnSfoglia[i], 1, 2);
        grid->addWidget(btnApri[i], 1, 3);
        grid->addWidget(descLabel, 2, 0, 1, 4);
        grid->addWidget(txtDesc[i], 3, 0, 1, 4);
        grid->setColumnStretch(0, 1);
        outer->addWidget(frame);

        chain(txtFile[i]);
        chain(imgCancella[i]);
        chain(btnSfoglia[i]);
        chain(btnApri[i]);
        chain(txtDesc[i]);
    }

    btnApplica = new QPushButton(QStringLiteral("Applica e chiudi"));
    btnApplica->setObjectName(QStringLiteral("btnApplica"));
    SlotGuard::connect(btnApplica, &QPushButton::clicked, this, &TfrmAllegaCartella::btnApplicaClick);
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"));
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    SlotGuard::connect(btnAnnulla, &QPushButton::clicked, this, &TfrmAllegaCartella::btnAnnullaClick);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnApplica);
    buttons->addWidget(btnAnnulla);
    outer->addLayout(buttons);
    chain(btnApplica);
    chain(btnAnnulla);

    // Enter in a description must not press a button.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    // Hidden; keeps the caller marker fill() receives, for the Apply handler to parse.
    lblMemory = new QLabel(this);
    lblMemory->setObjectName(QStringLiteral("lblMemory"));
    lblMemory->hide();

    // The dialog takes its layout's size and cannot be resized.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    Theme::apply(this, Theme::Look::Attachments);
    FieldGuard::guardFields(this);
}

QString TfrmAllegaCartella::attachmentFolder()
{
    return QDir::toNativeSeparators(ProgramFolder::filePath(kFolderName));
}

void TfrmAllegaCartella::fill(const QString &callerMarker, const QStringList &attachments)
{
    lblMemory->setText(callerMarker);
    for (int i = 0; i < Slots; ++i) {
        // The first three entries are names and the next three descriptions; value() gives an
        // empty text for a missing entry, so a short list leaves slots empty.
        txtFile[i]->setText(Text::trimmed(attachments.value(i)));
        txtDesc[i]->setText(Text::trimmed(attachments.value(Slots + i)));
    }
}

void TfrmAllegaCartella::txtFileChange(int slot)
{
    // A blank name leaves Apri disabled.
    btnApri[slot]->setEnabled(!Text::trimmed(txtFile[slot]->text()).isEmpty());
}

void TfrmAllegaCartella::browse(int slot)
{
    const QString chosen = Interaction::current().openFileName(
        this, QStringLiteral("Selezionare il file da allegare:"), QString(),
        QStringLiteral("Tutti i file (*)"));
    // An empty result is a cancelled choice: nothing changes.
    if (chosen.isEmpty())
        return;
    // Only the chosen file's own name is kept; its folder is dropped.
    const QString chosenName = QFileInfo(chosen).fileName();
    // The copy takes a name the card can store, so the slot always points at it.
    const QString name = AttachmentName::storable(chosenName);
    // Tells the user only when storable() changed the name.
    const auto tellRenamed = [this, &chosenName, &name] {
        if (name != chosenName)
            MessageBox::information(this, kRenamed.arg(name));
    };
    const QString folder = attachmentFolder();
    const QString destination = QDir::toNativeSeparators(QDir(folder).filePath(name));

    // Nothing is written through a link, in the folder's place or the
    // file's: looked at without following them.
    for (const QString &path : {folder, destination}) {
        if (NoLinks::isLink(path)) {
            MessageBox::error(this, NoLinks::refusalText(path));
            return;
        }
    }
    // A name goes into the slot only when its file is in the folder.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        MessageBox::error(this, kNotAttached);
        return;
    }
    QString stored = name;
    QString target = destination;
    if (QFileInfo::exists(destination)) {
        // Computed only to be named in the question; KeepBoth reserves its own name later, which
        // may carry a higher number if another file took this one meanwhile.
        const QString second = AttachmentName::freeName(folder, name);
        switch (askAboutExisting(slot, name, second)) {
        case UseExisting:
            // No copy is made: the slot takes the name of the file already there.
            txtFile[slot]->setText(name);
            tellRenamed();
            return;
        case KeepBoth:
            // Reserved as an empty file, so the copy below fills a name that no other copy can
            // take.
            stored = reserveFreeName(folder, name);
            if (stored.isEmpty()) {
                MessageBox::error(this, kNotAttached);
                return;
            }
            target = QDir::toNativeSeparators(QDir(folder).filePath(stored));
            break;
        // Replace: the copy below goes over the existing file at destination.
        default:
            break;
        }
    }
    // On failure, a name reserved for KeepBoth is released by removing its file, which would
    // otherwise stay empty in the folder.
    if (!AtomicFile::copy(chosen, target)) {
        if (stored != name)
            QFile::remove(target); // the name it had taken for itself
        MessageBox::error(this, kNotAttached);
        return;
    }
    txtFile[slot]->setText(stored);
    // Only when the copy kept the storable name: after KeepBoth the question already showed the
    // name used.
    if (stored == name)
        tellRenamed();
}

// Names the stored cards that use the file already in the folder, so that
// replacing another customer's document is never a blind answer.
int TfrmAllegaCartella::askAboutExisting(int slot, const QString &name, const QString &secondName)
{
    // The other slots of this window count too: their names are not stored
    // yet, but replacing the file changes what they show.
    const char *const ordinals[Slots] = {"1\u00B0", "2\u00B0", "3\u00B0"};
    QStringList here;
    for (int i = 0; i < Slots; ++i) {
        // Compared after trimming, as the slot's name is handed back.
        if (i != slot && Text::trimmed(txtFile[i]->text()) == name)
            here.append(kUsedHere.arg(QString::fromUtf8(ordinals[i])));
    }
    QStringList cards = here;
    bool archivesRead = true;
    try {
        // A failure to read the archives does not stop the question; it only adds the notice that
        // the file's users are unknown.
        cards += AttachmentUsers::describe(name);
    } catch (const ArchiveError &) {
        archivesRead = false;
    }
    QString users;
    if (!cards.isEmpty()) {
        users = kUsedBy.arg(name);
        // At most kUsersShown lines: 13 users list 10, then "- e altre 3 schede".
        for (int i = 0; i < cards.size() && i < kUsersShown; ++i)
            users += QStringLiteral("\r\n- ") + cards.at(i);
        if (cards.size() > kUsersShown)
            users += QStringLiteral("\r\n") + kMoreUsers.arg(cards.size() - kUsersShown);
    }
    // With the archives unread, the notice follows any users from the other slots; with them read
    // and no user anywhere, the text says the file is attached to no card.
    if (!archivesRead)
        users += (users.isEmpty() ? QString() : QStringLiteral("\r\n")) + kUsersUnknown.arg(name);
    else if (cards.isEmpty())
        users = kUsedByNone.arg(name);
    const QString question = kSameName + QStringLiteral("\r\n\r\n") + users + QStringLiteral("\r\n\r\n")
                             + kOverwrite.arg(secondName);
    // The answer index matches OverwriteAnswer, the answers being listed in that order.
    return Interaction::current().choose(this, question, kOverwriteAnswers, KeepBoth, UseExisting);
}

void TfrmAllegaCartella::open(int slot)
{
    // A stored name may come from an archive made elsewhere: only a file
    // that lies in the attachment folder is handed to the desktop.
    const QString path = AttachmentName::pathIn(attachmentFolder(), Text::trimmed(txtFile[slot]->text()));
    // An empty path covers a name that is not plain, a missing file and one resolving outside the
    // folder.
    if (path.isEmpty()) {
        MessageBox::error(this, kNotOpened);
        return;
    }
    TMisc::Open(QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"'));
}

void TfrmAllegaCartella::clearName(int slot)
{
    // Only the name is cleared; the description stays until the user edits it.
    txtFile[slot]->clear();
}

void TfrmAllegaCartella::btnApplicaClick()
{
    // Into the card's hidden labels lblFile01..03 and lblDesc01..03, in
    // record order.
    const Caller caller = CallerMarker::parse(Text::trimmed(lblMemory->text()));
    // A marker naming neither card window goes to wrongCaller.
    if (caller != Caller::Clienti && caller != Caller::Registro)
        HandBack::wrongCaller(this, caller);
    // Three names, then three descriptions: the order fill() reads and the card's hidden labels
    // take.
    QStringList texts;
    for (int i = 0; i < Slots; ++i)
        texts.append(Text::trimmed(txtFile[i]->text()));
    for (int i = 0; i < Slots; ++i)
        texts.append(Text::trimmed(txtDesc[i]->text()));
    HandBack::opener<HandBack::Attachments>(this).putAttachments(texts);
    // Accepted only after the texts are handed back.
    accept();
}

void TfrmAllegaCartella::btnAnnullaClick()
{
    // Closes without handing anything back.
    reject();
}
