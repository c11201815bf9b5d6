#include "app/ui/Application.h"
#include "start/ui/CambiaPassword.h"
#include "app/Crypt.h"
#include "app/PasswordFile.h"
#include "app/ui/PictureButton.h"
#include "app/ProgramFolder.h"
#include "start/ui/WindowSet.h"
#include "customers/ui/AllegaCartella.h"
#include "customers/ui/Clienti.h"
#include "customers/CustomerRecord.h"
#include "export/ui/ExpClienti.h"
#include "export/ui/ExpRegistro.h"
#include "register/RegisterRecord.h"
#include "register/ui/Registro.h"
#include "lists/ListSearch.h"
#include "summary/MonthlyTakings.h"

#include "FakeInteraction.h"

#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/mount.h>
#include <unistd.h>

// Every command that writes a file, run with the program folder on a small
// disk of its own (a tmpfs) that is full or has a few kilobytes left: each
// gives its own failure message and leaves every file of the folder byte for
// byte as it was, and nothing new behind.
class FullDiskTest : public QObject {
    Q_OBJECT
public:
    // One command of the program that writes into the program folder.
    struct Command {
        const char *name;
        // What it shows, ending with its failure message; "{folder}" stands
        // for the program folder.
        QStringList messages;
        qint64 mostFree;       // the most space left at which it still cannot write
        std::function<void(FullDiskTest &)> run;
        std::function<void(FullDiskTest &)> check;  // afterwards, beyond the files
    };

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void failsAndKeepsEveryFile_data();
    void failsAndKeepsEveryFile();
    void savesWhenAPageIsFree();
    void readersWorkOnAReadOnlyDisk();

private:
    static const QList<Command> &commands();

    void writeProgramFolder();
    // Fills the disk, then frees `free` bytes (whole pages of 4096).
    void fill(qint64 free);
    bool remount(unsigned long flags);
    QMap<QString, QByteArray> snapshot() const;
    QString folderFile(const QString &name) const { return QDir(m_folder).filePath(name); }
    QLineEdit *edit(QWidget *window, const char *name) const;

    QTemporaryDir m_disk;      // where the tmpfs is mounted
    QTemporaryDir m_elsewhere; // files the user picks, on another disk
    bool m_mounted = false;
    QString m_folder;
    std::unique_ptr<FakeInteraction> m_ui;
    std::unique_ptr<WindowSet> m_windows;
};

namespace {

constexpr qint64 kPage = 4096;
constexpr int kCustomers = 5;
const char kDiskSize[] = "size=1m";

const QString kAccessError = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");
const QString kDiskFull = QStringLiteral(
    "Attenzione: il disco che contiene la cartella del programma \u00E8 pieno e la scheda non \u00E8 "
    "stata salvata.\n\r\n\r"
    "Liberare spazio sul disco e riprovare: i dati presenti sullo schermo non sono andati persi.");
const QString kAskExport = QStringLiteral(
    "L'esportazione dei dati in Excel pu\u00F2 richiedere diversi minuti a seconda del numero di "
    "schede presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?");
const QString kExportFailed = QStringLiteral(
    "Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
    "Accertarsi che il file di Excel non sia gi\u00E0 aperto.");
const QString kPdfFailed = QStringLiteral(
    "Impossibile scrivere il file \"{folder}/Contatto.pdf\": il file potrebbe essere aperto in un altro programma.");
const QString kNotAttached = QStringLiteral(
    "Attenzione: il sistema non permette di allegare il file.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");
const QString kOverwrite = QStringLiteral(
    "Attenzione: nella cartella dei documenti allegati \u00E8 presente un file con lo stesso nome.\r\n\r\n"
    "Il file \"relazione.pdf\" gi\u00E0 presente non \u00E8 allegato a nessuna scheda in archivio.\r\n\r\n"
    "Si vuole sovrascrivere il file esistente?\r\n\r\n"
    "S\u00EC: il nuovo file sostituisce quello esistente, anche nelle schede indicate.\r\n"
    "No: la scheda usa il file gi\u00E0 presente; il nuovo file non viene copiato.\r\n"
    "Mantieni entrambi: il nuovo file viene allegato con il nome \"relazione (2).pdf\".");
const QString kChangeFailure = QStringLiteral(
    "Attenzione: si \u00E8 verificato un errore durante la procedura di modifica della password. "
    "Si consiglia di reinstallare il software.");

QByteArray filled(const QByteArray &text, int size)
{
    QByteArray bytes;
    while (bytes.size() < size)
        bytes += text;
    return bytes.left(size);
}

} // namespace

const QList<FullDiskTest::Command> &FullDiskTest::commands()
{
    static const QList<Command> table = {
        {"save of a customer card", {kDiskFull}, 0,
         [](FullDiskTest &t) {
             TfrmClienti *card = t.m_windows->frmClienti;
             card->show();
             t.edit(card, "txtCliente")->setText(QStringLiteral("Nuovo Cliente"));
             card->cmdSalvaClick();
         },
         [](FullDiskTest &t) {
             QCOMPARE(t.m_windows->frmClienti->findChild<QLabel *>(QStringLiteral("lblPosizione"))->text(),
                      QString());
         }},
        // The card replaced goes to the rollback journal first: that needs a page.
        {"change of a customer card", {kDiskFull}, 0,
         [](FullDiskTest &t) {
             TfrmClienti *card = t.m_windows->frmClienti;
             card->show();
             card->cmdPrimoClick();
             t.edit(card, "txtNote")->setText(QStringLiteral("cambiata"));
             card->cmdSalvaClick();
         },
         [](FullDiskTest &t) {
             QCOMPARE(t.m_windows->frmClienti->findChild<QLabel *>(QStringLiteral("lblPosizione"))->text(),
                      QStringLiteral("1"));
         }},
        {"save of a register card", {kDiskFull}, 0,
         [](FullDiskTest &t) {
             TfrmRegistro *card = t.m_windows->frmRegistro;
             card->show();
             t.edit(card, "txtCliente")->setText(QStringLiteral("Nuovo Cliente"));
             t.edit(card, "txtCodFisc")->setText(QStringLiteral("RSSMRA80A01H501U"));
             t.edit(card, "txtCodice")->setText(QStringLiteral("SRV-01"));
             t.edit(card, "txtServizi")->setText(QStringLiteral("Taglio"));
             card->cmdSalvaClick();
         },
         [](FullDiskTest &t) {
             QCOMPARE(t.m_windows->frmRegistro->findChild<QLabel *>(QStringLiteral("lblPosizione"))->text(),
                      QString());
         }},
        {"customer export", {kAskExport, kExportFailed}, kPage,
         [](FullDiskTest &t) {
             TfrmExpClienti window(t.m_windows->frmClienti);
             window.show();
             window.cmdEsportaClick();
         },
         nullptr},
        {"register export", {kAskExport, kExportFailed}, kPage,
         [](FullDiskTest &t) {
             TfrmExpRegistro window(t.m_windows->frmRegistro);
             window.show();
             window.cmdEsportaClick();
         },
         nullptr},
        {"attachment overwrite", {kOverwrite, kNotAttached}, kPage,
         [](FullDiskTest &t) {
             TfrmAllegaCartella window(t.m_windows->frmClienti);
             window.fill(QStringLiteral("clienti"), {QStringLiteral("vecchio.pdf")});
             window.show();
             t.m_ui->fileNames = {QDir(t.m_elsewhere.path()).filePath(QStringLiteral("relazione.pdf"))};
             t.m_ui->choices = {0}; // S\u00EC: replace it
             window.btnSfoglia01Click();
             // The slot keeps its name: the card never names a file the copy left out.
             QCOMPARE(window.txtFile[0]->text(), QStringLiteral("vecchio.pdf"));
         },
         nullptr},
        {"attachment kept beside the other", {kOverwrite, kNotAttached}, kPage,
         [](FullDiskTest &t) {
             TfrmAllegaCartella window(t.m_windows->frmClienti);
             window.fill(QStringLiteral("clienti"), {QStringLiteral("vecchio.pdf")});
             window.show();
             t.m_ui->fileNames = {QDir(t.m_elsewhere.path()).filePath(QStringLiteral("relazione.pdf"))};
             t.m_ui->choices = {2}; // Mantieni entrambi
             window.btnSfoglia01Click();
             QCOMPARE(window.txtFile[0]->text(), QStringLiteral("vecchio.pdf"));
         },
         nullptr},
        {"customer card PDF", {kPdfFailed}, kPage,
         [](FullDiskTest &t) {
             TfrmClienti *card = t.m_windows->frmClienti;
             card->show();
             t.edit(card, "txtCliente")->setText(QStringLiteral("Rossi Mario"));
             // Clicked: the failure reaches the application's handler.
             QTest::mouseClick(card->findChild<PictureButton *>(QStringLiteral("cmdPDF")), Qt::LeftButton);
             QVERIFY(t.m_ui->openedUrls.isEmpty());
         },
         nullptr},
        {"password change", {kChangeFailure}, kPage,
         [](FullDiskTest &t) {
             TfrmCambiaPassword *change = t.m_windows->frmCambiaPassword;
             change->show();
             change->txtPasswordOld->setText(QStringLiteral("benvenutonuovo"));
             change->txtPasswordNew->setText(QStringLiteral("nuova"));
             change->txtConferma->setText(QStringLiteral("nuova"));
             change->cmdOKClick();
             QVERIFY(change->isVisible());
         },
         nullptr},
    };
    return table;
}

void FullDiskTest::initTestCase()
{
    QVERIFY(m_disk.isValid());
    QVERIFY(m_elsewhere.isValid());
    // Tests run as root, who may mount a small disk; without one the test
    // cannot show anything, so it fails rather than pass unseen.
    if (::mount("tmpfs", QFile::encodeName(m_disk.path()).constData(), "tmpfs", 0, kDiskSize) != 0) {
        QFAIL(qPrintable(QStringLiteral("a tmpfs cannot be mounted on %1 (%2); this test needs root")
                             .arg(m_disk.path(), QString::fromLocal8Bit(std::strerror(errno)))));
    }
    m_mounted = true;
    QFile source(QDir(m_elsewhere.path()).filePath(QStringLiteral("relazione.pdf")));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write(filled("nuova relazione ", 10000));
}

void FullDiskTest::cleanupTestCase()
{
    m_windows.reset();
    if (m_mounted)
        ::umount2(QFile::encodeName(m_disk.path()).constData(), MNT_DETACH);
}

void FullDiskTest::init()
{
    QVERIFY(m_mounted);
    m_folder = QDir(m_disk.path()).filePath(QStringLiteral("programma"));
    QDir(m_folder).removeRecursively();
    QFile::remove(QDir(m_disk.path()).filePath(QStringLiteral("riempitivo")));
    QVERIFY(QDir().mkpath(m_folder));
    ProgramFolder::set(m_folder);
    writeProgramFolder();
    m_ui = std::make_unique<FakeInteraction>();
    m_windows = std::make_unique<WindowSet>();
}

void FullDiskTest::cleanup()
{
    m_windows.reset();
    m_ui.reset();
    QFile::remove(QDir(m_disk.path()).filePath(QStringLiteral("riempitivo")));
}

QLineEdit *FullDiskTest::edit(QWidget *window, const char *name) const
{
    return window->findChild<QLineEdit *>(QLatin1String(name));
}

// A small program folder. Every file a command writes is larger than the
// space left, so that none can be written whole; the exports, the attachment
// and the password file are smaller than the write buffer of a file (16 KB),
// so that the disk's refusal shows only when the last bytes are flushed. A
// new card needs a page more than its archive has.
void FullDiskTest::writeProgramFolder()
{
    auto write = [this](const QString &name, const QByteArray &bytes) {
        QFile f(folderFile(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    };
    QByteArray customers;
    QByteArray operations;
    for (int i = 1; i <= 6; ++i) {
        QStringList card(CustomerRecord::FieldCount);
        card[CustomerRecord::Cliente] = QStringLiteral("Cliente %1").arg(i);
        card[CustomerRecord::Note] = QString(240, QLatin1Char('n'));
        card[CustomerRecord::Ricontatta] = QStringLiteral("No");
        if (i <= kCustomers)
            customers += CustomerRecord::layout().encode(card);
        QStringList operation(RegisterRecord::FieldCount);
        operation[RegisterRecord::Cliente] = QStringLiteral("Cliente %1").arg(i);
        operation[RegisterRecord::Data] = QStringLiteral("01/03/2024");
        operation[RegisterRecord::Dettagli] = QString(240, QLatin1Char('d'));
        operation[RegisterRecord::Dovuto] = QStringLiteral("%1,00").arg(i);
        operations += RegisterRecord::layout().encode(operation);
    }
    // An incomplete record at the end, which a new card would write over.
    write(CustomerRecord::FileName, customers + QByteArray(100, '\x07'));
    write(RegisterRecord::FileName, operations);
    write(QStringLiteral("Clienti.xls"), filled("vecchia esportazione dei clienti ", 20000));
    write(QStringLiteral("Registro_Operazioni.xls"), filled("vecchia esportazione del registro ", 20000));
    write(PasswordFile::FileName, QByteArray("; riga lasciata dall'installazione\r\n").repeated(400)
                                      + "[Accesso]\r\nValore="
                                      + Crypt::scramble(QStringLiteral("BENVENUTONUOVO")).toLatin1() + "\r\n");
    write(QStringLiteral("Contatto.pdf"), filled("vecchio PDF della scheda ", 9000));
    QVERIFY(QDir(m_folder).mkpath(QStringLiteral("Documenti_Allegati")));
    write(QStringLiteral("Documenti_Allegati/relazione.pdf"), filled("vecchia relazione ", 10000));
}

void FullDiskTest::fill(qint64 free)
{
    const QByteArray path = QFile::encodeName(QDir(m_disk.path()).filePath(QStringLiteral("riempitivo")));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QVERIFY(fd >= 0);
    const QByteArray page(kPage, 'x');
    qint64 size = 0;
    int error = 0;
    for (;;) {
        const ssize_t written = ::write(fd, page.constData(), page.size());
        if (written < 0) {
            error = errno;
            break;
        }
        size += written;
    }
    QCOMPARE(error, ENOSPC);
    QCOMPARE(size % kPage, 0);
    QVERIFY(size >= free);
    QCOMPARE(::ftruncate(fd, size - free), 0);
    ::close(fd);
}

QMap<QString, QByteArray> FullDiskTest::snapshot() const
{
    QMap<QString, QByteArray> files;
    QDirIterator it(m_folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        const QString name = QDir(m_folder).relativeFilePath(path);
        files.insert(name, it.fileInfo().isDir() || !f.open(QIODevice::ReadOnly) ? QByteArray("(folder)")
                                                                                 : f.readAll());
    }
    return files;
}

void FullDiskTest::failsAndKeepsEveryFile_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<qint64>("free");
    // A new card needs less than a page, so only a full disk refuses it
    // (savesWhenAPageIsFree shows it stored with a page left).
    for (int i = 0; i < commands().size(); ++i) {
        QTest::addRow("%s, disk full", commands().at(i).name) << i << qint64(0);
        if (commands().at(i).mostFree >= kPage)
            QTest::addRow("%s, 4 KB free", commands().at(i).name) << i << kPage;
    }
}

void FullDiskTest::failsAndKeepsEveryFile()
{
    QFETCH(int, command);
    QFETCH(qint64, free);
    const Command &c = commands().at(command);
    const QMap<QString, QByteArray> before = snapshot();
    QVERIFY(before.contains(CustomerRecord::FileName));
    fill(free);

    c.run(*this);
    if (QTest::currentTestFailed())
        return;
    QStringList messages = c.messages;
    messages.replaceInStrings(QStringLiteral("{folder}"), QDir::toNativeSeparators(m_folder));
    QCOMPARE(m_ui->takeTexts(), messages);
    if (c.check)
        c.check(*this);

    const QMap<QString, QByteArray> after = snapshot();
    QCOMPARE(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key() + QStringLiteral(" changed")));
}

// The same disk with a page left takes a new card: the failures above come
// from the space, not from the folder.
void FullDiskTest::savesWhenAPageIsFree()
{
    const QByteArray before = snapshot().value(CustomerRecord::FileName);
    fill(kPage);
    commands().at(0).run(*this);
    QCOMPARE(m_ui->takeTexts(), QStringList{QStringLiteral("La scheda corrente \u00E8 stata inserita in archivio.")});
    QFile file(folderFile(CustomerRecord::FileName));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray after = file.readAll();
    QCOMPARE(after.size(), (kCustomers + 1) * CustomerRecord::Size);
    QCOMPARE(after.left(kCustomers * CustomerRecord::Size), before.left(kCustomers * CustomerRecord::Size));
    QCOMPARE(after.mid(kCustomers * CustomerRecord::Size + 1, 13), QByteArray("Nuovo Cliente"));
}

// On a read-only disk (a locked USB stick, a read-only share) whatever only
// reads works: the cards, searches and lists, the statement's chart. Only
// a Save asks for writing, and says it cannot.
void FullDiskTest::readersWorkOnAReadOnlyDisk()
{
    const QMap<QString, QByteArray> before = snapshot();
    QVERIFY(remount(MS_RDONLY));
    const auto writable = qScopeGuard([this] { remount(0); });

    TfrmClienti *customers = m_windows->frmClienti;
    customers->show();
    customers->cmdUltimoClick();
    TfrmRegistro *operations = m_windows->frmRegistro;
    operations->show();
    operations->cmdPrimoClick();
    QCOMPARE(m_ui->takeTexts(), QStringList());
    QCOMPARE(edit(customers, "txtCliente")->text(), QStringLiteral("Cliente %1").arg(kCustomers));
    QCOMPARE(edit(operations, "txtCliente")->text(), QStringLiteral("Cliente 1"));

    std::vector<ListEntry> found;
    ListSearch::scan(CustomerRecord::FileName, CustomerRecord::layout(),
                     [](const QByteArray &) { return true; },
                     [](const QByteArray &) { return QString(); }, found);
    QCOMPARE(int(found.size()), kCustomers);
    const MonthlyTakings::Result chart = MonthlyTakings::fromRegister(
        {QString(), QString(), QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024")});
    QVERIFY(chart.total == 2100); // 1 + 2 + ... + 6 euros

    edit(customers, "txtNote")->setText(QStringLiteral("cambiata"));
    customers->cmdSalvaClick();
    QCOMPARE(m_ui->takeTexts(), QStringList{kAccessError});
    QCOMPARE(snapshot(), before);
}

bool FullDiskTest::remount(unsigned long flags)
{
    return ::mount("tmpfs", QFile::encodeName(m_disk.path()).constData(), "tmpfs", MS_REMOUNT | flags,
                   kDiskSize) == 0;
}

// The application object of the program, so that failures a command does
// not guard reach its handler.
int main(int argc, char **argv)
{
    Application app(argc, argv);
    FullDiskTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_fulldisk.moc"
