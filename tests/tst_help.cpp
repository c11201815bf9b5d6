/*
 * Tests the help content and the windows that show it: the paragraphs, titles and joined texts of
 * HelpTopics, the help, information and splash dialogs, the help command of each window, the PDF
 * user guide, and the program files the build lays out. Modal dialogs go through an onModal hook
 * on the fake interaction, which recordModals installs. The hook records what each dialog shows
 * into m_shown, lets an optional m_drive callback operate the dialog while it is alive, and
 * returns Rejected. Checks on a shown window therefore run either inside m_drive or, from the
 * record, after the opening command returns.
 */
#include "start/ui/Avvio.h"
#include "app/Crypt.h"
#include "app/ui/Guida.h"
#include "app/HelpTopics.h"
#include "start/ui/Info.h"
#include "app/ui/LinkLabel.h"
#include "start/ui/Password.h"
#include "app/PasswordFile.h"
#include "app/ui/PictureButton.h"
#include "start/ui/Splash.h"
#include "app/ui/UserGuide.h"
#include "start/ui/WindowSet.h"
#include "backup/ui/Backup.h"
#include "checks/ui/CalcolaCF.h"
#include "customers/ui/AllegaCartella.h"
#include "customers/ui/Cartella.h"
#include "customers/ui/Clienti.h"
#include "export/ui/ExpClienti.h"
#include "export/ui/ExpRegistro.h"
#include "lists/ui/TrovaClienti.h"
#include "register/ui/Registro.h"
#include "summary/ui/MenuRiepCosti.h"
#include "summary/ui/RiepCosti.h"
#include "summary/ui/Grafico.h"

#include "FakeInteraction.h"
#include "TestFolder.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// What a help window showed while it was open.
struct Shown {
    // objectName of the dialog, compared with names such as frmGuida.
    QString name;
    QString caption;
    // title, text and boxText are filled only for help windows. They hold the title label, the
    // text the window was given, and what its text box displays.
    QString title;
    QString text;
    QString boxText;
    // The dialog's parent, used to check which window owns it.
    QObject *owner = nullptr;
    // A QPointer becomes null once the dialog is deleted, which lets a test confirm that each
    // window is gone after closing.
    QPointer<QDialog> window;
};

// The next control that the Tab key reaches.
QWidget *nextTab(QWidget *from)
{
    // Follows the focus chain from from, skipping controls that take no Tab focus. If no other
    // control qualifies, the walk comes back to from itself.
    QWidget *w = from->nextInFocusChain();
    // Stopping at from keeps a chain with no other tab stop from looping forever.
    while (w != from && !(w->focusPolicy() & Qt::TabFocus))
        w = w->nextInFocusChain();
    return w;
}

// The expected full text of the customer export topic: three paragraphs joined by CR LF CR LF.
// exportTopics compares it character for character.
const QString kExportClienti = QStringLiteral(
    "Il pulsante Esporta archivio consente di esportare i dati anagrafici di tutti i clienti in un foglio di "
    "lavoro di Microsoft Excel, che potr\u00E0 essere aperto con qualsiasi software in grado di gestire i file "
    "in formato XLS (ad esempio, con Open Office, Libre Office o Microsoft Office). Le ultime colonne del "
    "foglio riportano il CAP, il sesso e l'indicazione Da ricontattare. Le date di nascita e di rilascio sono "
    "date del foglio di calcolo, che si possono ordinare; CAP, codici fiscali, partite IVA, telefoni e numeri "
    "di carta restano testi e conservano gli zeri iniziali.\r\n\r\n"
    "Dopo aver aperto la finestra contenente la griglia dei dati, bisogna fare clic sull'icona di Excel. "
    "Questa operazione crea in tempo reale un file in formato XLS contenente le schede in archivio, che "
    "potr\u00E0 essere aperto immediatamente rispondendo affermativamente al messaggio di domanda che "
    "appare.\r\n\r\n"
    "A questo punto \u00E8 sufficiente salvare il file sul proprio disco fisso assegnandogli un nome qualsiasi.");
// The expected full text of the register export topic, built the same way as the customer one.
const QString kExportRegistro = QStringLiteral(
    "Il pulsante Esporta archivio consente di esportare il Registro delle operazioni in un foglio di lavoro "
    "di Microsoft Excel, che potr\u00E0 essere aperto con qualsiasi software in grado di gestire i file in "
    "formato XLS (ad esempio, con Open Office, Libre Office o Microsoft Office). Il totale dovuto, l'acconto "
    "e il saldo sono numeri, che il foglio di calcolo pu\u00F2 sommare, e le date sono date, che si possono "
    "ordinare; un importo o una data che non si pu\u00F2 leggere resta scritto com'\u00E8, come testo. Numeri di "
    "documento e codici fiscali restano testi e conservano gli zeri iniziali.\r\n\r\n"
    "Dopo aver aperto la finestra contenente la griglia dei dati, bisogna fare clic sull'icona di Excel. "
    "Questa operazione crea in tempo reale un file in formato XLS contenente le schede in archivio, che "
    "potr\u00E0 essere aperto immediatamente rispondendo affermativamente al messaggio di domanda che "
    "appare.\r\n\r\n"
    "A questo punto \u00E8 sufficiente salvare il file sul proprio disco fisso assegnandogli un nome qualsiasi.");

// A mailto link whose subject and body are left unescaped. The information window must pass this
// exact string to the URL opener and quote it in mailCommand.
const QString kMail = QStringLiteral(
    "mailto:info@quorvia.it?subject=Software Quorvia 3.0&body=Salve, desidererei avere le seguenti "
    "informazioni sul software in oggetto:");

} // namespace

// Lets HelpTopic be used as a data column and with QFETCH.
Q_DECLARE_METATYPE(HelpTopic)

class HelpTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void openings_data();
    void openings();
    void generalTopicOrder();
    void exportTopics();
    void textJoinsParagraphs();
    void firstPasswordInHelp();
    void commandsTheHelpNames_data();
    void commandsTheHelpNames();

    void twoHelpCommandsInARow();
    void everyHelpCommand_data();
    void everyHelpCommand();
    void helpWindow();
    void informationWindow();
    void splashWindow();

    void userGuide();
    void programFiles();

private:
    void recordModals();

    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<FakeInteraction> m_ui;
    std::unique_ptr<WindowSet> m_windows;
    // One entry per modal dialog opened during the current test, in order.
    QList<Shown> m_shown;
    // An optional callback that operates the dialog while the hook records it; null unless a test
    // sets it.
    std::function<void(QDialog *)> m_drive;
};

void HelpTest::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_ui = std::make_unique<FakeInteraction>();
    m_windows = std::make_unique<WindowSet>();
    m_shown.clear();
    m_drive = nullptr;
    // Installed last, because the hook is stored on the m_ui created just above and captures this
    // test object.
    recordModals();
}

void HelpTest::cleanup()
{
    // The windows are released before the interaction and the folder.
    m_windows.reset();
    m_ui.reset();
    m_folder.reset();
}

void HelpTest::recordModals()
{
    m_ui->onModal = [this](QDialog *dialog) {
        // Name, caption, parent and a guarded pointer are taken before m_drive runs, so the record
        // reflects the dialog as it was opened.
        Shown s;
        s.name = dialog->objectName();
        s.caption = dialog->windowTitle();
        s.owner = dialog->parent();
        s.window = dialog;
        // Only help windows supply title and text; for other dialogs those fields stay empty.
        if (auto *help = qobject_cast<TfrmGuida *>(dialog)) {
            s.title = help->lblTitolo->text();
            s.text = help->helpText();
            s.boxText = help->txtGuida->toPlainText();
        }
        m_shown.append(s);
        if (m_drive)
            m_drive(dialog);
        // Every modal run ends as Rejected, whatever the driver did.
        return int(QDialog::Rejected);
    };
}

void HelpTest::openings_data()
{
    QTest::addColumn<HelpTopic>("topic");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("opening");
    // Each row gives a topic, a paragraph id and the words that paragraph must start with.
    const struct {
        HelpTopic topic;
        const char *id;
        const char *opening;
    } rows[] = {
        {HelpTopic::Clienti, "C1", "L'applicazione Anagrafica Clienti memorizza le informazioni relative alle persone"},
        {HelpTopic::Clienti, "C2", "Per inserire una scheda in archivio, bisogna fare clic"},
        {HelpTopic::Clienti, "C3", "Nell'archivio anagrafico dei clienti è possibile annotare cognome, nome"},
        {HelpTopic::Clienti, "C4", "Se esistono importanti questioni in sospeso con la persona"},
        {HelpTopic::Clienti, "C5", "Il pulsante Duplica è utile se si ha bisogno"},
        {HelpTopic::Clienti, "C6", "La funzione Cartella associata rende possibile abbinare alla scheda"},
        {HelpTopic::Clienti, "C7", "Per trovare le schede dei clienti in archivio è"},
        {HelpTopic::Clienti, "C8", "La funzione Allega file consente di abbinare alla scheda"},
        {HelpTopic::Clienti, "C9", "Appositi pulsanti consentono di controllare la validità del codice"},
        {HelpTopic::Clienti, "C10", "La scheda di ogni singolo cliente può essere visualizzata"},
        {HelpTopic::Registro, "R1", "L'applicazione Registro Incassi permette di archiviare le schede riguardanti"},
        {HelpTopic::Registro, "R2", "Per inserire una nuova scheda basta fare clic sul"},
        {HelpTopic::Registro, "R3", "Il pulsante contraddistinto dalla freccia verde presente a destra"},
        {HelpTopic::Registro, "R4", "Per aggiornare una scheda esistente, bisogna richiamarla nella finestra"},
        {HelpTopic::Registro, "R5", "Il pulsante Duplica è utile se si ha bisogno"},
        {HelpTopic::Registro, "R6", "Ciascuna operazione va dettagliata indicando il numero e la"},
        {HelpTopic::Registro, "R7", "La casella Conto da saldare deve essere spuntata se"},
        {HelpTopic::Registro, "R8", "Le ricerche funzionano anche con chiave parziale, ossia indicando"},
        {HelpTopic::Registro, "R9", "L'utente del software ha la possibilità di allegare fino"},
        {HelpTopic::Registro, "R10", "Il pulsante Stampa permette di stampare su carta la"},
        {HelpTopic::Entrate, "E1", "L'applicazione Riepilogo Entrate consente di ottenere un estratto conto"},
        {HelpTopic::Entrate, "E2", "Per ottenere il riepilogo degli incassi percepiti in un"},
        {HelpTopic::Entrate, "E3", "L'estratto conto che si ottiene mostra l'elenco di tutte"},
        {HelpTopic::Entrate, "E4", "Per ottenere il riepilogo di tutti gli importi incassati"},
        {HelpTopic::EsportaClienti, "X1", "Il pulsante Esporta archivio consente di esportare i dati"},
        {HelpTopic::EsportaClienti, "X2", "Dopo aver aperto la finestra contenente la griglia dei"},
        {HelpTopic::EsportaClienti, "X3", "A questo punto è sufficiente salvare il file sul"},
        {HelpTopic::EsportaRegistro, "Y1", "Il pulsante Esporta archivio consente di esportare il Registro"},
        {HelpTopic::EsportaRegistro, "Y2", "Dopo aver aperto la finestra contenente la griglia dei"},
        {HelpTopic::EsportaRegistro, "Y3", "A questo punto è sufficiente salvare il file sul"},
        {HelpTopic::Generale, "G1", "Quorvia 3.0 è un software facile e intuitivo"},
        {HelpTopic::Generale, "G26", "Tutti gli archivi di Quorvia 3.0 possono"},
        {HelpTopic::Generale, "G27", "Il software può essere utilizzato anche in una rete"},
        {HelpTopic::Generale, "G28", "Quorvia 3.0 può essere utilizzato anche su"},
        {HelpTopic::Generale, "G29", "L'accesso al software è protetto da una password aggiornabile"},
        {HelpTopic::Generale, "G30", "Quorvia 3.0 è quindi l'applicazione ideale per"},
    };
    for (const auto &r : rows) {
        const QString id = QLatin1String(r.id);
        // G26..G30 are the last five of the general topic's thirty.
        const int index = id.mid(1).toInt() - 1;
        // The openings are decoded as UTF-8 because several contain accented letters.
        QTest::newRow(r.id) << r.topic << index << QString::fromUtf8(r.opening);
    }
}

void HelpTest::openings()
{
    QFETCH(HelpTopic, topic);
    QFETCH(int, index);
    QFETCH(QString, opening);
    const QStringList paragraphs = HelpTopics::paragraphs(topic);
    // Checked first, so a short list fails cleanly instead of indexing out of range. On a
    // mismatch, the first 80 characters of the paragraph are printed.
    QVERIFY(index < paragraphs.size());
    QVERIFY2(paragraphs[index].startsWith(opening), qPrintable(paragraphs[index].left(80)));
}

void HelpTest::generalTopicOrder()
{
    const QStringList general = HelpTopics::paragraphs(HelpTopic::Generale);
    QCOMPARE(general.size(), 30);
    QCOMPARE(HelpTopics::paragraphs(HelpTopic::Clienti).size(), 10);
    QCOMPARE(HelpTopics::paragraphs(HelpTopic::Registro).size(), 10);
    QCOMPARE(HelpTopics::paragraphs(HelpTopic::Entrate).size(), 4);
    // The general topic is G1, then the ten customer, ten register and four income paragraphs,
    // then five of its own: 1 + 10 + 10 + 4 + 5 = 30. The offsets 1, 11 and 21 follow from that
    // layout, and general.mid(25) is the last five.
    QCOMPARE(general.mid(1, 10), HelpTopics::paragraphs(HelpTopic::Clienti));
    QCOMPARE(general.mid(11, 10), HelpTopics::paragraphs(HelpTopic::Registro));
    QCOMPARE(general.mid(21, 4), HelpTopics::paragraphs(HelpTopic::Entrate));
    // The guide's general section holds G1 and G26 to G30 only.
    const QStringList own = HelpTopics::ownParagraphs(HelpTopic::Generale);
    QCOMPARE(own, QStringList{general[0]} + general.mid(25));

    // Titles are compared to the letter, including the final full stop.
    QCOMPARE(HelpTopics::title(HelpTopic::Generale), QStringLiteral("Uno sguardo ad Quorvia 3.0."));
    QCOMPARE(HelpTopics::title(HelpTopic::Clienti), QStringLiteral("Applicazione Anagrafica Clienti."));
    QCOMPARE(HelpTopics::title(HelpTopic::Registro), QStringLiteral("Applicazione Registro Incassi."));
    QCOMPARE(HelpTopics::title(HelpTopic::Entrate), QStringLiteral("Applicazione Riepilogo Entrate."));
    QCOMPARE(HelpTopics::title(HelpTopic::EsportaClienti),
             QStringLiteral("Esportazione archivio clienti in Microsoft Excel."));
    QCOMPARE(HelpTopics::title(HelpTopic::EsportaRegistro),
             QStringLiteral("Esportazione Registro operazioni in Microsoft Excel."));
}

void HelpTest::exportTopics()
{
    // Compared with the whole literals above, so any change of wording or of separator shows up
    // here.
    QCOMPARE(HelpTopics::text(HelpTopic::EsportaClienti), kExportClienti);
    QCOMPARE(HelpTopics::text(HelpTopic::EsportaRegistro), kExportRegistro);
}

void HelpTest::textJoinsParagraphs()
{
    // For every topic, text must be the paragraphs joined with CR LF CR LF. Each paragraph must be
    // a single trimmed line, longer than 80 characters, ending in a full stop.
    for (HelpTopic topic : HelpTopics::all()) {
        const QStringList paragraphs = HelpTopics::paragraphs(topic);
        QCOMPARE(HelpTopics::text(topic), paragraphs.join(QStringLiteral("\r\n\r\n")));
        for (const QString &p : paragraphs) {
            QVERIFY(p.size() > 80);
            QVERIFY(!p.contains(QLatin1Char('\r')) && !p.contains(QLatin1Char('\n')));
            QCOMPARE(p, p.trimmed());
            QVERIFY2(p.endsWith(QLatin1Char('.')), qPrintable(p.right(40)));
        }
    }
}

void HelpTest::firstPasswordInHelp()
{
    // at(28) is G29, the paragraph about access to the software.
    const QString g29 = HelpTopics::paragraphs(HelpTopic::Generale).at(28);
    // The first double-quoted run is the initial password. The same paragraph must tell the user
    // to type it without the quotes.
    const QRegularExpressionMatch quoted = QRegularExpression(QStringLiteral("\"([^\"]+)\"")).match(g29);
    QVERIFY(quoted.hasMatch());
    QCOMPARE(quoted.captured(1), QStringLiteral("benvenutonuovo"));
    QVERIFY(g29.contains(QStringLiteral("senza virgolette")));
    // What the installation stores for it.
    QCOMPARE(Crypt::scramble(PasswordFile::normalized(quoted.captured(1))),
             QStringLiteral("A154E125347FA8A09CE0B4486655"));
}

// The buttons and boxes the help texts tell the user to click, in the
// windows where they are.
void HelpTest::commandsTheHelpNames_data()
{
    // Each row expands into one test per caption, named after the window and the caption.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    const struct {
        const char *window;
        const char *captions;
    } rows[] = {
        {"frmPassword", "Cambia password"},
        {"frmClienti", "Nuovo|Salva|Trova|Duplica|Da ricontattare|Cartella associata|Allega file|Crea PDF|"
                       "Esporta archivio"},
        {"frmCartella", "Apri cartella"},
        {"frmAllegaCartella", "Sfoglia|Apri|Applica e chiudi"},
        {"frmTrovaClienti", "Cerca|Trova"},
        {"frmRegistro", "Nuovo|Salva|Trova|Duplica|Allega file|Calcola|Conto da saldare|Stampa"},
        {"frmMenuRiepCosti", "Visualizza riepilogo"},
        {"frmRiepCosti", "Trova|Stampa riepilogo|Grafico"},
        {"frmGrafico", "Stampa|Salva immagine"},
        {"frmBackup", "Crea copia adesso|Ripristina|Copia su"},
    };
    for (const auto &r : rows) {
        // Captions are separated by '|' in the table above.
        for (const QString &caption : QString::fromUtf8(r.captions).split(QLatin1Char('|')))
            QTest::addRow("%s %s", r.window, qPrintable(caption)) << QString::fromLatin1(r.window) << caption;
    }
}

void HelpTest::commandsTheHelpNames()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    // Windows that WindowSet already built are used as they are. The others are created here,
    // owned by fresh, and destroyed at the end of the test.
    std::unique_ptr<QWidget> fresh;
    QWidget *shown = nullptr;
    if (window == QLatin1String("frmPassword"))
        shown = m_windows->frmPassword;
    else if (window == QLatin1String("frmClienti"))
        shown = m_windows->frmClienti;
    else if (window == QLatin1String("frmRegistro"))
        shown = m_windows->frmRegistro;
    else if (window == QLatin1String("frmMenuRiepCosti"))
        shown = m_windows->frmMenuRiepCosti;
    else if (window == QLatin1String("frmCartella"))
        fresh = std::make_unique<TfrmCartella>(m_windows->frmClienti);
    else if (window == QLatin1String("frmAllegaCartella"))
        fresh = std::make_unique<TfrmAllegaCartella>(m_windows->frmClienti);
    else if (window == QLatin1String("frmTrovaClienti"))
        fresh = std::make_unique<TfrmTrovaClienti>(m_windows->frmClienti);
    else if (window == QLatin1String("frmGrafico"))
        fresh = std::make_unique<TfrmGrafico>(nullptr, MonthlyTakings::Result{});
    else if (window == QLatin1String("frmBackup"))
        fresh = std::make_unique<TfrmBackup>(m_windows->frmAvvio);
    else
        fresh = std::make_unique<TfrmRiepCosti>(m_windows->frmMenuRiepCosti);
    if (fresh)
        shown = fresh.get();
    QStringList captions;
    // findChildren searches recursively, so buttons inside nested panels are counted too.
    for (const QAbstractButton *button : shown->findChildren<QAbstractButton *>())
        captions.append(button->text());
    // Captions may carry a symbol or an ellipsis around the words.
    QVERIFY2(captions.filter(QRegularExpression(QStringLiteral("(^|\\W)%1(\\W|$)")
                                                    .arg(QRegularExpression::escape(caption))))
                 .size() > 0,
             qPrintable(captions.join(QStringLiteral(" / "))));
}

void HelpTest::twoHelpCommandsInARow()
{
    TfrmAvvio *menu = m_windows->frmAvvio;
    TfrmClienti *card = m_windows->frmClienti;
    // Clicks the main menu's help picture and then the customer card's help button, one after the
    // other.
    QTest::mouseClick(menu->findChild<PictureButton *>(QStringLiteral("imgGuida")), Qt::LeftButton);
    QTest::mouseClick(card->findChild<PictureButton *>(QStringLiteral("cmdGuida")), Qt::LeftButton);

    QCOMPARE(m_ui->modalWindows, QStringList({QStringLiteral("frmGuida"), QStringLiteral("frmGuida")}));
    QCOMPARE(m_shown.size(), 2);
    // Each one a fresh window, owned by its caller and gone once closed.
    QCOMPARE(m_shown[0].owner, menu);
    QCOMPARE(m_shown[1].owner, card);
    QVERIFY(m_shown[0].window.isNull());
    QVERIFY(m_shown[1].window.isNull());

    QCOMPARE(m_shown[0].title, QStringLiteral("Uno sguardo ad Quorvia 3.0."));
    QCOMPARE(m_shown[0].text, HelpTopics::text(HelpTopic::Generale));
    QVERIFY(m_shown[0].text.startsWith(QStringLiteral("Quorvia 3.0 \u00E8 un software facile e intuitivo")));
    // The box shows paragraphs separated by a bare blank line, while text keeps the CR LF pairs.
    QCOMPARE(m_shown[0].boxText, HelpTopics::paragraphs(HelpTopic::Generale).join(QStringLiteral("\n\n")));

    QCOMPARE(m_shown[1].title, QStringLiteral("Applicazione Anagrafica Clienti."));
    QCOMPARE(m_shown[1].text, HelpTopics::text(HelpTopic::Clienti));
    QVERIFY(m_shown[1].text.startsWith(
        QStringLiteral("L'applicazione Anagrafica Clienti memorizza le informazioni relative alle persone")));
    // Ten customer paragraphs give nine separators.
    QCOMPARE(m_shown[1].text.count(QStringLiteral("\r\n\r\n")), 9);
    QCOMPARE(m_shown[1].boxText, HelpTopics::paragraphs(HelpTopic::Clienti).join(QStringLiteral("\n\n")));
    // The customer help must not include the general introduction.
    QVERIFY(!m_shown[1].boxText.contains(HelpTopics::paragraphs(HelpTopic::Generale).first()));
}

void HelpTest::everyHelpCommand_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<HelpTopic>("topic");
    // Each row pairs a window with the topic its help command must show.
    QTest::newRow("main menu") << "frmAvvio" << HelpTopic::Generale;
    QTest::newRow("customer card") << "frmClienti" << HelpTopic::Clienti;
    QTest::newRow("register card") << "frmRegistro" << HelpTopic::Registro;
    QTest::newRow("income statement") << "frmRiepCosti" << HelpTopic::Entrate;
    QTest::newRow("customer export") << "frmExpClienti" << HelpTopic::EsportaClienti;
    QTest::newRow("register export") << "frmExpRegistro" << HelpTopic::EsportaRegistro;
    QTest::newRow("copies of safety") << "frmBackup" << HelpTopic::Backup;
    QTest::newRow("codice fiscale") << "frmCalcolaCF" << HelpTopic::CodiceFiscale;
}

void HelpTest::everyHelpCommand()
{
    QFETCH(QString, window);
    QFETCH(HelpTopic, topic);
    std::unique_ptr<QWidget> fresh;
    QWidget *owner = nullptr;
    // Windows from WindowSet are driven through their click handlers. The others are created here,
    // owned by fresh, and clicked with the mouse.
    if (window == QLatin1String("frmAvvio")) {
        owner = m_windows->frmAvvio;
        m_windows->frmAvvio->imgGuidaClick();
    } else if (window == QLatin1String("frmClienti")) {
        owner = m_windows->frmClienti;
        m_windows->frmClienti->cmdGuidaClick();
    } else if (window == QLatin1String("frmRegistro")) {
        owner = m_windows->frmRegistro;
        m_windows->frmRegistro->cmdGuidaClick();
    } else if (window == QLatin1String("frmRiepCosti")) {
        auto *statement = new TfrmRiepCosti(m_windows->frmMenuRiepCosti);
        fresh.reset(statement);
        owner = statement;
        QTest::mouseClick(statement->imgGuida, Qt::LeftButton);
    } else if (window == QLatin1String("frmCalcolaCF")) {
        auto *compute = new TfrmCalcolaCF(m_windows->frmClienti);
        fresh.reset(compute);
        owner = compute;
        QTest::mouseClick(compute->btnGuida, Qt::LeftButton);
    } else if (window == QLatin1String("frmBackup")) {
        auto *backup = new TfrmBackup(m_windows->frmAvvio);
        fresh.reset(backup);
        owner = backup;
        QTest::mouseClick(backup->imgGuida, Qt::LeftButton);
    } else {
        // Both export windows share ExportWindow; the cast gives the conditional a single type.
        // Each one is created with the card it exports from.
        ExportWindow *exporter = window == QLatin1String("frmExpClienti")
                                     ? static_cast<ExportWindow *>(new TfrmExpClienti(m_windows->frmClienti))
                                     : new TfrmExpRegistro(m_windows->frmRegistro);
        fresh.reset(exporter);
        owner = exporter;
        QTest::mouseClick(exporter->findChild<PictureButton *>(QStringLiteral("cmdGuida")), Qt::LeftButton);
    }
    // One dialog per command, named frmGuida, owned by the window that asked, and showing that
    // topic's title and text.
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].name, QStringLiteral("frmGuida"));
    QCOMPARE(m_shown[0].owner, owner);
    QCOMPARE(m_shown[0].title, HelpTopics::title(topic));
    QCOMPARE(m_shown[0].text, HelpTopics::text(topic));
}

void HelpTest::helpWindow()
{
    // The driver checks the help dialog from inside its modal run, while the dialog still exists.
    m_drive = [this](QDialog *dialog) {
        auto *help = qobject_cast<TfrmGuida *>(dialog);
        QVERIFY(help);
        help->show();
        // The title begins with a blank; the window has no close button, and equal minimum and
        // maximum sizes make it fixed.
        QCOMPARE(help->windowTitle(), QStringLiteral(" Guida all'utilizzo del software"));
        QVERIFY(!(help->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(help->minimumSize(), help->maximumSize());
        QVERIFY(help->txtGuida->isReadOnly());
        QCOMPARE(help->btnChiudi->text(), QStringLiteral("Chiudi"));
        QCOMPARE(help->lnkWeb->text(), QStringLiteral("Visualizza guida in formato PDF"));
        // Focus starts on Chiudi, and Tab moves next to the text box.
        QCOMPARE(help->focusWidget(), help->btnChiudi);
        QCOMPARE(nextTab(help->btnChiudi), help->txtGuida);

        // The link and its picture: orange while the button is down.
        QCOMPARE(help->lnkWeb->colour(), LinkLabel::DarkBlue);
        // Pressing either the link or its PDF picture turns the link orange, in colour() and in
        // the palette's text colour; releasing restores dark blue.
        QTest::mousePress(help->lnkWeb, Qt::LeftButton);
        QCOMPARE(help->lnkWeb->colour(), LinkLabel::Orange);
        QCOMPARE(help->lnkWeb->palette().color(QPalette::WindowText), LinkLabel::Orange);
        QTest::mouseRelease(help->lnkWeb, Qt::LeftButton);
        QCOMPARE(help->lnkWeb->colour(), LinkLabel::DarkBlue);
        QTest::mousePress(help->imgPDF, Qt::LeftButton);
        QCOMPARE(help->lnkWeb->colour(), LinkLabel::Orange);
        QTest::mouseRelease(help->imgPDF, Qt::LeftButton);
        QCOMPARE(help->lnkWeb->colour(), LinkLabel::DarkBlue);
        // Both opened the guide, and the window stayed open.
        QVERIFY(help->isVisible());

        // Chiudi hides the dialog, which ends the driver's checks.
        QTest::mouseClick(help->btnChiudi, Qt::LeftButton);
        QVERIFY(!help->isVisible());
    };
    m_windows->frmAvvio->imgGuidaClick();
    QCOMPARE(m_shown.size(), 1);
    // The guide is expected in the test folder under the name Guida.pdf.
    const QString guide = QDir(m_folder->path()).filePath(QStringLiteral("Guida.pdf"));
    // guideCommand is that path wrapped in double quotes.
    QCOMPARE(TfrmGuida::guideCommand(), QLatin1Char('"') + guide + QLatin1Char('"'));
    const QString url = QUrl::fromLocalFile(guide).toString();
    // One file URL per opening, two in total: one from the link and one from the picture.
    QCOMPARE(m_ui->openedUrls, QStringList({url, url}));
    // No guide in the folder: the program itself says nothing.
    QVERIFY(!QFile::exists(guide));
    QVERIFY(m_ui->messages.isEmpty());
}

void HelpTest::informationWindow()
{
    // mailCommand is kMail wrapped in double quotes.
    QCOMPARE(TfrmInfo::mailCommand(), QLatin1Char('"') + kMail + QLatin1Char('"'));
    m_drive = [](QDialog *dialog) {
        auto *info = qobject_cast<TfrmInfo *>(dialog);
        QVERIFY(info);
        info->show();
        QCOMPARE(info->windowTitle(), QStringLiteral(" Informazioni su Quorvia 3.0"));
        QVERIFY(!(info->windowFlags() & Qt::WindowCloseButtonHint));
        // The link shows the window's mail address constant.
        QCOMPARE(info->lnkWeb->text(), TfrmInfo::MailAddress);
        QCOMPARE(info->btnChiudi->text(), QStringLiteral("Chiudi"));
        // Pressing the picture colours the link; then the picture's click and the link's click
        // each open the mail link, two openings in all.
        QTest::mousePress(info->imgEmail, Qt::LeftButton);
        QCOMPARE(info->lnkWeb->colour(), LinkLabel::Orange);
        QTest::mouseRelease(info->imgEmail, Qt::LeftButton);
        QCOMPARE(info->lnkWeb->colour(), LinkLabel::DarkBlue);
        QTest::mouseClick(info->lnkWeb, Qt::LeftButton);
        QTest::mouseClick(info->btnChiudi, Qt::LeftButton);
        QVERIFY(!info->isVisible());
    };
    QTest::mouseClick(m_windows->frmAvvio->findChild<PictureButton *>(QStringLiteral("imgInfo")), Qt::LeftButton);
    QCOMPARE(m_ui->modalWindows, QStringList{QStringLiteral("frmInfo")});
    QCOMPARE(m_shown[0].owner, m_windows->frmAvvio);
    QVERIFY(m_shown[0].window.isNull());
    // Subject and body reach the shell unescaped, blanks, comma and colon included.
    QCOMPARE(m_ui->openedUrls, QStringList({kMail, kMail}));
}

void HelpTest::splashWindow()
{
    m_drive = [](QDialog *dialog) {
        auto *splash = qobject_cast<TfrmSplash *>(dialog);
        QVERIFY(splash);
        splash->show();
        QVERIFY(splash->windowTitle().startsWith(QStringLiteral(" Quorvia 3.0 - ")));
        QVERIFY(!(splash->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(splash->btnChiudi->text(), QStringLiteral("Chiudi"));
        QTest::mousePress(splash->lnkWeb, Qt::LeftButton);
        QCOMPARE(splash->lnkWeb->colour(), LinkLabel::Orange);
        QTest::mouseRelease(splash->lnkWeb, Qt::LeftButton);
        QCOMPARE(splash->lnkWeb->colour(), LinkLabel::DarkBlue);
        QTest::mouseClick(splash->imgWeb, Qt::LeftButton);
        QTest::mouseClick(splash->btnChiudi, Qt::LeftButton);
        QVERIFY(!splash->isVisible());
    };
    QTest::mouseClick(m_windows->frmAvvio->findChild<PictureButton *>(QStringLiteral("imgCopyright")),
                      Qt::LeftButton);
    QCOMPARE(m_ui->modalWindows, QStringList{QStringLiteral("frmSplash")});
    QCOMPARE(m_shown[0].owner, m_windows->frmAvvio);
    QVERIFY(m_shown[0].window.isNull());
    // The link and the picture each open the web site once.
    QCOMPARE(m_ui->openedUrls, QStringList({TfrmAvvio::WebSite, TfrmAvvio::WebSite}));
}

void HelpTest::userGuide()
{
    const QString pdf = m_folder->file(UserGuide::FileName);
    // write succeeds on a file path and produces a file starting with the PDF signature. Given the
    // folder's own path, it returns false.
    QVERIFY(UserGuide::write(pdf));
    QVERIFY(m_folder->read(UserGuide::FileName).startsWith("%PDF-"));
    QVERIFY(!UserGuide::write(m_folder->path()));

    const QString html = UserGuide::html();
    // The HTML source must contain every topic title, escaped as HTML.
    for (HelpTopic topic : HelpTopics::all())
        QVERIFY(html.contains(HelpTopics::title(topic).toHtmlEscaped()));

    // Reading the PDF back needs the external pdftotext tool; if it is not on the path, the test
    // fails with this message.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is needed to read the guide back");
    QProcess reader;
    // -enc UTF-8 keeps accented letters intact, and '-' sends the extracted text to standard
    // output.
    reader.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // Waits up to 60000 ms, one minute.
    QVERIFY(reader.waitForFinished(60000));
    QString text = QString::fromUtf8(reader.readAllStandardOutput());
    // Every run of whitespace, line breaks included, collapses to one blank, so phrases split
    // across PDF lines still match.
    text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    QVERIFY(text.contains(QStringLiteral("Guida all'utilizzo del software")));
    // Headings are numbered from 1 in the order of HelpTopics::all(), as "n. title", and each must
    // appear after the previous one. last starts at -1, so a first heading at offset 0 passes,
    // while a missing heading returns -1 and fails.
    int number = 0;
    qsizetype last = -1;
    for (HelpTopic topic : HelpTopics::all()) {
        const QString heading = QStringLiteral("%1. %2").arg(++number).arg(HelpTopics::title(topic));
        const qsizetype at = text.indexOf(heading);
        QVERIFY2(at > last, qPrintable(heading));
        last = at;
    }
    QVERIFY(text.contains(QStringLiteral("\"benvenutonuovo\"")));
    QVERIFY(text.contains(QStringLiteral("Il pulsante Esporta archivio consente di esportare il Registro")));
    // Network use: several workstations change cards at once, and are asked
    // before replacing changes made elsewhere.
    QVERIFY(text.contains(QStringLiteral("modificare le schede degli stessi archivi nello stesso momento")));
    QVERIFY(text.contains(QStringLiteral("modificata da un'altra postazione dopo essere stata visualizzata")));
    // The sentence limiting use to one workstation at a time must not appear.
    QVERIFY(!text.contains(QStringLiteral("una sola postazione alla volta")));
}

// What the build lays out for the installation to copy.
void HelpTest::programFiles()
{
    // The build directory comes from an environment variable; the program files sit in its
    // program_files subfolder.
    const QDir built(qEnvironmentVariable("QUORVIA_BINARY_DIR") + QStringLiteral("/program_files"));
    QVERIFY2(built.exists(PasswordFile::FileName), "the build writes the program files (target program_files)");
    QFile password(built.filePath(PasswordFile::FileName));
    QVERIFY(password.open(QIODevice::ReadOnly));
    // The password file is INI-style text with CR LF line ends, holding the same stored value that
    // firstPasswordInHelp computes.
    QCOMPARE(password.readAll(), QByteArray("[Accesso]\r\nValore=A154E125347FA8A09CE0B4486655\r\n"));
    // readPassword returns the normalised password in upper case.
    QCOMPARE(PasswordFile::readPassword(built.filePath(PasswordFile::FileName)), QStringLiteral("BENVENUTONUOVO"));
    QFile guide(built.filePath(UserGuide::FileName));
    QVERIFY(guide.open(QIODevice::ReadOnly));
    // Only the first five bytes are checked: the PDF signature.
    QVERIFY(guide.read(5) == "%PDF-");
}

QTEST_MAIN(HelpTest)
#include "tst_help.moc"
