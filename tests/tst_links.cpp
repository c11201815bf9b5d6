// Symbolic links planted in the program folder (on a shared folder, by the
// user of another desk): no command writes through one, whether it points
// at a file elsewhere or at nothing. Each says which file is a link, and the
// link's target stays as it was (or is never created).

#include "app/AtomicFile.h"
#include "app/Crypt.h"
#include "app/PasswordFile.h"
#include "app/ProgramFolder.h"
#include "app/ui/Application.h"
#include "app/ui/PictureButton.h"
#include "customers/CardStore.h"
#include "customers/CustomerRecord.h"
#include "customers/ui/AllegaCartella.h"
#include "customers/ui/Clienti.h"
#include "export/ui/ExpClienti.h"
#include "export/ui/ExpRegistro.h"
#include "register/RegisterRecord.h"
#include "register/ui/Registro.h"
#include "start/ui/CambiaPassword.h"
#include "start/ui/WindowSet.h"
#include "summary/MonthlyTakings.h"
#include "summary/ui/Grafico.h"

#include "FakeInteraction.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

const QString kAskExport = QStringLiteral(
    "L'esportazione dei dati in Excel pu\u00F2 richiedere diversi minuti a seconda del numero di "
    "schede presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?");

// The refusal, written out apart from the code that says it.
QString refusal(const QString &path)
{
    return QStringLiteral("Attenzione: il file \"%1\" \u00E8 un collegamento a un altro percorso e il programma "
                          "non scrive attraverso i collegamenti.\n\r\n\r"
                          "Eliminare il collegamento dalla cartella del programma e riprovare.")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace

class LinksTest : public QObject {
    Q_OBJECT
public:
    // One command that writes a file of the program folder.
    struct Command {
        const char *name;
        QString file;            // the file it writes, planted as a link
        QStringList before;      // what it shows before its refusal
        std::function<void(LinksTest &)> run;
    };

private slots:
    void init();
    void cleanup();

    void refusesToWriteThroughALink_data();
    void refusesToWriteThroughALink();
    void attachmentFolderLinked();
    void atomicFileKeepsTheLinkAndItsTarget();

private:
    static const QList<Command> &commands();
    QString folderFile(const QString &name) const { return QDir(m_folder.path()).filePath(name); }
    QLineEdit *edit(QWidget *window, const char *name) const
    {
        return window->findChild<QLineEdit *>(QLatin1String(name));
    }

    QTemporaryDir m_folder;
    QTemporaryDir m_elsewhere; // where the links point
    std::unique_ptr<FakeInteraction> m_ui;
    std::unique_ptr<WindowSet> m_windows;
};

const QList<LinksTest::Command> &LinksTest::commands()
{
    static const QList<Command> table = {
        {"save of a customer card", CustomerRecord::FileName, {},
         [](LinksTest &t) {
             TfrmClienti *card = t.m_windows->frmClienti;
             card->show();
             t.edit(card, "txtCliente")->setText(QStringLiteral("Nuovo Cliente"));
             card->cmdSalvaClick();
             QCOMPARE(card->findChild<QLabel *>(QStringLiteral("lblPosizione"))->text(), QString());
         }},
        {"save of a register card", RegisterRecord::FileName, {},
         [](LinksTest &t) {
             TfrmRegistro *card = t.m_windows->frmRegistro;
             card->show();
             t.edit(card, "txtCliente")->setText(QStringLiteral("Nuovo Cliente"));
             t.edit(card, "txtCodFisc")->setText(QStringLiteral("RSSMRA80A01H501U"));
             t.edit(card, "txtCodice")->setText(QStringLiteral("SRV-01"));
             t.edit(card, "txtServizi")->setText(QStringLiteral("Taglio"));
             card->cmdSalvaClick();
         }},
        {"change of a customer card, its journal", CustomerRecord::FileName + QStringLiteral("-journal"), {},
         [](LinksTest &t) {
             TfrmClienti *card = t.m_windows->frmClienti;
             card->show();
             card->cmdPrimoClick();
             t.edit(card, "txtNote")->setText(QStringLiteral("cambiata"));
             card->cmdSalvaClick();
         }},
        {"customer export", QStringLiteral("Clienti.xls"), {kAskExport},
         [](LinksTest &t) {
             TfrmExpClienti window(t.m_windows->frmClienti);
             window.show();
             window.cmdEsportaClick();
         }},
        {"register export", QStringLiteral("Registro_Operazioni.xls"), {kAskExport},
         [](LinksTest &t) {
             TfrmExpRegistro window(t.m_windows->frmRegistro);
             window.show();
             window.cmdEsportaClick();
         }},
        {"customer card PDF", QStringLiteral("Contatto.pdf"), {},
         [](LinksTest &t) {
             TfrmClienti *card = t.m_windows->frmClienti;
             card->show();
             t.edit(card, "txtCliente")->setText(QStringLiteral("Rossi Mario"));
             QTest::mouseClick(card->findChild<PictureButton *>(QStringLiteral("cmdPDF")), Qt::LeftButton);
             QVERIFY(t.m_ui->openedUrls.isEmpty());
         }},
        {"chart picture", QStringLiteral("Andamento.png"), {},
         [](LinksTest &t) {
             QStringList operation(RegisterRecord::FieldCount);
             operation[RegisterRecord::Cliente] = QStringLiteral("Rossi Mario");
             operation[RegisterRecord::Data] = QStringLiteral("05/03/2024");
             operation[RegisterRecord::Dovuto] = QStringLiteral("10,00");
             TfrmGrafico chart(t.m_windows->frmRegistro,
                               MonthlyTakings::build({QString(), QString(), QStringLiteral("01/01/2024"),
                                                      QStringLiteral("31/12/2024")},
                                                     {RegisterRecord::layout().encode(operation)}));
             chart.show();
             t.m_ui->saveFileNames = {t.folderFile(QStringLiteral("Andamento.png"))};
             QTest::mouseClick(chart.btnSalvaImmagine, Qt::LeftButton);
         }},
        {"password change", PasswordFile::FileName, {},
         [](LinksTest &t) {
             TfrmCambiaPassword *change = t.m_windows->frmCambiaPassword;
             change->show();
             change->txtPasswordOld->setText(QStringLiteral("benvenutonuovo"));
             change->txtPasswordNew->setText(QStringLiteral("nuova"));
             change->txtConferma->setText(QStringLiteral("nuova"));
             change->cmdOKClick();
             QVERIFY(change->isVisible());
         }},
        {"attachment copy", QStringLiteral("Documenti_Allegati/scelto.pdf"), {},
         [](LinksTest &t) {
             TfrmAllegaCartella window(t.m_windows->frmClienti);
             window.fill(QStringLiteral("clienti"), {});
             window.show();
             t.m_ui->fileNames = {QDir(t.m_elsewhere.path()).filePath(QStringLiteral("scelto.pdf"))};
             window.btnSfoglia01Click();
             QCOMPARE(window.txtFile[0]->text(), QString());
         }},
    };
    return table;
}

void LinksTest::init()
{
    QVERIFY(m_folder.isValid() && m_elsewhere.isValid());
    ProgramFolder::set(m_folder.path());
    QDir(m_folder.path()).removeRecursively();
    QDir().mkpath(m_folder.path());
    QDir(m_elsewhere.path()).removeRecursively();
    QDir().mkpath(m_elsewhere.path());
    QVERIFY(QDir(m_folder.path()).mkpath(QStringLiteral("Documenti_Allegati")));
    QFile password(folderFile(PasswordFile::FileName));
    QVERIFY(password.open(QIODevice::WriteOnly));
    password.write("[Accesso]\r\nValore=" + Crypt::scramble(QStringLiteral("BENVENUTONUOVO")).toLatin1() + "\r\n");
    password.close();
    QFile chosen(QDir(m_elsewhere.path()).filePath(QStringLiteral("scelto.pdf")));
    QVERIFY(chosen.open(QIODevice::WriteOnly));
    chosen.write("documento scelto");
    chosen.close();
    QStringList values(CustomerRecord::FieldCount);
    values[CustomerRecord::Cliente] = QStringLiteral("Rossi Mario");
    CardStore::save(CustomerRecord::FileName, CustomerRecord::layout(), values, 0);
    m_ui = std::make_unique<FakeInteraction>();
    m_windows = std::make_unique<WindowSet>();
}

void LinksTest::cleanup()
{
    m_windows.reset();
    m_ui.reset();
}

void LinksTest::refusesToWriteThroughALink_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("dangling");
    for (int i = 0; i < commands().size(); ++i) {
        QTest::addRow("%s, to a file elsewhere", commands().at(i).name) << i << false;
        QTest::addRow("%s, to nothing", commands().at(i).name) << i << true;
    }
}

void LinksTest::refusesToWriteThroughALink()
{
    QFETCH(int, command);
    QFETCH(bool, dangling);
    const Command &c = commands().at(command);
    const QString link = folderFile(c.file);
    const QString target = QDir(m_elsewhere.path()).filePath(QStringLiteral("bersaglio"));
    // Another file, which reads as a password file too.
    const QByteArray targetBytes("; un file di un altro, da non toccare\r\n[Accesso]\r\nValore="
                                 + Crypt::scramble(QStringLiteral("BENVENUTONUOVO")).toLatin1() + "\r\n");
    if (!dangling) {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(targetBytes);
    }
    QFile::remove(link);
    QVERIFY(QFile::link(target, link));
    QByteArray archiveBefore;
    if (c.file != CustomerRecord::FileName) {
        QFile f(folderFile(CustomerRecord::FileName));
        QVERIFY(f.open(QIODevice::ReadOnly));
        archiveBefore = f.readAll();
    }

    c.run(*this);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_ui->takeTexts(), c.before + QStringList{refusal(link)});
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    if (dangling) {
        QVERIFY(!QFileInfo::exists(target));
    } else {
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), targetBytes);
    }
    if (c.file != CustomerRecord::FileName) {
        QFile f(folderFile(CustomerRecord::FileName));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), archiveBefore);
    }
}

// The attachment folder itself a link: nothing is copied into its target.
void LinksTest::attachmentFolderLinked()
{
    const QString folder = folderFile(QStringLiteral("Documenti_Allegati"));
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(QFile::link(m_elsewhere.path(), folder));
    commands().last().run(*this);
    QCOMPARE(m_ui->takeTexts(), QStringList{refusal(folder)});
    QCOMPARE(QDir(m_elsewhere.path()).entryList(QDir::Files), QStringList{QStringLiteral("scelto.pdf")});
}

void LinksTest::atomicFileKeepsTheLinkAndItsTarget()
{
    const QString link = folderFile(QStringLiteral("copia"));
    const QString target = QDir(m_elsewhere.path()).filePath(QStringLiteral("bersaglio"));
    QVERIFY(QFile::link(target, link));
    const AtomicFile::Result replaced = AtomicFile::replace(link, QByteArray("nuovo"));
    QVERIFY(!replaced && replaced.throughLink);
    const AtomicFile::Result copied =
        AtomicFile::copy(QDir(m_elsewhere.path()).filePath(QStringLiteral("scelto.pdf")), link);
    QVERIFY(!copied && copied.throughLink);
    QVERIFY(!QFileInfo::exists(target));
    QVERIFY(QFileInfo(link).isSymLink());
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    LinksTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_links.moc"
