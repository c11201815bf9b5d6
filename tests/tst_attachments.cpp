/*
 * Drives the attachment window (TfrmAllegaCartella) and the linked-folder window (TfrmCartella)
 * through the customer and register cards, and checks the AttachmentName helpers that choose free
 * and storable file names. Tests load FakeInteraction with file names to return, answers to give
 * and an onModal hook that clicks through the modal window. They then read back the messages,
 * offered answers, opened URLs and modal windows it recorded. Each test gets a fresh TestFolder, a
 * separate temporary folder for source files and a new WindowSet from init, and cleanup destroys
 * them in reverse order. Attached files land in Documenti_Allegati, and stored cards are checked
 * by decoding Contatti.qrv.
 */
#include "app/ui/PictureButton.h"
#include "app/Text.h"
#include "start/ui/WindowSet.h"
#include "customers/ui/AllegaCartella.h"
#include "customers/AttachmentName.h"
#include "customers/ui/Cartella.h"
#include "customers/ui/Clienti.h"
#include "customers/CustomerRecord.h"
#include "register/RegisterRecord.h"
#include "register/ui/Registro.h"

#include "FakeInteraction.h"
#include "TestFolder.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <memory>

namespace {

// The title the file dialog must be opened with.
const QString kTitle = QStringLiteral("Selezionare il file da allegare:");
// The opening of every same-name question. sameNameQuestion appends the text about the file's
// users and then the answers.
const QString kSameName = QStringLiteral(
    "Attenzione: nella cartella dei documenti allegati \u00E8 presente un file con lo stesso nome.\r\n\r\n");
// Answer labels in the order of the Answer values, so Replace, UseExisting and KeepBoth are the
// indexes of their buttons. Escape has no button; tests use it to script no choice at all.
const QStringList kAnswers = {QStringLiteral("S\u00EC"), QStringLiteral("No"), QStringLiteral("Mantieni entrambi")};
enum Answer { Replace, UseExisting, KeepBoth, Escape };

// The question about a file of the same name: who uses the file already
// there, then the answers, naming the second file's name.
QString sameNameQuestion(const QString &users, const QString &second)
{
    // %1 is the name the new file would get under "Mantieni entrambi". For example, it is
    // "relazione (2).pdf" when relazione.pdf is already taken.
    return kSameName + users + QStringLiteral(
        "\r\n\r\nSi vuole sovrascrivere il file esistente?\r\n\r\n"
        "S\u00EC: il nuovo file sostituisce quello esistente, anche nelle schede indicate.\r\n"
        "No: la scheda usa il file gi\u00E0 presente; il nuovo file non viene copiato.\r\n"
        "Mantieni entrambi: il nuovo file viene allegato con il nome \"%1\".").arg(second);
}

// The users text for when no stored card and no open slot names the existing file.
QString unusedBy(const QString &name)
{
    return QStringLiteral("Il file \"%1\" gi\u00E0 presente non \u00E8 allegato a nessuna scheda in archivio.")
        .arg(name);
}

const QString kNotOpened = QStringLiteral(
    "Attenzione: il file allegato non si trova nella cartella dei documenti allegati e non pu\u00F2 essere aperto.");
const QString kNotAttached = QStringLiteral(
    "Attenzione: il sistema non permette di allegare il file.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");

// A path relative to the program folder, for TestFolder's read, write and file calls.
QString attached(const QString &name)
{
    return QStringLiteral("Documenti_Allegati/") + name;
}

} // namespace

class AttachmentsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void openStates();
    void openOnlyInsideFolder_data();
    void openOnlyInsideFolder();
    void registerCardOpensOnlyInsideFolder();
    void browseCancelled();
    void browseNewName();
    void browseExistingName_data();
    void browseExistingName();
    void keepBothTakesANameNoOneTookMeanwhile();
    void sameNameQuestionNamesTheCards_data();
    void sameNameQuestionNamesTheCards();
    void freeNames_data();
    void freeNames();
    void equalNamesShareOneFile();
    void storableNames_data();
    void storableNames();
    void nameOutsideTheCodePage();
    void failedCopy_data();
    void failedCopy();
    void deletePictureThenApplyAndSave();
    void applyAndCancel();
    void registerCardReceivesOnlyItsLabels();
    void folderWindow();
    void folderThatCannotBeCreated();

private:
    // A file outside the program folder, as the file dialog would return it.
    QString source(const QString &relative, const QByteArray &content);
    // Opens the attachment window on the customer card, labelled "clienti", with up to six values:
    // three file names followed by three descriptions.
    std::unique_ptr<TfrmAllegaCartella> window(const QStringList &attachments = {});
    // QVERIFY2 fails the test but only returns from this helper, so the caller carries on after a
    // missing button.
    static void click(QWidget *window, const char *name);
    static QLineEdit *edit(QWidget *window, const char *name);
    // slot runs from 1 to 3 and is the digit in btnApri0<slot>.
    static bool apriEnabled(QWidget *window, int slot);

    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<QTemporaryDir> m_elsewhere;
    std::unique_ptr<FakeInteraction> m_ui;
    std::unique_ptr<WindowSet> m_windows;
    // The customer window held by m_windows; it is valid only between init and cleanup.
    TfrmClienti *m_card = nullptr;
};

void AttachmentsTest::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_elsewhere = std::make_unique<QTemporaryDir>();
    m_ui = std::make_unique<FakeInteraction>();
    m_windows = std::make_unique<WindowSet>();
    m_card = m_windows->frmClienti;
    m_card->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_card));
}

void AttachmentsTest::cleanup()
{
    // The windows go first, while the fake interaction and the folders they use still exist.
    m_windows.reset();
    m_ui.reset();
    m_elsewhere.reset();
    m_folder.reset();
}

QString AttachmentsTest::source(const QString &relative, const QByteArray &content)
{
    // Sources lie outside the program folder, like a file the user picks, and may sit in
    // subfolders so two sources can share a base name.
    const QString path = QDir(m_elsewhere->path()).filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return path;
}

std::unique_ptr<TfrmAllegaCartella> AttachmentsTest::window(const QStringList &attachments)
{
    auto w = std::make_unique<TfrmAllegaCartella>(m_card);
    w->fill(QStringLiteral("clienti"), attachments);
    w->show();
    return w;
}

void AttachmentsTest::click(QWidget *window, const char *name)
{
    auto *button = window->findChild<QAbstractButton *>(QLatin1String(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

QLineEdit *AttachmentsTest::edit(QWidget *window, const char *name)
{
    return window->findChild<QLineEdit *>(QLatin1String(name));
}

bool AttachmentsTest::apriEnabled(QWidget *window, int slot)
{
    return window->findChild<QPushButton *>(QStringLiteral("btnApri0%1").arg(slot))->isEnabled();
}

void AttachmentsTest::openStates()
{
    auto empty = window();
    QCOMPARE(empty->windowTitle(), QStringLiteral(" Allega file"));
    // All three names are read-only, and no Apri button is enabled while the slots are empty.
    for (int slot = 1; slot <= 3; ++slot) {
        QVERIFY(edit(empty.get(), qPrintable(QStringLiteral("txtFile0%1").arg(slot)))->isReadOnly());
        QVERIFY(!apriEnabled(empty.get(), slot));
    }
    // With one scripted file name, browsing slot 2 fills only slot 2, and only its Apri button
    // becomes enabled.
    m_ui->fileNames = {source(QStringLiteral("foto.jpg"), "jpg")};
    click(empty.get(), "btnSfoglia02");
    QVERIFY(!apriEnabled(empty.get(), 1));
    QVERIFY(apriEnabled(empty.get(), 2));
    QVERIFY(!apriEnabled(empty.get(), 3));

    // A slot that arrives with a name can be opened; a blank name cannot.
    auto filled = window({QStringLiteral("  "), QStringLiteral("foto.jpg"), QString(), QString(),
                          QStringLiteral("Foto"), QString()});
    // Slot 1 holds only blanks, so it counts as empty.
    QVERIFY(!apriEnabled(filled.get(), 1));
    QVERIFY(apriEnabled(filled.get(), 2));
    click(filled.get(), "btnApri02");
    // Apri opens the file inside the attachment folder as a local-file URL and leaves the window
    // open.
    QCOMPARE(m_ui->openedUrls,
             QStringList{QUrl::fromLocalFile(m_folder->file(attached(QStringLiteral("foto.jpg")))).toString()});
    QVERIFY(filled->isVisible());
}

// Names from an archive made elsewhere: "Apri" opens only a file that lies
// in the attachment folder, and otherwise says so and opens nothing.
void AttachmentsTest::openOnlyInsideFolder_data()
{
    // Each row is a name stored in the third slot; opens says whether Apri may open it.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("opens");
    QTest::newRow("plain") << "relazione.pdf" << true;
    QTest::newRow("dots inside a plain name") << "fattura..2024.pdf" << true;
    QTest::newRow("up and out") << "../../../etc/passwd" << false;
    QTest::newRow("up to the program folder") << "../Contatti.qrv" << false;
    QTest::newRow("backslashes") << "..\\..\\Contatti.qrv" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("drive") << "C:\\Windows\\notepad.exe" << false;
    QTest::newRow("drive without folder") << "C:calc.exe" << false;
    QTest::newRow("scheme") << "file:///usr/bin/xterm" << false;
    QTest::newRow("web") << "http://example.com/x.exe" << false;
    QTest::newRow("parent") << ".." << false;
    QTest::newRow("the folder itself") << "." << false;
    // A file that exists in a subfolder is refused too. Only files lying directly in the folder
    // open.
    QTest::newRow("subfolder") << "sotto/interno.pdf" << false;
    QTest::newRow("a folder inside") << "sotto" << false;
    // collegamento.pdf becomes a link to Contatti.qrv in the test body, so the name lies in the
    // folder but resolves outside it.
    QTest::newRow("link out of the folder") << "collegamento.pdf" << false;
    // A plain name with no file behind it is refused with the same message.
    QTest::newRow("missing") << "sparito.pdf" << false;
}

void AttachmentsTest::openOnlyInsideFolder()
{
    QFETCH(QString, name);
    QFETCH(bool, opens);
    // Builds every target a row can reach: plain files, a subfolder holding a file, the archive
    // one level up and a link to it.
    QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("Documenti_Allegati/sotto")));
    for (const char *file : {"relazione.pdf", "fattura..2024.pdf", "sotto/interno.pdf"})
        m_folder->write(attached(QLatin1String(file)), "allegato");
    m_folder->write(QStringLiteral("Contatti.qrv"), "archivio");
    QVERIFY(QFile::link(m_folder->file(QStringLiteral("Contatti.qrv")),
                        m_folder->file(attached(QStringLiteral("collegamento.pdf")))));

    auto w = window({QString(), QString(), name});
    // Apri is enabled for any non-blank name. The refusal comes only when it is clicked.
    QVERIFY(apriEnabled(w.get(), 3));
    click(w.get(), "btnApri03");
    if (opens) {
        QVERIFY(m_ui->messages.isEmpty());
        QCOMPARE(m_ui->openedUrls, QStringList{QUrl::fromLocalFile(m_folder->file(attached(name))).toString()});
    } else {
        // A refusal is an error message reading exactly kNotOpened, and no URL is opened.
        QCOMPARE(m_ui->lastKind(), Interaction::Kind::Error);
        QCOMPARE(m_ui->takeTexts(), QStringList{kNotOpened});
        QVERIFY(m_ui->openedUrls.isEmpty());
    }
    QVERIFY(w->isVisible());
    QCOMPARE(edit(w.get(), "txtFile03")->text(), name); // the stored name stays as it is
}

void AttachmentsTest::registerCardOpensOnlyInsideFolder()
{
    TfrmRegistro *registro = m_windows->frmRegistro;
    registro->show();
    // The register window gets a name that climbs to Operazioni.qrv. That file is written so the
    // refusal cannot be due to a missing file.
    registro->attachmentLabels[0]->setText(QStringLiteral("../Operazioni.qrv"));
    m_folder->write(QStringLiteral("Operazioni.qrv"), "registro");
    // onModal runs in place of the modal loop. It shows the window, clicks Apri on slot 1,
    // cancels, and returns the result the window set.
    m_ui->onModal = [](QDialog *dialog) {
        dialog->show();
        click(dialog, "btnApri01");
        click(dialog, "btnAnnulla");
        return dialog->result();
    };
    registro->cmdFileClick();
    QCOMPARE(m_ui->takeTexts(), QStringList{kNotOpened});
    QVERIFY(m_ui->openedUrls.isEmpty());
}

void AttachmentsTest::browseCancelled()
{
    // No file names are scripted, so the file dialog returns nothing. The slot keeps its old name,
    // nothing is asked, and the attachment folder is not created.
    auto w = window({QStringLiteral("vecchio.pdf")});
    click(w.get(), "btnSfoglia01");
    QCOMPARE(m_ui->fileDialogTitles, QStringList{kTitle});
    QCOMPARE(m_ui->fileDialogFilters, QStringList{QStringLiteral("Tutti i file (*)")});
    QVERIFY(m_ui->messages.isEmpty());
    QCOMPARE(edit(w.get(), "txtFile01")->text(), QStringLiteral("vecchio.pdf"));
    QVERIFY(!QFileInfo::exists(m_folder->file(QStringLiteral("Documenti_Allegati"))));
}

void AttachmentsTest::browseNewName()
{
    auto w = window();
    // Only the base name goes into the slot; the source's a/ subfolder is dropped.
    m_ui->fileNames = {source(QStringLiteral("a/relazione.pdf"), "prima relazione")};
    click(w.get(), "btnSfoglia03");
    QVERIFY(m_ui->messages.isEmpty());
    QCOMPARE(edit(w.get(), "txtFile03")->text(), QStringLiteral("relazione.pdf"));
    QCOMPARE(m_folder->read(attached(QStringLiteral("relazione.pdf"))), QByteArray("prima relazione"));
    QVERIFY(apriEnabled(w.get(), 3));
}

void AttachmentsTest::browseExistingName_data()
{
    // answer is the scripted choice and slotName what the slot shows afterwards. first and second
    // are the contents of relazione.pdf and relazione (2).pdf.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("slotName");
    QTest::addColumn<QByteArray>("first");   // relazione.pdf afterwards
    QTest::addColumn<QByteArray>("second");  // relazione (2).pdf afterwards; empty: none
    QTest::newRow("yes replaces the file") << int(Replace) << "relazione.pdf" << QByteArray("nuova") << QByteArray();
    QTest::newRow("no keeps the older file") << int(UseExisting) << "relazione.pdf" << QByteArray("vecchia")
                                             << QByteArray();
    // With no scripted choice, the answer falls to the escape answer, UseExisting. The slot names
    // the old file, and its content stays.
    QTest::newRow("escape is no") << int(Escape) << "relazione.pdf" << QByteArray("vecchia") << QByteArray();
    QTest::newRow("keep both copies beside it") << int(KeepBoth) << "relazione (2).pdf" << QByteArray("vecchia")
                                                << QByteArray("nuova");
}

// The file already there belongs to a stored customer card and a register
// card: the question names both; whatever the answer, what lands in the
// folder and in the slot is what it said.
void AttachmentsTest::browseExistingName()
{
    QFETCH(int, answer);
    QFETCH(QString, slotName);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    // Two stored customers: only Anna's card uses relazione.pdf, in its second file slot. Luca's
    // card names another file and must not be listed.
    QStringList anna(CustomerRecord::FieldCount);
    anna[CustomerRecord::Cliente] = QStringLiteral("Bianchi Anna");
    anna[CustomerRecord::File02] = QStringLiteral("relazione.pdf");
    QStringList luca(CustomerRecord::FieldCount);
    luca[CustomerRecord::Cliente] = QStringLiteral("Verdi Luca");
    luca[CustomerRecord::File01] = QStringLiteral("altro.pdf");
    const QByteArray customers = CustomerRecord::layout().encode(anna) + CustomerRecord::layout().encode(luca);
    m_folder->write(QStringLiteral("Contatti.qrv"), customers);
    // One register card uses the same name in its third slot, so the question names cards from
    // both archives.
    QStringList taking(RegisterRecord::FieldCount);
    taking[RegisterRecord::Cliente] = QStringLiteral("Neri Carla");
    taking[RegisterRecord::Data] = QStringLiteral("12/03/2025");
    taking[RegisterRecord::File03] = QStringLiteral("relazione.pdf");
    m_folder->write(QStringLiteral("Operazioni.qrv"), RegisterRecord::layout().encode(taking));
    QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("Documenti_Allegati")));
    m_folder->write(attached(QStringLiteral("relazione.pdf")), "vecchia");

    // The card being attached to is a new customer's.
    m_card->cmdNuovoClick();
    m_card->setFieldText(CustomerRecord::Cliente, QStringLiteral("Rossi Mario"));
    m_ui->fileNames = {source(QStringLiteral("b/relazione.pdf"), "nuova")};
    // Escape scripts no answer.
    if (answer != Escape)
        m_ui->choices = {answer};
    // In the modal window: browse slot 1, which raises the same-name question, then apply so the
    // slot reaches the card's first label.
    m_ui->onModal = [](QDialog *dialog) {
        dialog->show();
        click(dialog, "btnSfoglia01");
        click(dialog, "btnApplica");
        return dialog->result();
    };
    QTest::mouseClick(m_card->findChild<PictureButton *>(QStringLiteral("cmdFile")), Qt::LeftButton);

    QCOMPARE(m_ui->lastKind(), Interaction::Kind::Confirmation);
    // Numbers are one-based positions in each archive: Anna is customer card 1 and Carla is
    // register card 1. The second name is relazione (2).pdf because only relazione.pdf exists.
    QCOMPARE(m_ui->takeTexts(), QStringList{sameNameQuestion(
        QStringLiteral("Il file \"relazione.pdf\" gi\u00E0 presente \u00E8 allegato a:\r\n"
                       "- scheda cliente n. 1: Bianchi Anna\r\n"
                       "- scheda del Registro Incassi n. 1: Neri Carla, 12/03/2025"),
        QStringLiteral("relazione (2).pdf"))});
    QCOMPARE(m_ui->offeredAnswers, QList<QStringList>{kAnswers});
    // KeepBoth is the default button, and UseExisting is the escape answer.
    QCOMPARE(m_ui->defaultAnswers, QList<int>{KeepBoth});
    QCOMPARE(m_ui->escapeAnswers, QList<int>{UseExisting});
    QCOMPARE(m_card->attachmentLabels[0]->text(), slotName);
    // Replace overwrites the existing file, UseExisting and Escape leave it alone, and KeepBoth
    // adds the second file beside it.
    QCOMPARE(m_folder->read(attached(QStringLiteral("relazione.pdf"))), first);
    QCOMPARE(QFileInfo::exists(m_folder->file(attached(QStringLiteral("relazione (2).pdf")))), !second.isEmpty());
    if (!second.isEmpty())
        QCOMPARE(m_folder->read(attached(QStringLiteral("relazione (2).pdf"))), second);

    // Saved: the new card stores the name its file has; the other cards are
    // byte for byte as they were.
    m_card->cmdSalvaClick();
    const QByteArray stored = m_folder->read(QStringLiteral("Contatti.qrv"));
    // Saving appends the new card as the third record and leaves the first two exactly as they
    // were written.
    QCOMPARE(stored.size(), 3 * CustomerRecord::Size);
    QCOMPARE(stored.left(customers.size()), customers);
    const QStringList saved = CustomerRecord::layout().decode(stored.mid(customers.size()));
    QCOMPARE(saved[CustomerRecord::Cliente], QStringLiteral("Rossi Mario"));
    QCOMPARE(saved[CustomerRecord::File01], slotName);
}

void AttachmentsTest::sameNameQuestionNamesTheCards_data()
{
    // customerUsers cards name foto.jpg in their third slot. unreadable turns the register archive
    // into a directory.
    QTest::addColumn<int>("customerUsers");
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<QString>("users");
    QTest::newRow("no card uses it") << 0 << false << unusedBy(QStringLiteral("foto.jpg"));
    QString twelve = QStringLiteral("Il file \"foto.jpg\" gi\u00E0 presente \u00E8 allegato a:");
    // Only ten users are listed: 12 cards give ten lines plus a count of the other 2.
    for (int i = 1; i <= 10; ++i)
        twelve += QStringLiteral("\r\n- scheda cliente n. %1: Cliente %1").arg(i);
    twelve += QStringLiteral("\r\n- e altre 2 schede");
    QTest::newRow("twelve cards: ten named") << 12 << false << twelve;
    QTest::newRow("archive that cannot be read") << 0 << true << QStringLiteral(
        "Non \u00E8 stato possibile leggere gli archivi per sapere a quali schede \u00E8 allegato il file "
        "\"foto.jpg\" gi\u00E0 presente.");
}

void AttachmentsTest::sameNameQuestionNamesTheCards()
{
    QFETCH(int, customerUsers);
    QFETCH(bool, unreadable);
    QFETCH(QString, users);
    QByteArray customers;
    for (int i = 1; i <= customerUsers; ++i) {
        QStringList card(CustomerRecord::FieldCount);
        card[CustomerRecord::Cliente] = QStringLiteral("Cliente %1").arg(i);
        card[CustomerRecord::File03] = QStringLiteral("foto.jpg");
        customers += CustomerRecord::layout().encode(card);
    }
    // A directory named Operazioni.qrv cannot be read as an archive, so the question says the
    // users are unknown. Contatti.qrv is written only when a card uses the file.
    if (unreadable)
        QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("Operazioni.qrv")));
    else if (customerUsers > 0)
        m_folder->write(QStringLiteral("Contatti.qrv"), customers);
    QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("Documenti_Allegati")));
    // foto.jpg and foto (2).jpg both exist, so keeping both must give foto (3).jpg.
    m_folder->write(attached(QStringLiteral("foto.jpg")), "prima");
    m_folder->write(attached(QStringLiteral("foto (2).jpg")), "seconda");

    auto w = window();
    m_ui->fileNames = {source(QStringLiteral("c/foto.jpg"), "terza")};
    m_ui->choices = {KeepBoth};
    click(w.get(), "btnSfoglia02");
    QCOMPARE(m_ui->takeTexts(), QStringList{sameNameQuestion(users, QStringLiteral("foto (3).jpg"))});
    QCOMPARE(edit(w.get(), "txtFile02")->text(), QStringLiteral("foto (3).jpg"));
    QCOMPARE(m_folder->read(attached(QStringLiteral("foto.jpg"))), QByteArray("prima"));
    QCOMPARE(m_folder->read(attached(QStringLiteral("foto (2).jpg"))), QByteArray("seconda"));
    QCOMPARE(m_folder->read(attached(QStringLiteral("foto (3).jpg"))), QByteArray("terza"));
    // Asking never creates an archive.
    QCOMPARE(QFileInfo::exists(m_folder->file(QStringLiteral("Contatti.qrv"))), customerUsers > 0);
}

// Another workstation keeps both copies of a file of the same name while
// the question is open here: each copy lands under a name of its own.
void AttachmentsTest::keepBothTakesANameNoOneTookMeanwhile()
{
    QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("Documenti_Allegati")));
    m_folder->write(attached(QStringLiteral("foto.jpg")), "prima");
    auto w = window();
    m_ui->fileNames = {source(QStringLiteral("c/foto.jpg"), "nostra")};
    m_ui->choices = {KeepBoth};
    // The hook runs when the question is shown. It writes foto (2).jpg, the name the window would
    // pick, before the answer comes back.
    m_ui->onMessage = [this](const FakeInteraction::Message &) {
        m_folder->write(attached(QStringLiteral("foto (2).jpg")), "altrui");
    };
    click(w.get(), "btnSfoglia02");
    // Cleared so that later messages write nothing.
    m_ui->onMessage = nullptr;
    // The window picks a name again after the answer. It chooses foto (3).jpg and leaves the other
    // workstation's file untouched.
    QCOMPARE(edit(w.get(), "txtFile02")->text(), QStringLiteral("foto (3).jpg"));
    QCOMPARE(m_folder->read(attached(QStringLiteral("foto (2).jpg"))), QByteArray("altrui"));
    QCOMPARE(m_folder->read(attached(QStringLiteral("foto (3).jpg"))), QByteArray("nostra"));
    QCOMPARE(m_folder->read(attached(QStringLiteral("foto.jpg"))), QByteArray("prima"));
}

void AttachmentsTest::freeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("free");
    QTest::newRow("extension") << "relazione.pdf" << "relazione (2).pdf";
    QTest::newRow("two dots: the number before the last") << "copia.tar.gz" << "copia.tar (2).gz";
    QTest::newRow("no extension") << "LEGGIMI" << "LEGGIMI (2)";
    QTest::newRow("a leading dot is no extension") << ".profilo" << ".profilo (2)";
    // 250 characters go in and 250 come out. 246 + 4 becomes 242 + 8, because " (2).pdf" is 8
    // characters long, so the stem gives up 4.
    QTest::newRow("at capacity: the stem gives way")
        << QString(246, QLatin1Char('a')) + QStringLiteral(".pdf")
        << QString(242, QLatin1Char('a')) + QStringLiteral(" (2).pdf");
}

void AttachmentsTest::freeNames()
{
    QFETCH(QString, name);
    QFETCH(QString, free);
    // The taken name is written at the root of the test folder, which is the folder passed to
    // freeName.
    m_folder->write(name, "x");
    QCOMPARE(AttachmentName::freeName(m_folder->path(), name), free);
}

void AttachmentsTest::equalNamesShareOneFile()
{
    auto w = window();
    // Two sources with the same base name, from different subfolders.
    m_ui->fileNames = {source(QStringLiteral("a/relazione.pdf"), "prima"),
                       source(QStringLiteral("b/relazione.pdf"), "seconda")};
    // One Replace answer for the one question, raised by the second browse. The first browse
    // copies without asking because the folder is still empty.
    m_ui->choices = {Replace};
    click(w.get(), "btnSfoglia01");
    click(w.get(), "btnSfoglia02");
    // No stored card uses the file yet, the first slot of this window does.
    QCOMPARE(m_ui->takeTexts(), QStringList{sameNameQuestion(
        QStringLiteral("Il file \"relazione.pdf\" gi\u00E0 presente \u00E8 allegato a:\r\n"
                       "- 1\u00B0 file allegato della scheda aperta"),
        QStringLiteral("relazione (2).pdf"))});
    // Both slots now name the same file. The folder holds one copy of it, with the second source's
    // content.
    QCOMPARE(edit(w.get(), "txtFile01")->text(), QStringLiteral("relazione.pdf"));
    QCOMPARE(edit(w.get(), "txtFile02")->text(), QStringLiteral("relazione.pdf"));
    QCOMPARE(QDir(m_folder->file(QStringLiteral("Documenti_Allegati"))).entryList(QDir::Files),
             QStringList{QStringLiteral("relazione.pdf")});
    QCOMPARE(m_folder->read(attached(QStringLiteral("relazione.pdf"))), QByteArray("seconda"));
}

void AttachmentsTest::storableNames_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << "relazione.pdf" << "relazione.pdf";
    // Letters and signs that Windows-1252 can hold survive unchanged.
    QTest::newRow("Windows-1252 letters and signs") << "caff\u00E8 \u20AC \u0160\u00E9.pdf"
                                                    << "caff\u00E8 \u20AC \u0160\u00E9.pdf";
    // Each character outside Windows-1252 becomes one "_". The eight Cyrillic letters give eight,
    // and the Turkish letter and each Japanese character give one each.
    QTest::newRow("Cyrillic, Turkish, Japanese")
        << "\u0414\u043E\u043A\u0443\u043C\u0435\u043D\u0442 \u015F \u65E5\u672C.txt" << "________ _ __.txt";
    // A character beyond 16 bits takes two UTF-16 units but becomes a single "_".
    QTest::newRow("a character beyond 16 bits is one") << "foto \U0001F600.jpg" << "foto _.jpg";
    QTest::newRow("control characters") << "a\tb\x01.txt" << "a_b_.txt";
    QTest::newRow("C1 control") << "a\u0085b.txt" << "a_b.txt";
    // Blanks at either end become "_" so that trimming cannot change the stored name; blanks
    // inside stay.
    QTest::newRow("blanks at either end") << "  nota .txt " << "__nota .txt_";
    QTest::newRow("colon and backslash, which Apri refuses") << "ore 10:30 a\\b.txt" << "ore 10_30 a_b.txt";
    // 264 characters are cut to 250 by shortening the stem and keeping the extension.
    QTest::newRow("too long") << QString(260, QLatin1Char('x')) + ".pdf" << QString(246, QLatin1Char('x')) + ".pdf";
}

// Every stored name is one the card holds exactly: what it stores and
// reads back is the name of the file in the folder.
void AttachmentsTest::storableNames()
{
    QFETCH(QString, chosen);
    QFETCH(QString, stored);
    const QString name = AttachmentName::storable(chosen);
    QCOMPARE(name, stored);
    QVERIFY(name.size() <= AttachmentName::Capacity);
    // Converting to Windows-1252 and back, then trimming, must return the name unchanged, so the
    // card reads back exactly what it stored.
    QCOMPARE(Text::trimmed(Text::fromCp1252(Text::toCp1252(name))), name);
    QVERIFY(AttachmentName::isPlain(name));
}

// A name the card could not hold: the file is copied under the name it
// can, the slot names that file, the user is told, and Apri opens it; the
// saved card still points at it.
void AttachmentsTest::nameOutsideTheCodePage()
{
    const QString chosenName = QStringLiteral("\u0414\u043E\u043A\u0443\u043C\u0435\u043D\u0442 \u015F \u65E5\u672C.txt");
    const QString storedName = QStringLiteral("________ _ __.txt");
    m_ui->fileNames = {source(chosenName, "documento")};
    m_ui->onModal = [&](QDialog *dialog) {
        dialog->show();
        // QCOMPARE and QVERIFY return from the function they are in. The inner lambda gives them a
        // function of their own, so onModal can still return the window's result.
        [&] {
            click(dialog, "btnSfoglia01");
            // An information message rather than an error, since the file was attached, only under
            // another name.
            QCOMPARE(m_ui->lastKind(), Interaction::Kind::Information);
            QCOMPARE(m_ui->takeTexts(),
                     QStringList{QStringLiteral("Il nome del file contiene caratteri che l'archivio non pu\u00F2 "
                                                "memorizzare.\r\n\r\nIl file \u00E8 stato allegato con il nome \"")
                                 + storedName + QStringLiteral("\".")});
            QCOMPARE(edit(dialog, "txtFile01")->text(), storedName);
            QVERIFY(apriEnabled(dialog, 1));
            // Apri on the new name opens the copied file.
            click(dialog, "btnApri01");
            click(dialog, "btnApplica");
        }();
        return dialog->result();
    };
    QTest::mouseClick(m_card->findChild<PictureButton *>(QStringLiteral("cmdFile")), Qt::LeftButton);
    QCOMPARE(m_folder->read(attached(storedName)), QByteArray("documento"));
    // Only the storable name exists in the folder; no file with the chosen name was made.
    QCOMPARE(QDir(m_folder->file(QStringLiteral("Documenti_Allegati"))).entryList(QDir::Files), QStringList{storedName});
    QCOMPARE(m_ui->openedUrls, QStringList{QUrl::fromLocalFile(m_folder->file(attached(storedName))).toString()});

    // Saving needs a customer name. The decoded first file slot must then name a file that exists.
    m_card->setFieldText(CustomerRecord::Cliente, QStringLiteral("Rossi Mario"));
    m_card->cmdSalvaClick();
    const QStringList record = CustomerRecord::layout().decode(m_folder->read(QStringLiteral("Contatti.qrv")));
    QCOMPARE(record.value(CustomerRecord::File01), storedName);
    QVERIFY(QFileInfo::exists(m_folder->file(attached(record.value(CustomerRecord::File01)))));
}

void AttachmentsTest::failedCopy_data()
{
    // true puts a plain file where the attachment folder should be. false chooses a source that
    // does not exist.
    QTest::addColumn<bool>("folderIsAFile");
    QTest::newRow("the folder cannot be created") << true;
    QTest::newRow("the chosen file cannot be read") << false;
}

// The user is told, and the slot keeps what it held: the card never names a
// file that is not in the folder.
void AttachmentsTest::failedCopy()
{
    QFETCH(bool, folderIsAFile);
    QString chosen;
    if (folderIsAFile) {
        m_folder->write(QStringLiteral("Documenti_Allegati"), "un file, non una cartella");
        chosen = source(QStringLiteral("relazione.pdf"), "relazione");
    } else {
        // This path is never written, so the copy has nothing to read.
        chosen = QDir(m_elsewhere->path()).filePath(QStringLiteral("sparito.pdf"));
    }
    auto w = window({QStringLiteral("vecchio.pdf")});
    m_ui->fileNames = {chosen};
    click(w.get(), "btnSfoglia01");
    QCOMPARE(m_ui->lastKind(), Interaction::Kind::Error);
    QCOMPARE(m_ui->takeTexts(), QStringList{kNotAttached});
    // The slot keeps its previous name.
    QCOMPARE(edit(w.get(), "txtFile01")->text(), QStringLiteral("vecchio.pdf"));
    // When the source cannot be read, no partial copy is left in the folder.
    if (!folderIsAFile)
        QVERIFY(QDir(m_folder->file(QStringLiteral("Documenti_Allegati"))).entryList(QDir::Files).isEmpty());
}

void AttachmentsTest::deletePictureThenApplyAndSave()
{
    using namespace CustomerRecord;
    QStringList card(FieldCount);
    card[Cliente] = QStringLiteral("Rossi Mario");
    card[File03] = QStringLiteral("terzo.pdf");
    card[Desc03] = QStringLiteral("Terzo documento");
    m_card->ShowCustomerCard(card, 0);
    QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("Documenti_Allegati")));
    m_folder->write(attached(QStringLiteral("terzo.pdf")), "terzo");

    m_ui->onModal = [this](QDialog *dialog) {
        dialog->show();
        [&] {
            QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lblMemory"))->text(), QStringLiteral("clienti"));
            QCOMPARE(edit(dialog, "txtFile03")->text(), QStringLiteral("terzo.pdf"));
            QVERIFY(apriEnabled(dialog, 3));
            // imgCancella03 clears only the third file name. Its description stays, and Apri for
            // that slot turns off.
            click(dialog, "imgCancella03");
            QCOMPARE(edit(dialog, "txtFile03")->text(), QString());
            QVERIFY(!apriEnabled(dialog, 3));
            QCOMPARE(edit(dialog, "txtDesc03")->text(), QStringLiteral("Terzo documento"));
            click(dialog, "btnApplica");
        }();
        return dialog->result();
    };
    QTest::mouseClick(m_card->findChild<PictureButton *>(QStringLiteral("cmdFile")), Qt::LeftButton);
    // Exactly one modal window was shown: the attachment window.
    QCOMPARE(m_ui->modalWindows, QStringList{QStringLiteral("frmAllegaCartella")});
    // Labels 0 to 2 hold file names and labels 3 to 5 hold descriptions.
    QCOMPARE(m_card->attachmentLabels[2]->text(), QString());
    QCOMPARE(m_card->attachmentLabels[5]->text(), QStringLiteral("Terzo documento"));
    // Clearing the slot does not delete the file from the folder.
    QCOMPARE(m_folder->read(attached(QStringLiteral("terzo.pdf"))), QByteArray("terzo"));

    m_card->cmdSalvaClick();
    const QByteArray stored = m_folder->read(QStringLiteral("Contatti.qrv"));
    QCOMPARE(stored.size(), Size);
    QCOMPARE(int(stored.at(2478)), 0);
    // The description is stored after a length byte of 15, the length of "Terzo documento".
    QCOMPARE(stored.mid(3231, 16), QByteArray("\x0fTerzo documento"));
}

void AttachmentsTest::applyAndCancel()
{
    // Three names then three descriptions. Each label gets two leading blanks and one trailing
    // blank, so the window's trimming can be seen.
    const QStringList before = {QStringLiteral("uno.pdf"), QString(), QString(),
                                QStringLiteral("Primo"), QString(), QStringLiteral("Descrizione sola")};
    for (int i = 0; i < 6; ++i)
        m_card->attachmentLabels[i]->setText(QStringLiteral("  ") + before[i] + QStringLiteral(" "));
    const QString chosen = source(QStringLiteral("due.odt"), "secondo");

    // Cancel: the card keeps its labels, the copied file stays.
    m_ui->fileNames = {chosen};
    m_ui->onModal = [](QDialog *dialog) {
        dialog->show();
        [&] {
            // The window shows the labels trimmed.
            QCOMPARE(edit(dialog, "txtFile01")->text(), QStringLiteral("uno.pdf"));
            QCOMPARE(edit(dialog, "txtDesc03")->text(), QStringLiteral("Descrizione sola"));
            click(dialog, "btnSfoglia02");
            QTest::keyClicks(edit(dialog, "txtDesc02"), QStringLiteral("Secondo"));
            // Cancel after a browse: the labels keep their padded texts, but the file the browse
            // copied stays in the folder.
            click(dialog, "btnAnnulla");
        }();
        return dialog->result();
    };
    m_card->cmdFileClick();
    // Compared trimmed, because cancel leaves the padded labels as they were.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(Text::trimmed(m_card->attachmentLabels[i]->text()), before[i]);
    QCOMPARE(m_folder->read(attached(QStringLiteral("due.odt"))), QByteArray("secondo"));

    // Apply: the six trimmed texts go back into the card.
    m_ui->fileNames = {chosen};
    // The same source meets the due.odt copied in the cancelled round. No stored card names it, so
    // the question says it is unused, and Replace overwrites it.
    m_ui->choices = {Replace};
    m_ui->onModal = [](QDialog *dialog) {
        dialog->show();
        click(dialog, "btnSfoglia02");
        // A description typed with blanks at both ends comes back trimmed.
        QTest::keyClicks(edit(dialog, "txtDesc02"), QStringLiteral("  Secondo  "));
        click(dialog, "btnApplica");
        return dialog->result();
    };
    m_card->cmdFileClick();
    QCOMPARE(m_ui->takeTexts(), QStringList{sameNameQuestion(unusedBy(QStringLiteral("due.odt")),
                                                             QStringLiteral("due (2).odt"))});
    const QStringList after = {QStringLiteral("uno.pdf"), QStringLiteral("due.odt"), QString(),
                               QStringLiteral("Primo"), QStringLiteral("Secondo"), QStringLiteral("Descrizione sola")};
    // Every label is now exactly trimmed, including the ones the dialog left unchanged.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(m_card->attachmentLabels[i]->text(), after[i]);
}

void AttachmentsTest::registerCardReceivesOnlyItsLabels()
{
    TfrmRegistro *registro = m_windows->frmRegistro;
    registro->show();
    // The customer card holds its own labels, which must stay as they are.
    const QStringList customer = {QStringLiteral("cliente.pdf"), QString(), QString(),
                                  QStringLiteral("Del cliente"), QString(), QString()};
    for (int i = 0; i < 6; ++i) {
        m_card->attachmentLabels[i]->setText(customer[i]);
        registro->attachmentLabels[i]->setText(QString());
    }
    // A padded description in the register card's fifth label, shown trimmed in the dialog.
    registro->attachmentLabels[4]->setText(QStringLiteral(" Ricevuta "));

    m_ui->fileNames = {source(QStringLiteral("ricevuta.pdf"), "ricevuta")};
    m_ui->onModal = [](QDialog *dialog) {
        dialog->show();
        [&] {
            // The register window opens the attachment window labelled "registro" and fills it
            // only from its own labels.
            QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lblMemory"))->text(), QStringLiteral("registro"));
            QCOMPARE(edit(dialog, "txtFile01")->text(), QString());
            QCOMPARE(edit(dialog, "txtDesc02")->text(), QStringLiteral("Ricevuta"));
            click(dialog, "btnSfoglia02");
            click(dialog, "btnApplica");
        }();
        return dialog->result();
    };
    QTest::mouseClick(registro->findChild<PictureButton *>(QStringLiteral("cmdFile")), Qt::LeftButton);
    QCOMPARE(m_ui->modalWindows, QStringList{QStringLiteral("frmAllegaCartella")});
    const QStringList expected = {QString(), QStringLiteral("ricevuta.pdf"), QString(),
                                  QString(), QStringLiteral("Ricevuta"), QString()};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(registro->attachmentLabels[i]->text(), expected[i]);
        QCOMPARE(m_card->attachmentLabels[i]->text(), customer[i]);
    }
}

void AttachmentsTest::folderWindow()
{
    // A card not yet stored has no folder.
    m_card->cmdAssociaClick();
    QCOMPARE(m_ui->lastKind(), Interaction::Kind::Warning);
    QVERIFY(m_ui->modalWindows.isEmpty());
    // Cleared so that the final check sees only messages about the stored card.
    m_ui->messages.clear();

    QStringList card(CustomerRecord::FieldCount);
    card[CustomerRecord::Cliente] = QStringLiteral("Rossi Mario");
    // The second argument names the folder: 7 becomes Cliente_7 and shows as "7" in the folder
    // window.
    m_card->ShowCustomerCard(card, 7);
    const QString folder = m_folder->file(QStringLiteral("Cliente_7"));
    QStringList memories;
    m_ui->onModal = [&memories](QDialog *dialog) {
        dialog->show();
        memories.append(dialog->findChild<QLabel *>(QStringLiteral("lblMemory"))->text());
        click(dialog, "btnApriCartella");
        return dialog->result();
    };
    // The first click creates the folder and opens it; a file is then put inside.
    QTest::mouseClick(m_card->findChild<PictureButton *>(QStringLiteral("cmdAssocia")), Qt::LeftButton);
    QVERIFY(QFileInfo(folder).isDir());
    m_folder->write(QStringLiteral("Cliente_7/preventivo.txt"), "preventivo");

    // A second click opens the same folder again and leaves its contents alone.
    QTest::mouseClick(m_card->findChild<PictureButton *>(QStringLiteral("cmdAssocia")), Qt::LeftButton);
    QCOMPARE(memories, (QStringList{QStringLiteral("7"), QStringLiteral("7")}));
    QCOMPARE(m_ui->modalWindows, (QStringList{QStringLiteral("frmCartella"), QStringLiteral("frmCartella")}));
    const QString url = QUrl::fromLocalFile(folder).toString();
    QCOMPARE(m_ui->openedUrls, (QStringList{url, url}));
    QCOMPARE(m_folder->read(QStringLiteral("Cliente_7/preventivo.txt")), QByteArray("preventivo"));
    QVERIFY(m_ui->messages.isEmpty());

    // "Chiudi" opens nothing.
    m_ui->onModal = [](QDialog *dialog) {
        dialog->show();
        click(dialog, "btnChiudi");
        return dialog->result();
    };
    m_card->cmdAssociaClick();
    // Still the two URLs from before: Chiudi opened nothing.
    QCOMPARE(m_ui->openedUrls.size(), 2);
}

void AttachmentsTest::folderThatCannotBeCreated()
{
    // A file named Cliente_7 blocks creating a folder of that name.
    m_folder->write(QStringLiteral("Cliente_7"), "un file");
    TfrmCartella window(m_card);
    QCOMPARE(window.windowTitle(), QStringLiteral(" Gestione cartella abbinata alla scheda corrente"));
    // The number is padded with blanks.
    window.lblMemory->setText(QStringLiteral(" 7 "));
    window.show();
    // The failure comes out of the click handler as std::runtime_error. The window stays open, and
    // nothing is opened.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, window.btnApriCartellaClick());
    QVERIFY(window.isVisible());
    QVERIFY(m_ui->openedUrls.isEmpty());
}

QTEST_MAIN(AttachmentsTest)
#include "tst_attachments.moc"
