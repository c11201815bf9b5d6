// A disk that takes the bytes but cannot keep them: its sync fails (EIO),
// through the failing disk of helpers/faults.cpp that this test runs on.
// A Save then shows its error and nothing is reported saved, in the window
// or on the disk; an export keeps the old file.

#include "app/ui/PictureButton.h"
#include "customers/ArchiveFile.h"
#include "customers/CardStore.h"
#include "customers/CustomerRecord.h"
#include "customers/ui/Clienti.h"
#include "export/ui/ExpClienti.h"
#include "register/RegisterRecord.h"
#include "register/ui/Registro.h"
#include "start/ui/WindowSet.h"

#include "FakeInteraction.h"
#include "TestFolder.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace {
// Compared word for word with what the fake interaction collects, so any change to the window's
// wording must be matched here.
const QString kWriteFailed = QStringLiteral(
    "Attenzione: il disco non ha registrato la scheda, che non \u00E8 stata salvata.\n\r\n\r"
    "Controllare il disco (o la rete) che contiene la cartella del programma e riprovare: "
    "i dati presenti sullo schermo non sono andati persi.");
const QString kInserted = QStringLiteral("La scheda corrente \u00E8 stata inserita in archivio.");
const QString kUpdated = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
const QString kAskExport = QStringLiteral(
    "L'esportazione dei dati in Excel pu\u00F2 richiedere diversi minuti a seconda del numero di "
    "schede presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?");
const QString kExportFailed = QStringLiteral(
    "Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
    "Accertarsi che il file di Excel non sia gi\u00E0 aperto.");
// The failing disk reads this variable. Its value names the file whose sync fails; the export test
// gives two wildcard patterns joined by ':'.
const char kFailSync[] = "QUORVIA_FAIL_SYNC";

using Kind = Interaction::Kind;
} // namespace

// Each test row gets a fresh folder, fake interaction and window set from init, and cleanup drops
// them in reverse order.
class SyncFailureTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveReportsAFailedSync_data();
    void saveReportsAFailedSync();
    void exportKeepsTheOldFile();

private:
    QLineEdit *edit(QWidget *card, const char *name) const;
    void click(QWidget *card, const char *name) const;
    void fillCard(QWidget *card, const QString &name) const;
    QString position(QWidget *card) const;

    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<FakeInteraction> m_ui;
    std::unique_ptr<WindowSet> m_windows;
};

void SyncFailureTest::initTestCase()
{
    // Without the failing disk under it the test would show nothing.
    QVERIFY2(qEnvironmentVariable("LD_PRELOAD").contains(QStringLiteral("quorvia_faults")),
             "run through ctest: the failing disk is preloaded there");
}

void SyncFailureTest::init()
{
    // Cleared first so that a value left by an earlier failed row cannot make this row's first
    // saves fail.
    qunsetenv(kFailSync);
    m_folder = std::make_unique<TestFolder>();
    m_ui = std::make_unique<FakeInteraction>();
    m_windows = std::make_unique<WindowSet>();
}

void SyncFailureTest::cleanup()
{
    qunsetenv(kFailSync);
    m_windows.reset();
    m_ui.reset();
    m_folder.reset();
}

// Returns the editable line of a combo box, or the line edit itself; null if the named child is
// neither.
QLineEdit *SyncFailureTest::edit(QWidget *card, const char *name) const
{
    QWidget *w = card->findChild<QWidget *>(QLatin1String(name));
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->lineEdit();
    return qobject_cast<QLineEdit *>(w);
}

void SyncFailureTest::click(QWidget *card, const char *name) const
{
    auto *button = card->findChild<PictureButton *>(QLatin1String(name));
    // The button's name is the failure message.
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

void SyncFailureTest::fillCard(QWidget *card, const QString &name) const
{
    edit(card, "txtCliente")->setText(name);
    // The register card also gets a fixed tax code, code and service; a customer card gets only
    // the name.
    if (card == m_windows->frmRegistro) {
        edit(card, "txtCodFisc")->setText(QStringLiteral("RSSMRA80A01H501U"));
        edit(card, "txtCodice")->setText(QStringLiteral("P01"));
        edit(card, "txtServizi")->setText(QStringLiteral("Taglio"));
    }
}

QString SyncFailureTest::position(QWidget *card) const
{
    return card->findChild<QLabel *>(QStringLiteral("lblPosizione"))->text();
}

// Three rows per window, six in all: a new card and a changed card with the archive's sync
// failing, and a changed card with the journal's sync failing.
void SyncFailureTest::saveReportsAFailedSync_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("change");     // the stored card 1 changed, or a new card
    QTest::addColumn<QString>("failing"); // the file whose sync fails
    for (const char *window : {"clienti", "registro"}) {
        const QString archive = QLatin1String(window) == QLatin1String("clienti") ? CustomerRecord::FileName
                                                                                : RegisterRecord::FileName;
        QTest::addRow("%s, new card", window) << QString::fromLatin1(window) << false << archive;
        QTest::addRow("%s, change", window) << QString::fromLatin1(window) << true << archive;
        QTest::addRow("%s, change, journal", window) << QString::fromLatin1(window) << true
                                                     << archive + QStringLiteral("-journal");
    }
}

void SyncFailureTest::saveReportsAFailedSync()
{
    QFETCH(QString, window);
    QFETCH(bool, change);
    QFETCH(QString, failing);
    // The casts give both arms of the conditional one common type.
    QWidget *card = window == QLatin1String("clienti") ? static_cast<QWidget *>(m_windows->frmClienti)
                                                       : static_cast<QWidget *>(m_windows->frmRegistro);
    const QString archive = window == QLatin1String("clienti") ? CustomerRecord::FileName : RegisterRecord::FileName;
    card->show();
    // Two cards are stored first, so card 1 exists to change and the archive holds two records of
    // a known size; each Save reports kInserted.
    for (const char *name : {"Primo", "Secondo"}) {
        click(card, "cmdNuovo");
        fillCard(card, QLatin1String(name));
        click(card, "cmdSalva");
    }
    QCOMPARE(m_ui->takeTexts(), (QStringList{kInserted, kInserted}));
    if (change) {
        click(card, "cmdPrimo");
        fillCard(card, QStringLiteral("Primo cambiato"));
    } else {
        click(card, "cmdNuovo");
        fillCard(card, QStringLiteral("Terzo"));
    }
    // The position shown and the archive's bytes are taken before the failing Save, so both can be
    // compared after it.
    const QString shown = position(card);
    const QByteArray before = m_folder->read(archive);

    qputenv(kFailSync, failing.toLatin1());
    click(card, "cmdSalva");
    // Exactly one message, of the Error kind, and no success message after it.
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->messages.at(0).kind, Kind::Error);
    QCOMPARE(m_ui->takeTexts(), QStringList{kWriteFailed});
    QCOMPARE(position(card), shown);
    // On the disk too, nothing claims the card: the archive as it was.
    QCOMPARE(m_folder->read(archive), before);

    // The disk mended, the same Save goes through.
    qunsetenv(kFailSync);
    click(card, "cmdSalva");
    QCOMPARE(m_ui->takeTexts(), QStringList{change ? kUpdated : kInserted});
    // A change rewrites its record in place, so the size stays the same. A new card adds one
    // record, taken as half of the two-record archive: with 2 records of 200 bytes, 400 becomes
    // 600.
    QCOMPARE(m_folder->read(archive).size(), before.size() + (change ? 0 : before.size() / 2));
    // A completed Save leaves no journal file beside the archive.
    QVERIFY(!QFileInfo::exists(ArchiveFile::journalPathFor(m_folder->file(archive))));
}

void SyncFailureTest::exportKeepsTheOldFile()
{
    // The old export must survive the failed export byte for byte.
    m_folder->write(QStringLiteral("Clienti.xls"), "vecchia esportazione");
    QStringList values(CustomerRecord::FieldCount);
    values[CustomerRecord::Cliente] = QStringLiteral("Rossi Mario");
    // One customer is stored at position 0 directly, so the export has data to write.
    CardStore::save(CustomerRecord::FileName, CustomerRecord::layout(), values, 0);

    // The new file is written under a temporary name: "Clienti.xls.XXXXXX",
    // or "#<number>" where the system writes it unnamed until it is done.
    qputenv(kFailSync, "Clienti.xls*:#*");
    // cmdEsportaClick is called directly. The fake interaction answers the confirmation question,
    // the export then runs, and it reports kExportFailed.
    TfrmExpClienti window(m_windows->frmClienti);
    window.show();
    window.cmdEsportaClick();
    QCOMPARE(m_ui->takeTexts(), (QStringList{kAskExport, kExportFailed}));
    QCOMPARE(m_folder->read(QStringLiteral("Clienti.xls")), QByteArray("vecchia esportazione"));
    // Only the old export and the customer archive remain, so no temporary file was left behind.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files).size(), 2);
}

QTEST_MAIN(SyncFailureTest)
#include "tst_syncfailure.moc"
