#include "app/ProgramFolder.h"

#include "TestFolder.h"

#include <QtTest>

// Which folder the program keeps its data in, and what it puts there at
// start: a portable folder (the executable's own folder) or an installed
// program (usr/bin/quorvia with usr/share/quorvia beside it, data under
// the user's home), each with or without a folder given at start-up.
class ProgramFolderTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void choosesFolder_data();
    void choosesFolder();
    void keepsChangedPasswordAndRenewsGuide();
    void unusableFolder_data();
    void unusableFolder();

private:
    void install() const;
    QString executableFolder() const { return m_root->file(QStringLiteral("usr/bin")); }

    std::unique_ptr<TestFolder> m_root;
    QByteArray m_home;
};

const QByteArray FirstPassword = "[Accesso]\r\nValore=A154E125347FA8A09CE0B4486655\r\n";
const QByteArray InstalledGuide = "%PDF-1.4 the guide of this version";

void ProgramFolderTest::init()
{
    m_root = std::make_unique<TestFolder>();
    QVERIFY(QDir().mkpath(executableFolder()));
    QVERIFY(QDir().mkpath(m_root->file(QStringLiteral("home/negozio"))));
    m_home = qgetenv("HOME");
    qputenv("HOME", m_root->file(QStringLiteral("home/negozio")).toLocal8Bit());
}

void ProgramFolderTest::cleanup()
{
    qputenv("HOME", m_home);
    m_root.reset();
}

void ProgramFolderTest::install() const
{
    QVERIFY(QDir().mkpath(m_root->file(QStringLiteral("usr/share/quorvia"))));
    m_root->write(QStringLiteral("usr/share/quorvia/unins000.dll"), FirstPassword);
    m_root->write(QStringLiteral("usr/share/quorvia/Guida.pdf"), InstalledGuide);
}

void ProgramFolderTest::choosesFolder_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("given");    // relative to the test's root; empty: none
    QTest::addColumn<QString>("expected"); // relative to the test's root
    QTest::addColumn<bool>("filesCopied");

    QTest::newRow("portable: the executable's folder") << false << "" << "usr/bin" << false;
    QTest::newRow("portable, folder given") << false << "srv/shared" << "srv/shared" << false;
    QTest::newRow("installed: ~/Quorvia, made at first start") << true << "" << "home/negozio/Quorvia" << true;
    QTest::newRow("installed, new folder given") << true << "srv/shared/Negozio" << "srv/shared/Negozio" << true;
}

void ProgramFolderTest::choosesFolder()
{
    QFETCH(bool, installed);
    QFETCH(QString, given);
    QFETCH(QString, expected);
    QFETCH(bool, filesCopied);
    if (installed)
        install();
    if (!installed && !given.isEmpty())
        QVERIFY(QDir().mkpath(m_root->file(given)));

    const QString given_ = given.isEmpty() ? QString() : m_root->file(given);
    QCOMPARE(ProgramFolder::prepare(given_, executableFolder()), QString());
    QCOMPARE(ProgramFolder::path(), m_root->file(expected));
    QCOMPARE(ProgramFolder::filePath(QStringLiteral("Contatti.qrv")), m_root->file(expected + "/Contatti.qrv"));
    if (filesCopied) {
        QCOMPARE(m_root->read(expected + "/unins000.dll"), FirstPassword);
        QCOMPARE(m_root->read(expected + "/Guida.pdf"), InstalledGuide);
    } else {
        QCOMPARE(QDir(m_root->file(expected)).entryList(QDir::Files), QStringList());
    }
}

// A folder in use: the user's password stays, the guide follows the
// installed version.
void ProgramFolderTest::keepsChangedPasswordAndRenewsGuide()
{
    install();
    const QByteArray changedPassword = "[Accesso]\r\nValore=0123456789ABCDEF\r\n";
    QVERIFY(QDir().mkpath(m_root->file(QStringLiteral("home/negozio/Quorvia"))));
    m_root->write(QStringLiteral("home/negozio/Quorvia/unins000.dll"), changedPassword);
    m_root->write(QStringLiteral("home/negozio/Quorvia/Guida.pdf"), "%PDF-1.4 an older guide");
    m_root->write(QStringLiteral("home/negozio/Quorvia/Contatti.qrv"), "cards");

    QCOMPARE(ProgramFolder::prepare(QString(), executableFolder()), QString());
    QCOMPARE(m_root->read(QStringLiteral("home/negozio/Quorvia/unins000.dll")), changedPassword);
    QCOMPARE(m_root->read(QStringLiteral("home/negozio/Quorvia/Guida.pdf")), InstalledGuide);
    QCOMPARE(m_root->read(QStringLiteral("home/negozio/Quorvia/Contatti.qrv")), QByteArray("cards"));
}

void ProgramFolderTest::unusableFolder_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("message"); // %1: the folder

    // The portable program makes no folder: a mistyped path is reported.
    QTest::newRow("portable, missing folder given")
        << false << "srv/missing" << "La cartella del programma %1 non esiste.";
    // A regular file stands where a parent folder should be (root passes
    // any file mode, not this).
    QTest::newRow("installed, folder under a file")
        << true << "blocker/Negozio" << "Impossibile creare la cartella del programma %1.";
}

void ProgramFolderTest::unusableFolder()
{
    QFETCH(bool, installed);
    QFETCH(QString, given);
    QFETCH(QString, message);
    if (installed)
        install();
    m_root->write(QStringLiteral("blocker"), "a file");

    const QString folder = m_root->file(given);
    QCOMPARE(ProgramFolder::prepare(folder, executableFolder()), message.arg(folder));
    QVERIFY(!QFileInfo::exists(folder));
}

QTEST_GUILESS_MAIN(ProgramFolderTest)
#include "tst_programfolder.moc"
