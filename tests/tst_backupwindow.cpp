// The copies of safety as the user meets them: the copy after the login,
// the main menu's command and the window TfrmBackup.
#include "start/ui/Avvio.h"
#include "start/ui/Password.h"
#include "app/PasswordFile.h"
#include "app/ui/PictureButton.h"
#include "start/ui/WindowSet.h"
#include "backup/Backups.h"
#include "backup/Checksums.h"
#include "backup/CopyName.h"
#include "backup/ui/Backup.h"
#include "customers/ArchiveFile.h"
#include "customers/ArchiveLock.h"
#include "customers/ui/Clienti.h"
#include "customers/CustomerRecord.h"
#include "register/RegisterRecord.h"
#include "register/ui/Registro.h"

#include "FakeInteraction.h"
#include "TestFolder.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The archive file names come from the record classes, so every path the tests build matches the
// names the program itself writes, copies and restores.
const QString Customers = CustomerRecord::FileName;
const QString Register = RegisterRecord::FileName;
// Password file content that init() writes into each fresh test folder so that login() can get
// past the password window; the tests treat it as an opaque byte string and never read it back.
const QByteArray FirstPassword = "[Accesso]\r\nValore=A154E125347FA8A09CE0B4486655\r\n";

// Lists every entry of a folder, hidden ones included, without "." and "..", sorted by name, so a
// QCOMPARE against a QStringList does not depend on the order the file system returns; a folder
// that does not exist gives an empty list.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Creates any missing parent folders first, so a test can drop a file straight into a copy folder
// that does not exist yet; a file that cannot be opened, or a write shorter than the bytes given,
// is recorded as a test failure.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The mouse moved over a control, as the hint line sees it.
void move(QWidget *control)
{
    // Sends a move with no button held, at point 5,5 inside the control, straight to that control,
    // so its hover handling updates the hint line without a real cursor or an active window.
    QMouseEvent event(QEvent::MouseMove, QPointF(5, 5), control->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control, &event);
}

// Reads the text of each row in display order, so the whole list can be checked with one QCOMPARE
// against the lines the program is expected to build.
QStringList lines(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

} // namespace

// Drives the backup feature as a user meets it. init() gives each test its own folder, fake
// interaction, window set and fixed clock, and cleanup() takes them down again. Most tests read
// what the user would have seen through FakeInteraction, and they read the files on disk through
// TestFolder.
class BackupWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loginMakesTheDayCopy();
    void failedDayCopyWarnsOnceAndGoesOn();
    void mainMenuCommand();
    void listOfCopies();
    void createNow();
    void restore();
    void restoreRefused_data();
    void restoreRefused();
    void restoreOfACopyWithoutChecksums();
    void startFinishesACutShortRestore_data();
    void startFinishesACutShortRestore();
    void copyOnto();

private:
    // A copy made by the program on `day`, of archives of that many cards.
    QString makeCopy(const QDate &day, const QByteArray &customers, const QByteArray &registerCards);
    // Starts the window set and enters the password. It ends with the main menu visible, which is
    // where the day copy has already been attempted.
    void login();
    // Writes both live archives as whole numbers of cards, each byte set to `seed`.
    void writeArchives(int customers, int registerCards, char seed = 'a');
    // Path of a named copy inside the program's copies folder. The folder itself does not have to
    // exist yet.
    QString copyPath(const QString &name) const { return QDir(Backups::folder()).filePath(name); }

    // Holds the program folder for one test. The archives and the password file are written to it
    // and read back from it.
    std::unique_ptr<TestFolder> m_folder;
    // Collects every message and modal window in place of the user. Tests read messages,
    // modalWindows and folderDialogTitles, and they script the user through answers, onModal and
    // folderNames.
    std::unique_ptr<FakeInteraction> m_ui;
    // The program's windows, built again for each test so that no card, selection or hint carries
    // over from the test before.
    std::unique_ptr<WindowSet> m_windows;
};

void BackupWindowTest::initTestCase()
{
    // A short lock wait makes the cases where another workstation holds an archive give up after
    // 50 ms instead of waiting the default time. It is set once for the whole test run.
    ArchiveLock::setDefaultWaitMs(50);
}

void BackupWindowTest::init()
{
    // The folder, the interaction and the windows are built in this order, and cleanup() destroys
    // them in the reverse order.
    m_folder = std::make_unique<TestFolder>();
    m_ui = std::make_unique<FakeInteraction>();
    m_windows = std::make_unique<WindowSet>();
    // A fixed clock makes every copy name and every date or time in the expected messages
    // predictable. Copies made on this day take the plain day name, and a second copy on the same
    // day takes 09-30-00 as its time part.
    Backups::setClock([] { return QDateTime(QDate(2026, 12, 12), QTime(9, 30, 0)); });
    // Without this password file the login in login() would not reach the main menu.
    m_folder->write(PasswordFile::FileName, FirstPassword);
}

void BackupWindowTest::cleanup()
{
    // Clearing the clock first gives the next test the default clock. The windows then go before
    // the interaction and the folder they use.
    Backups::setClock({});
    m_windows.reset();
    m_ui.reset();
    m_folder.reset();
}

void BackupWindowTest::login()
{
    // start() shows the password window. Typing the password and pressing OK must open the main
    // menu frmAvvio, and the check below is what confirms the login worked.
    m_windows->start();
    QTest::keyClicks(m_windows->frmPassword->txtPassword, QStringLiteral("benvenutonuovo"));
    QTest::mouseClick(m_windows->frmPassword->cmdOK, Qt::LeftButton);
    QVERIFY(reinterpret_cast<QWidget *>(m_windows->frmAvvio)->isVisible());
}

QString BackupWindowTest::makeCopy(const QDate &day, const QByteArray &customers, const QByteArray &registerCards)
{
    // Writes the given bytes as the live archives. It then moves the clock to 9:00 on `day`, so
    // createNow names the copy after that day alone. After that it puts back the test's fixed
    // clock, so later copies get the usual test day and time. It returns the name createNow
    // reported.
    m_folder->write(Customers, customers);
    m_folder->write(Register, registerCards);
    Backups::setClock([day] { return QDateTime(day, QTime(9, 0, 0)); });
    const Backups::Result made = Backups::createNow();
    Backups::setClock([] { return QDateTime(QDate(2026, 12, 12), QTime(9, 30, 0)); });
    return made.name;
}

void BackupWindowTest::writeArchives(int customers, int registerCards, char seed)
{
    // With sizes that are whole multiples of the record size, customers = 3 gives exactly three
    // cards. Because `seed` fills every byte, two archive sets of equal size can still differ in
    // content.
    m_folder->write(Customers, QByteArray(customers * CustomerRecord::Size, seed));
    m_folder->write(Register, QByteArray(registerCards * RegisterRecord::Size, seed));
}

void BackupWindowTest::loginMakesTheDayCopy()
{
    // With 3 customer cards and 2 register cards, the login must make exactly one copy, named for
    // the clock day, silently. That copy holds both archives and the password file at their live
    // sizes.
    writeArchives(3, 2);
    login();
    QCOMPARE(m_ui->messages.size(), 0);
    QCOMPARE(entries(Backups::folder()), QStringList{"2026-12-12"});
    for (const QString &file : {Customers, Register, PasswordFile::FileName})
        QCOMPARE(QFile(QDir(copyPath("2026-12-12")).filePath(file)).size(), QFileInfo(m_folder->file(file)).size());

    // The program started again the same day, after a change: no copy.
    writeArchives(4, 2);
    // Destroying and rebuilding the window set stands for a restart on the same day. The customer
    // archive now has 4 cards, yet the copies folder still holds only the single day copy, so the
    // day copy is made once per day even after the archives change.
    m_windows.reset();
    m_windows = std::make_unique<WindowSet>();
    login();
    QCOMPARE(m_ui->messages.size(), 0);
    QCOMPARE(entries(Backups::folder()), QStringList{"2026-12-12"});
}

void BackupWindowTest::failedDayCopyWarnsOnceAndGoesOn()
{
    writeArchives(1, 1);
    // A plain file sits where the copies folder should be, so the day copy cannot be made. The
    // login must still reach the menu with exactly one Warning that gives the cause.
    m_folder->write(Backups::FolderName, "x");
    login();
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->messages[0].kind, Interaction::Kind::Warning);
    QCOMPARE(m_ui->takeTexts(),
             QStringList{QStringLiteral(
                 "Attenzione: la copia di sicurezza di oggi degli archivi non \u00E8 stata creata, perch\u00E9 nella "
                 "cartella del programma c'\u00E8 un file di nome Backup al posto della cartella delle copie.\r\n\r\n"
                 "Il programma funziona normalmente; la copia verr\u00E0 ritentata al prossimo avvio.")});
    // The program goes on: the customer area opens.
    QTest::mouseClick(m_windows->frmAvvio->findChild<PictureButton *>(QStringLiteral("imgClienti")), Qt::LeftButton);
    // Opening the customer area after the warning shows that a failed day copy does not block the
    // rest of the program.
    QVERIFY(reinterpret_cast<QWidget *>(m_windows->frmClienti)->isVisible());
}

void BackupWindowTest::mainMenuCommand()
{
    // The menu is shown maximized so that its controls have real geometry before the hover events
    // are sent.
    TfrmAvvio *menu = m_windows->frmAvvio;
    menu->showMaximized();
    auto *picture = menu->findChild<PictureButton *>(QStringLiteral("imgBackup"));
    QVERIFY(picture);
    move(picture);
    // Hovering the backup picture puts its hint in panInfo, and moving onto panMenu clears the
    // hint again.
    QCOMPARE(menu->panInfo->text(), QStringLiteral("Gestisci le copie di sicurezza degli archivi: crea, "
                                                   "ripristina, copia su un altro disco."));
    move(menu->findChild<QWidget *>(QStringLiteral("panMenu")));
    QCOMPARE(menu->panInfo->text(), QString());

    QString caption;
    QObject *owner = nullptr;
    // Instead of running the dialog, onModal records its caption and its parent and returns
    // Rejected, so the click returns at once. modalWindows then proves that only frmBackup was
    // shown modally, owned by the menu.
    m_ui->onModal = [&](QDialog *dialog) {
        caption = dialog->windowTitle();
        owner = dialog->parent();
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(picture, Qt::LeftButton);
    QCOMPARE(m_ui->modalWindows, QStringList{"frmBackup"});
    QCOMPARE(caption, QStringLiteral(" Copie di sicurezza"));
    QCOMPARE(owner, menu);
}

void BackupWindowTest::listOfCopies()
{
    {
        // With no copies the list is empty and only btnCrea is enabled, because restoring or
        // copying needs a selected copy. The legend stays hidden.
        TfrmBackup window;
        QCOMPARE(window.lstCopie->count(), 0);
        QVERIFY(window.btnCrea->isEnabled());
        QVERIFY(!window.btnRipristina->isEnabled());
        QVERIFY(!window.btnCopiaSu->isEnabled());
        QVERIFY(window.lblLegenda->isHidden());
    }
    // Three copies are set up. One is a day copy whose customer file holds 2 cards plus 7 stray
    // bytes. One is a copy with a time part on the same day, holding only a register card. One is
    // an older day copy. A further folder named "Copie mie" also sits among them.
    writeFile(QDir(copyPath("2026-12-01")).filePath(Customers), QByteArray(2 * CustomerRecord::Size + 7, 'c'));
    writeFile(QDir(copyPath("2026-12-01_18-00-00")).filePath(Register), QByteArray(RegisterRecord::Size, 'r'));
    writeFile(QDir(copyPath("2026-11-30")).filePath(Customers), QByteArray(CustomerRecord::Size, 'c'));
    QVERIFY(QDir(Backups::folder()).mkdir(QStringLiteral("Copie mie")));

    TfrmBackup window;
    window.show();
    QCOMPARE(window.lblIntestazione->text(), Backups::listHeading());
    QStringList expected;
    // The expected rows are built with the same Backups::list and listLine the window should use,
    // so the comparison checks the window's use of them. The checks that follow pin down the order
    // and the formatting.
    for (const Backups::Copy &copy : Backups::list())
        expected.append(Backups::listLine(copy));
    QCOMPARE(lines(window.lstCopie), expected);
    // Row 0 is the copy with a time part, so within one day it sorts before the plain day copy.
    QVERIFY(window.lstCopie->item(0)->text().startsWith(QStringLiteral("01/12/2026 ore 18:00:00")));
    // A customer file of 2 cards plus 7 bytes shows as " 2+ ": the whole cards, then a plus sign
    // for the incomplete part.
    QVERIFY(window.lstCopie->item(1)->text().contains(QStringLiteral(" 2+ ")));
    QVERIFY(window.lstCopie->item(2)->text().startsWith(QStringLiteral("30/11/2026 ")));
    // Once copies are listed, the legend appears.
    QVERIFY(!window.lblLegenda->isHidden());
    // The newest is selected, ready for the commands.
    QCOMPARE(window.selectedCopy(), QStringLiteral("2026-12-01_18-00-00"));
    QVERIFY(window.btnRipristina->isEnabled());
    QVERIFY(window.btnCopiaSu->isEnabled());
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(window.minimumSize(), window.maximumSize());

    // Each command button has its own hint. Moving over it shows the hint in panInfo, and moving
    // over the window body clears panInfo again before the next button is tried.
    const struct {
        QWidget *control;
        const char *hint;
    } hints[] = {
        {window.btnCrea, "Crea subito una nuova copia di sicurezza degli archivi."},
        {window.btnRipristina, "Riporta gli archivi com'erano nella copia selezionata."},
        {window.btnCopiaSu, "Copia la copia selezionata in un'altra cartella, ad esempio su una chiavetta USB."},
    };
    for (const auto &h : hints) {
        move(h.control);
        QCOMPARE(window.panInfo->text(), QString::fromUtf8(h.hint));
        move(&window);
        QCOMPARE(window.panInfo->text(), QString());
    }
}

void BackupWindowTest::createNow()
{
    // Live archives of 2 customer cards and 1 register card, with no copies yet.
    writeArchives(2, 1);
    TfrmBackup window;
    // The first copy of the test day takes the plain day name, so the message gives only the date
    // and the new copy becomes the selected one.
    QTest::mouseClick(window.btnCrea, Qt::LeftButton);
    QCOMPARE(m_ui->lastKind(), Interaction::Kind::Information);
    QCOMPARE(m_ui->takeTexts(),
             QStringList{QStringLiteral("La copia di sicurezza del 12/12/2026 \u00E8 stata creata e verificata.")});
    QCOMPARE(window.selectedCopy(), QStringLiteral("2026-12-12"));
    // A second copy on the same day cannot reuse the day name. It gets the time part 09-30-00 and
    // a message that includes the time. Because takeTexts emptied the messages, a count of 1 here
    // means this click produced exactly one message.
    QTest::mouseClick(window.btnCrea, Qt::LeftButton);
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->messages[0].kind, Interaction::Kind::Information);
    QCOMPARE(m_ui->takeTexts(), QStringList{QStringLiteral(
                                    "La copia di sicurezza del 12/12/2026 ore 09:30:00 \u00E8 stata creata e "
                                    "verificata.")});
    QCOMPARE(window.lstCopie->count(), 2);
    QCOMPARE(window.selectedCopy(), QStringLiteral("2026-12-12_09-30-00"));

    // An archive kept by another workstation.
    ArchiveLock other(ArchiveFile::pathFor(Customers), 0);
    QTest::mouseClick(window.btnCrea, Qt::LeftButton);
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->messages[0].kind, Interaction::Kind::Warning);
    QCOMPARE(m_ui->takeTexts(), QStringList{QStringLiteral(
                                    "Attenzione: la copia di sicurezza non \u00E8 stata creata, perch\u00E9 gli "
                                    "archivi sono in uso da un'altra postazione.\r\n\r\n"
                                    "Riprovare tra qualche istante.")});
    QCOMPARE(window.lstCopie->count(), 2);
}

void BackupWindowTest::restore()
{
    // The old copy holds 2 customer cards and a register of 1 card plus 5 bytes. After it is made,
    // the live archives grow to 5 and 4 cards.
    const QByteArray oldCustomers(2 * CustomerRecord::Size, 'k');
    const QByteArray oldRegister(RegisterRecord::Size + 5, 'k');
    QCOMPARE(makeCopy(QDate(2026, 11, 30), oldCustomers, oldRegister), QStringLiteral("2026-11-30"));
    writeArchives(5, 4);
    // The live customer bytes are saved before the restore so they can be compared with the safety
    // copy the restore makes of them.
    const QByteArray customers = m_folder->read(Customers);

    // A card shown in each card window before the restore.
    m_windows->frmClienti->lblPosizione->setText(QStringLiteral("5"));
    m_windows->frmRegistro->lblPosizione->setText(QStringLiteral("4"));

    // What the copy holds against the archives of now, before the question.
    const QString confirmation = QStringLiteral(
        "Ripristinare gli archivi dalla copia del 30/11/2026?\r\n\r\n"
        "Archivio clienti: 2 schede nella copia, 5 schede adesso.\r\n"
        "Registro incassi: 1 scheda intera e una parte incompleta nella copia, 4 schede adesso.\r\n\r\n"
        "Le schede dei clienti e del registro verranno sostituite da quelle della copia; gli archivi attuali "
        "verranno prima salvati in una nuova copia di sicurezza.");
    // The answers are used in order: the first confirmation gets No and changes nothing, and the
    // second gets Yes.
    m_ui->answers = {Interaction::Answer::No, Interaction::Answer::Yes};
    // onModal runs inside the modal call that imgBackupClick makes. It clicks Ripristina twice, so
    // the same confirmation text appears twice, and then it returns Rejected to close the window.
    m_ui->onModal = [](QDialog *dialog) {
        auto *window = qobject_cast<TfrmBackup *>(dialog);
        QTest::mouseClick(window->btnRipristina, Qt::LeftButton); // No
        QTest::mouseClick(window->btnRipristina, Qt::LeftButton); // Yes
        return int(QDialog::Rejected);
    };
    m_windows->frmAvvio->imgBackupClick();

    // The messages are the two confirmations followed by the final Information. There is no
    // Warning, so the safety copy and the restore both succeeded.
    QCOMPARE(m_ui->messages.size(), 3);
    QCOMPARE(m_ui->messages[0].kind, Interaction::Kind::Confirmation);
    QCOMPARE(m_ui->messages[1].kind, Interaction::Kind::Confirmation);
    QCOMPARE(m_ui->messages[2].kind, Interaction::Kind::Information);
    QCOMPARE(m_ui->takeTexts(),
             QStringList({confirmation, confirmation,
                          QStringLiteral("Ripristino completato dalla copia del 30/11/2026.\r\n\r\n"
                                         "L'archivio clienti contiene ora 2 schede e il registro incassi 1 scheda "
                                         "intera e una parte incompleta.\r\n\r\n"
                                         "Gli archivi di prima del ripristino sono conservati nella copia del "
                                         "12/12/2026.")}));
    // The live archives now equal the copy byte for byte. The safety copy, named for the test day,
    // keeps the replaced customer archive at its size of 5 cards.
    QCOMPARE(m_folder->read(Customers), oldCustomers);
    QCOMPARE(m_folder->read(Register), oldRegister);
    QCOMPARE(QFile(QDir(copyPath("2026-12-12")).filePath(Customers)).size(), customers.size());
    // The card windows no longer show cards of the archives replaced.
    QCOMPARE(m_windows->frmClienti->lblPosizione->text(), QString());
    QCOMPARE(m_windows->frmRegistro->lblPosizione->text(), QString());
}

void BackupWindowTest::restoreRefused_data()
{
    // The `copy` column picks how the archives or the copy are spoiled. `asked` says whether the
    // confirmation comes before the refusal, and `text` is the exact Warning expected last.
    QTest::addColumn<QString>("copy");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("text");
    QTest::newRow("another workstation writing")
        << "locked" << true
        << QStringLiteral("Attenzione: il ripristino non \u00E8 possibile mentre un'altra postazione sta scrivendo "
                          "negli archivi.\r\n\r\nRiprovare tra qualche istante.");
    // A damaged copy is refused before the question, naming the file.
    QTest::newRow("copy that is not a file")
        << "folder" << false
        << QStringLiteral("Attenzione: la copia del 30/11/2026 non pu\u00F2 essere ripristinata, perch\u00E9 il file "
                          "Operazioni.qrv della copia non \u00E8 un file ordinario.\r\n\r\n"
                          "Gli archivi sono rimasti com'erano.");
    QTest::newRow("copy changed since it was made")
        << "damaged" << false
        << QStringLiteral("Attenzione: la copia del 30/11/2026 non pu\u00F2 essere ripristinata, perch\u00E9 il file "
                          "Contatti.qrv della copia \u00E8 danneggiato: il suo contenuto non \u00E8 pi\u00F9 quello "
                          "registrato quando la copia \u00E8 stata creata.\r\n\r\n"
                          "Gli archivi sono rimasti com'erano.");
}

void BackupWindowTest::restoreRefused()
{
    QFETCH(QString, copy);
    QFETCH(bool, asked);
    QFETCH(QString, text);
    // The copy holds one customer card and an empty register.
    const QString made = makeCopy(QDate(2026, 11, 30), QByteArray(CustomerRecord::Size, 'k'), QByteArray());
    // "folder" replaces the copy's register file with a directory of the same name. "damaged"
    // rewrites the copy's customer file at the same size with different bytes, so only the content
    // check recorded when the copy was made can catch it.
    if (copy == QLatin1String("folder")) {
        QVERIFY(QFile::remove(QDir(copyPath(made)).filePath(Register)));
        QVERIFY(QDir(copyPath(made)).mkdir(Register));
    } else if (copy == QLatin1String("damaged")) {
        writeFile(QDir(copyPath(made)).filePath(Customers), QByteArray(CustomerRecord::Size, 'K'));
    }
    writeArchives(5, 4);
    const QByteArray customers = m_folder->read(Customers);
    const QByteArray registerCards = m_folder->read(Register);
    std::unique_ptr<ArchiveLock> other;
    // "locked" holds a lock on the register archive for the rest of the test. The damaged copies
    // are refused before any question, but the lock is only met after the confirmation, which
    // gives two messages.
    if (copy == QLatin1String("locked"))
        other = std::make_unique<ArchiveLock>(ArchiveFile::pathFor(Register), 0);

    TfrmBackup window;
    // Counts archivesRestored emissions. Every refused restore must leave the count at 0 and the
    // live archives unchanged byte for byte.
    QSignalSpy restored(&window, &TfrmBackup::archivesRestored);
    QTest::mouseClick(window.btnRipristina, Qt::LeftButton);
    QCOMPARE(m_ui->messages.size(), asked ? 2 : 1);
    QCOMPARE(m_ui->messages.last().kind, Interaction::Kind::Warning);
    QCOMPARE(m_ui->messages.last().text, text);
    QCOMPARE(restored.count(), 0);
    QCOMPARE(m_folder->read(Customers), customers);
    QCOMPARE(m_folder->read(Register), registerCards);
}

void BackupWindowTest::restoreOfACopyWithoutChecksums()
{
    // Made by an earlier version: whole cards, no checksums.
    writeFile(QDir(copyPath("2026-11-30")).filePath(Customers), QByteArray(3 * CustomerRecord::Size, 'k'));
    writeArchives(1, 2);
    const QByteArray customers = m_folder->read(Customers);
    // Answering No must leave the archives untouched and add no safety copy, so the copies folder
    // still holds only the old copy.
    m_ui->answers = {Interaction::Answer::No};
    TfrmBackup window;
    QTest::mouseClick(window.btnRipristina, Qt::LeftButton);
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->messages[0].kind, Interaction::Kind::Confirmation);
    QCOMPARE(m_ui->messages[0].text,
             QStringLiteral("Ripristinare gli archivi dalla copia del 30/11/2026?\r\n\r\n"
                            "Archivio clienti: 3 schede nella copia, 1 scheda adesso.\r\n"
                            "Registro incassi: 0 schede nella copia, 2 schede adesso.\r\n\r\n"
                            "Questa copia \u00E8 stata creata da una versione precedente del programma, senza le "
                            "impronte di controllo dei file: le dimensioni dei file sono giuste, ma non \u00E8 "
                            "possibile verificare che il loro contenuto sia integro.\r\n\r\n"
                            "Le schede dei clienti e del registro verranno sostituite da quelle della copia; gli "
                            "archivi attuali verranno prima salvati in una nuova copia di sicurezza."));
    QCOMPARE(m_folder->read(Customers), customers);
    QCOMPARE(entries(Backups::folder()), QStringList{"2026-11-30"});
}

// A restore ended by a kill: the next start completes or undoes it before
// the login, and says so.
void BackupWindowTest::startFinishesACutShortRestore_data()
{
    // killAt and damageAt are handed unchanged to the helper process. copySide says whether the
    // archives must end up as the copy's contents, and busy holds a lock on the archives while the
    // program starts.
    QTest::addColumn<int>("killAt");
    QTest::addColumn<int>("damageAt");
    QTest::addColumn<bool>("copySide");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("text");
    QTest::newRow("completed") << 3 << -1 << true << false
                               << QStringLiteral("Il ripristino degli archivi dalla copia del 30/11/2026 era stato "
                                                 "interrotto: \u00E8 stato completato adesso.\r\n\r\nGli archivi di "
                                                 "prima del ripristino sono conservati nella copia del %1.");
    // This row ends as the archives were before the restore, so the message has no placeholder and
    // text.arg is not applied to it.
    QTest::newRow("undone") << 8 << 4 << false << false
                            << QStringLiteral("Attenzione: il ripristino degli archivi dalla copia del 30/11/2026 era "
                                              "stato interrotto e non \u00E8 stato possibile completarlo: gli archivi "
                                              "sono stati riportati com'erano prima del ripristino.");
    // Another workstation holds the archives all along: left as they are,
    // but never without a word.
    QTest::newRow("another workstation busy")
        << 2 << -1 << false << true
        << QStringLiteral("Attenzione: un ripristino degli archivi era stato interrotto, ma un'altra postazione sta "
                          "usando gli archivi e non \u00E8 stato possibile completarlo.\r\n\r\nChiudere il "
                          "programma e avviarlo di nuovo tra qualche istante.");
}

void BackupWindowTest::startFinishesACutShortRestore()
{
    QFETCH(int, killAt);
    QFETCH(int, damageAt);
    QFETCH(bool, copySide);
    QFETCH(bool, busy);
    QFETCH(QString, text);
    // The copy holds 2 customer cards and 3 register cards, and the live archives are then set to
    // 5 and 4, so each outcome can be told apart by the file contents.
    const QByteArray copyCustomers(2 * CustomerRecord::Size, 'k');
    const QByteArray copyRegister(3 * RegisterRecord::Size, 'k');
    const QString made = makeCopy(QDate(2026, 11, 30), copyCustomers, copyRegister);
    writeArchives(5, 4);
    const QByteArray customers = m_folder->read(Customers);
    const QByteArray registerCards = m_folder->read(Register);

    // BACKUP_HELPER is a separate program run on the same folder. It restores `made` and is ended
    // partway through. It gets up to 60 seconds, and it must crash rather than exit, which proves
    // the restore really was cut short.
    QProcess other;
    other.start(QStringLiteral(BACKUP_HELPER), {m_folder->path(), QStringLiteral("restore"), made,
                                                QString::number(killAt), QString::number(damageAt)});
    QVERIFY(other.waitForFinished(60000));
    QCOMPARE(other.exitStatus(), QProcess::CrashExit);

    std::unique_ptr<ArchiveLock> elsewhere;
    // The lock is held only while start() runs and is released right after, so the recovery at
    // start meets the other workstation. The archives are left as they were, and the Warning is
    // still shown.
    if (busy)
        elsewhere = std::make_unique<ArchiveLock>(ArchiveFile::pathFor(Customers), 0);
    m_windows->start();
    elsewhere.reset();
    // Exactly one message appears before the login: Information when the restore was completed, a
    // Warning when it was undone or left as it was.
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->messages[0].kind, copySide ? Interaction::Kind::Information : Interaction::Kind::Warning);
    // The copy of before was named by the other copy's own clock.
    QString safetyCopy;
    // The safety copy is whichever listed copy is not `made`. Its description fills %1, because
    // the helper's clock, not the test's clock, chose its name. If several copies differ from
    // `made`, the last one listed wins.
    for (const Backups::Copy &copy : Backups::list()) {
        if (copy.name != made)
            safetyCopy = CopyName::describe(copy.name);
    }
    QCOMPARE(m_ui->messages[0].text, copySide ? text.arg(safetyCopy) : text);
    // The archives hold the copy's bytes only when the restore was completed. Otherwise they must
    // be exactly the bytes written before the helper ran.
    QCOMPARE(m_folder->read(Customers), copySide ? copyCustomers : customers);
    QCOMPARE(m_folder->read(Register), copySide ? copyRegister : registerCards);
    // The password window is visible, so the recovery runs before the login and does not stop it.
    QVERIFY(m_windows->frmPassword->isVisible());
}

void BackupWindowTest::copyOnto()
{
    writeArchives(1, 1);
    // One copy, named for the test day, exists before the window opens and becomes its selection.
    QVERIFY(Backups::createNow());
    TfrmBackup window;
    QTemporaryDir stick;

    // Cancelled: nothing.
    QTest::mouseClick(window.btnCopiaSu, Qt::LeftButton);
    QCOMPARE(m_ui->folderDialogTitles,
             QStringList{QStringLiteral("Scegli la cartella in cui copiare la copia del 12/12/2026")});
    QCOMPARE(m_ui->messages.size(), 0);

    // The next two folder choices are used one per click: the temporary folder first, then a path
    // under the program folder that the write must reject.
    m_ui->folderNames = {stick.path(), m_folder->file(QStringLiteral("unins000.dll/x"))};
    QTest::mouseClick(window.btnCopiaSu, Qt::LeftButton);
    QCOMPARE(m_ui->lastKind(), Interaction::Kind::Information);
    // The copy is written into a subfolder named after the copy. The message gives that path with
    // native separators.
    QCOMPARE(m_ui->takeTexts(),
             QStringList{QStringLiteral("La copia del 12/12/2026 \u00E8 stata scritta e verificata nella "
                                        "cartella:\r\n\r\n")
                         + QDir::toNativeSeparators(QDir(stick.path()).filePath(QStringLiteral("2026-12-12")))});
    // The written copy holds both archives, the checksums file and the password file, compared in
    // name order.
    QCOMPARE(entries(QDir(stick.path()).filePath(QStringLiteral("2026-12-12"))),
             QStringList({Customers, Checksums::FileName, Register, PasswordFile::FileName}));

    QTest::mouseClick(window.btnCopiaSu, Qt::LeftButton);
    // The second choice is refused with a Warning and nothing is written.
    QCOMPARE(m_ui->lastKind(), Interaction::Kind::Warning);
    QCOMPARE(m_ui->takeTexts(), QStringList{QStringLiteral(
                                    "Attenzione: la copia non \u00E8 stata scritta nella cartella scelta, "
                                    "perch\u00E9 la cartella scelta non esiste o non \u00E8 una cartella.")});
}

QTEST_MAIN(BackupWindowTest)
#include "tst_backupwindow.moc"
