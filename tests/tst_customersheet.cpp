/*
 * Drives the customer card window through a fake interaction layer and checks the customer sheet
 * it produces, both as the filled report template and as text read back from the PDF files it
 * writes. Before each test, init builds a fresh temporary folder, a fake interaction and a window
 * set, and pins the report clock so the footer is predictable. cleanup removes them in reverse
 * order. The helpers find fields and buttons on the card by object name and feed them keystrokes
 * and mouse clicks, so each action goes through the same handlers a user would trigger. Printing
 * and preview are captured by pointing the fake at PDF files, which PdfReader then parses.
 */
#include "app/ui/Application.h"
#include "app/ui/OpenURL.h"
#include "app/ui/PictureButton.h"
#include "start/ui/WindowSet.h"
#include "customers/ui/Clienti.h"
#include "customers/CustomerRecord.h"
#include "reports/ui/CustomerSheet.h"

#include "FakeInteraction.h"
#include "PdfReader.h"
#include "TestFolder.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace {

// kPrinted is set as the report clock in init and also passed to fill directly. kFooter is the
// footer text this moment must produce, so the two constants change together.
const QDateTime kPrinted(QDate(2022, 3, 5), QTime(14, 5, 9));
const QString kFooter = QStringLiteral("Stampa eseguita in data 05/03/2022 alle ore 14:05:09");
// The confirmation shown after a successful PDF export, with its CRLF pairs. It is compared
// verbatim, so any change to the wording breaks twoPdfsLeaveTheSecond and answerOpensOrNot.
const QString kQuestion = QStringLiteral(
    "L'esportazione della scheda in PDF \u00E8 terminata con successo.\r\n\r\nSi vuole aprire il file?");

// The row titles as printed on paper, rows 1 to 24.
const QStringList kTitles = {
    QStringLiteral("Cognome e nome:"), QStringLiteral("Data di nascita:"), QStringLiteral("Comune di nascita:"),
    QStringLiteral("Sesso:"), QStringLiteral("Telefono preferenziale:"), QStringLiteral("Indirizzo di residenza:"),
    QStringLiteral("Comune di residenza:"), QStringLiteral("Modalit\u00E0 pagamento:"), QStringLiteral("Tel. casa:"),
    QStringLiteral("Tel. ufficio:"), QStringLiteral("Tel. cellulare:"), QStringLiteral("Fax:"),
    QStringLiteral("E-mail:"), QStringLiteral("Codice fiscale:"), QStringLiteral("Partita IVA:"),
    QStringLiteral("Carta di credito:"), QStringLiteral("IBAN:"), QStringLiteral("Tipo e numero documento:"),
    QStringLiteral("Ente di rilascio:"), QStringLiteral("Prodotti o servizi richiesti:"),
    QStringLiteral("Tariffa applicata:"), QStringLiteral("Tessera n."), QStringLiteral("Questioni in sospeso:"),
    QStringLiteral("Note:")};

// Builds a template object name from a prefix and a two-digit, zero-padded row number. For
// example, field("txtCampo", 7) gives "txtCampo07".
QString field(const char *prefix, int row)
{
    return QString::fromLatin1(prefix) + QString::number(row).rightJustified(2, QLatin1Char('0'));
}

// The text printed to the right of a row title on a pdftotext -layout page.
QString rowValue(const QString &page, const QString &title)
{
    // Matches titles by prefix after trimming the indentation, and the first matching line wins. A
    // title that begins another row's title would therefore pick whichever row comes first on the
    // page.
    for (const QString &line : PdfReader::lines(page)) {
        const QString start = line.trimmed();
        if (start.startsWith(title))
            return start.mid(title.size()).trimmed();
    }
    // A missing row yields this marker rather than an empty string, so a comparison against
    // QString() fails instead of passing silently.
    return QStringLiteral("<row %1 missing>").arg(title);
}

} // namespace

// QtTest runs every slot between init and cleanup, and each _data slot feeds rows to the slot of
// the same base name. m_card is borrowed from m_windows and is valid only between init and
// cleanup.
class CustomerSheetTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void emptyCardValues();
    void emptyCardPdf();
    void joinedValuesAreTrimmedPieces();
    void postcodeBeforeTown_data();
    void postcodeBeforeTown();
    void pdfDiffersFromPaper();
    void pdfDocumentInformation();
    void twoPdfsLeaveTheSecond();
    void answerOpensOrNot_data();
    void answerOpensOrNot();
    void printReachesPrinterWithUnsavedEdits();
    void cancelledPrintPrintsNothing();
    void unwritablePdfReachesApplicationHandler();

private:
    QLineEdit *edit(const char *name);
    void type(const char *name, const QString &text);
    void click(const char *name);
    // Tests read the card's PDF export from this fixed name inside the temporary folder.
    QString pdfPath() const { return m_folder->file(QStringLiteral("Contatto.pdf")); }

    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<FakeInteraction> m_ui;
    std::unique_ptr<WindowSet> m_windows;
    TfrmClienti *m_card = nullptr;
};

void CustomerSheetTest::init()
{
    // The clock is pinned before the windows are built, so every report made during the test is
    // stamped with kPrinted. cleanup sets it back to a null QDateTime.
    Report::setClock(kPrinted);
    m_folder = std::make_unique<TestFolder>();
    // Messages, print and preview dialogs, and opened URLs from the card are recorded here, and
    // the tests read them back.
    m_ui = std::make_unique<FakeInteraction>();
    m_windows = std::make_unique<WindowSet>();
    m_card = m_windows->frmClienti;
    m_card->show();
    m_card->activateWindow();
    // Keystrokes from type only reach the card once it is the active window. A failure here aborts
    // the test before any step runs.
    QVERIFY(QTest::qWaitForWindowActive(m_card));
}

void CustomerSheetTest::cleanup()
{
    // Teardown runs in reverse order of creation. The windows go first, so nothing still refers to
    // the fake or to files in the folder when those are destroyed.
    m_windows.reset();
    m_ui.reset();
    m_folder.reset();
    Report::setClock(QDateTime());
}

QLineEdit *CustomerSheetTest::edit(const char *name)
{
    // For a combo box this returns its line edit, which Qt leaves null when the combo is not
    // editable. A missing name or a widget of another type also yields null.
    QWidget *w = m_card->findChild<QWidget *>(QLatin1String(name));
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->lineEdit();
    return qobject_cast<QLineEdit *>(w);
}

void CustomerSheetTest::type(const char *name, const QString &text)
{
    QLineEdit *e = edit(name);
    QVERIFY2(e, name);
    // Clearing and then sending real key clicks replaces the old value, and it passes every
    // character through the field's own input handling as typing would.
    e->setFocus();
    e->clear();
    QTest::keyClicks(e, text);
}

void CustomerSheetTest::click(const char *name)
{
    auto *button = m_card->findChild<PictureButton *>(QLatin1String(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

void CustomerSheetTest::emptyCardValues()
{
    // Builds the paper sheet from a blank card, without any clicks.
    const Report::Template sheet =
        CustomerSheet::fill(m_card->cardValues(), CustomerSheet::Output::Paper, kPrinted);
    QCOMPARE(sheet.object(QStringLiteral("txtTitolo")).text(), QStringLiteral("SCHEDA ANAGRAFICA"));
    for (int row = 1; row <= 24; ++row) {
        QCOMPARE(sheet.object(field("titCampo", row)).text(), kTitles.at(row - 1));
        QString expected;
        // Joined rows keep their separators even when every piece is empty. Row 16 is "N. " + card
        // + "  -  Scadenza: " + expiry, which gives three blanks between "N." and "-". Rows 3 and
        // 7 keep the single blank that joins town and province.
        if (row == 3 || row == 7)
            expected = QStringLiteral(" ");
        else if (row == 16)
            expected = QStringLiteral("N.   -  Scadenza: ");
        else if (row == 19)
            expected = QStringLiteral("  -  Data rilascio: ");
        QCOMPARE(sheet.object(field("txtCampo", row)).text(), expected);
    }
    QCOMPARE(sheet.object(QStringLiteral("txtCalce")).text(), kFooter);
}

void CustomerSheetTest::emptyCardPdf()
{
    // Text extraction turns runs of blanks into one and rowValue trims the ends. Blank rows
    // therefore read as empty, and the joined rows reduce to their labels, which is why the blanks
    // are measured by position below.
    click("cmdPDF");
    const QString page = PdfReader::text(pdfPath());
    QCOMPARE(rowValue(page, QStringLiteral("Comune di nascita:")), QString());
    QCOMPARE(rowValue(page, QStringLiteral("Comune di residenza:")), QString());
    QCOMPARE(rowValue(page, QStringLiteral("Carta di credito:")), QStringLiteral("N. - Scadenza:"));
    QCOMPARE(rowValue(page, QStringLiteral("Ente di rilascio:")), QStringLiteral("- Data rilascio:"));
    QCOMPARE(rowValue(page, QStringLiteral("Cognome e nome:")), QString());
    QCOMPARE(rowValue(page, QStringLiteral("Note:")), QString());

    // The blanks are on the page too: three between "N." and "-" (one after
    // "N.", two before "-"), two before "-" at the start of row 19. A blank of
    // 10 pt Liberation Sans is 2.78 pt wide; the value column starts at 7 cm
    // plus a 3 pt gap.
    const double blank = 2.78;
    const QList<PdfReader::Word> words = PdfReader::words(pdfPath());
    const QList<PdfReader::Word> card = PdfReader::row(words, QStringLiteral("N."));
    QCOMPARE(card.size(), 6); // "Carta", "di", "credito:", "N.", "-", "Scadenza:"
    // Three blanks at 2.78 pt make a gap of 8.34 pt between the end of "N." and the start of "-",
    // allowed to be off by less than 1 pt.
    QVERIFY(qAbs(card.at(4).xMin - card.at(3).xMax - 3 * blank) < 1.0);
    const QList<PdfReader::Word> issued = PdfReader::row(words, QStringLiteral("rilascio:"));
    // 70 mm is 70 / 25.4 * 72 = 198.43 pt; adding the 3 pt gap gives 201.43 pt. Two blanks on top
    // of that place the "-" near 206.99 pt.
    const double valueColumn = 70.0 / 25.4 * 72.0 + 3.0;
    bool found = false;
    for (const PdfReader::Word &w : issued) {
        if (w.text == QLatin1String("-")) {
            found = true;
            QVERIFY2(qAbs(w.xMin - valueColumn - 2 * blank) < 1.0, qPrintable(QString::number(w.xMin)));
        }
    }
    // Without this check, a row with no "-" would let the loop pass without testing anything.
    QVERIFY(found);
}

void CustomerSheetTest::joinedValuesAreTrimmedPieces()
{
    // Each piece is trimmed before joining, but the fixed separators are kept. Row 19, with no
    // issue date, still ends in "Data rilascio: " with its trailing blank.
    type("txtComuneNasc", QStringLiteral("  Roma   "));
    type("txtProvNasc", QStringLiteral("RM"));
    type("txtCarta", QStringLiteral("4111111111111111"));
    type("txtScadeCarta", QStringLiteral(" 08/2027 "));
    type("txtEnteRil", QStringLiteral("Comune di Roma "));
    type("txtCliente", QStringLiteral("  Rossi Mario  "));
    const Report::Template sheet = CustomerSheet::fill(m_card->cardValues(), CustomerSheet::Output::Paper, kPrinted);
    QCOMPARE(sheet.object(QStringLiteral("txtCampo01")).text(), QStringLiteral("Rossi Mario"));
    QCOMPARE(sheet.object(QStringLiteral("txtCampo03")).text(), QStringLiteral("Roma RM"));
    QCOMPARE(sheet.object(QStringLiteral("txtCampo16")).text(),
             QStringLiteral("N. 4111111111111111  -  Scadenza: 08/2027"));
    QCOMPARE(sheet.object(QStringLiteral("txtCampo19")).text(), QStringLiteral("Comune di Roma  -  Data rilascio: "));
}

void CustomerSheetTest::postcodeBeforeTown_data()
{
    // The expected row 7 text. With a postcode, postcode, town and province are each joined by one
    // blank even when empty, so "postcode alone" ends in two blanks. Without a postcode, both the
    // postcode and its blank are left out.
    QTest::addColumn<QString>("postcode");
    QTest::addColumn<QString>("town");
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("row");
    QTest::newRow("postcode, town and province") << "00184" << "Roma" << "RM" << "00184 Roma RM";
    QTest::newRow("postcode and town") << "20100" << "Milano" << "" << "20100 Milano ";
    QTest::newRow("postcode alone") << "20100" << "" << "" << "20100  ";
    QTest::newRow("no postcode") << "" << "Roma" << "RM" << "Roma RM";
}

// The postcode is on the paper and in Contatto.pdf, before the town as in
// an address.
void CustomerSheetTest::postcodeBeforeTown()
{
    QFETCH(QString, postcode);
    QFETCH(QString, town);
    QFETCH(QString, province);
    QFETCH(QString, row);
    type("txtCapRes", postcode);
    type("txtComuneRes", town);
    type("txtProvRes", province);
    // Paper and PDF output differ elsewhere, but row 7 must be the same in both.
    for (auto output : {CustomerSheet::Output::Paper, CustomerSheet::Output::Pdf}) {
        const Report::Template sheet = CustomerSheet::fill(m_card->cardValues(), output, kPrinted);
        QCOMPARE(sheet.object(QStringLiteral("txtCampo07")).text(), row);
    }
    // Printing goes to this file instead of a printer.
    m_ui->printToPdf = m_folder->file(QStringLiteral("stampa.pdf"));
    click("cmdStampa");
    click("cmdPDF");
    for (const QString &file : {m_ui->printToPdf, pdfPath()})
        QCOMPARE(rowValue(PdfReader::text(file), QStringLiteral("Comune di residenza:")), row.simplified());
}

void CustomerSheetTest::pdfDiffersFromPaper()
{
    type("txtCliente", QStringLiteral("Rossi Mario"));
    type("txtServizi", QStringLiteral("Consulenza fiscale"));
    // The preview is written to this file, and previews counts how many times it was opened.
    m_ui->previewToPdf = m_folder->file(QStringLiteral("anteprima.pdf"));
    click("cmdAnteprima");
    QCOMPARE(m_ui->previews, 1);
    click("cmdPDF");

    const QString preview = PdfReader::text(m_ui->previewToPdf);
    const QString pdf = PdfReader::text(pdfPath());
    // value(0) yields an empty string when no line contains "SCHEDA", so a missing title fails the
    // comparison instead of crashing.
    QCOMPARE(PdfReader::lines(preview).filter(QStringLiteral("SCHEDA")).value(0).trimmed(),
             QStringLiteral("SCHEDA ANAGRAFICA"));
    QCOMPARE(PdfReader::lines(pdf).filter(QStringLiteral("SCHEDA")).value(0).trimmed(),
             QStringLiteral("SCHEDA ANAGRAFICA CLIENTE"));
    QCOMPARE(rowValue(preview, QStringLiteral("Prodotti o servizi richiesti:")), QStringLiteral("Consulenza fiscale"));
    QCOMPARE(rowValue(pdf, QStringLiteral("Servizi abitualmente richiesti:")), QStringLiteral("Consulenza fiscale"));
    QVERIFY(!preview.contains(QStringLiteral("Servizi abitualmente")));
    QVERIFY(!pdf.contains(QStringLiteral("Prodotti o servizi")));
    QCOMPARE(rowValue(pdf, QStringLiteral("Cognome e nome:")), QStringLiteral("Rossi Mario"));
    QVERIFY(pdf.contains(kFooter));
    QVERIFY(preview.contains(kFooter));
    // One portrait A4 page each.
    for (const QString &file : {m_ui->previewToPdf, pdfPath()}) {
        QCOMPARE(PdfReader::pages(file), 1);
        // 595 x 842 points is portrait A4.
        QVERIFY(PdfReader::info(file, QStringLiteral("Page size")).startsWith(QStringLiteral("595 x 842")));
    }
}

void CustomerSheetTest::pdfDocumentInformation()
{
    click("cmdPDF");
    QCOMPARE(PdfReader::info(pdfPath(), QStringLiteral("Title")), QStringLiteral("Scheda informativa"));
    QCOMPARE(PdfReader::info(pdfPath(), QStringLiteral("Creator")), Report::MakerName);
    // Arial is drawn with the metric-compatible font every installation has.
    QVERIFY(PdfReader::fonts(pdfPath()).contains(QStringLiteral("LiberationSans ")));
    // Author and subject travel in the XMP metadata.
    const QString meta = PdfReader::metadata(pdfPath());
    QVERIFY(meta.contains(QStringLiteral("<dc:creator><rdf:Seq><rdf:li>Quorvia</rdf:li></rdf:Seq></dc:creator>")));
    QVERIFY(meta.contains(QStringLiteral(
        "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">Scheda informativa</rdf:li></rdf:Alt></dc:description>")));
}

void CustomerSheetTest::twoPdfsLeaveTheSecond()
{
    type("txtCliente", QStringLiteral("Rossi Mario"));
    click("cmdPDF");
    type("txtCliente", QStringLiteral("Bianchi Laura"));
    click("cmdPDF");
    // The second export overwrites the same file instead of adding a new name. Both exports still
    // asked the question.
    QCOMPARE(QDir(m_folder->path()).entryList({QStringLiteral("*.pdf")}, QDir::Files),
             QStringList{QStringLiteral("Contatto.pdf")});
    const QString pdf = PdfReader::text(pdfPath());
    QCOMPARE(rowValue(pdf, QStringLiteral("Cognome e nome:")), QStringLiteral("Bianchi Laura"));
    QVERIFY(!pdf.contains(QStringLiteral("Rossi")));
    QCOMPARE(m_ui->takeTexts(), QStringList({kQuestion, kQuestion}));
}

void CustomerSheetTest::answerOpensOrNot_data()
{
    QTest::addColumn<Interaction::Answer>("answer");
    QTest::addColumn<bool>("opened");
    QTest::newRow("yes") << Interaction::Answer::Yes << true;
    QTest::newRow("no") << Interaction::Answer::No << false;
}

void CustomerSheetTest::answerOpensOrNot()
{
    QFETCH(Interaction::Answer, answer);
    QFETCH(bool, opened);
    // A single queued answer, because the export is expected to ask exactly one question.
    m_ui->answers = {answer};
    click("cmdPDF");
    QVERIFY(QFile::exists(pdfPath()));
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->lastKind(), Interaction::Kind::Confirmation);
    QCOMPARE(m_ui->lastText(), kQuestion);
    // When the answer is yes, the card is expected to open the path wrapped in double quotes
    // through TMisc::urlFor, and nothing otherwise.
    const QStringList expected = opened ? QStringList{TMisc::urlFor(QLatin1Char('"') + pdfPath() + QLatin1Char('"'))}
                                        : QStringList();
    QCOMPARE(m_ui->openedUrls, expected);
}

void CustomerSheetTest::printReachesPrinterWithUnsavedEdits()
{
    type("txtCliente", QStringLiteral("Rossi Mario"));
    // The saved record differs from what is then typed. The printout must show the unsaved field
    // contents.
    click("cmdSalva");
    type("txtCliente", QStringLiteral("Rossi Mario Giuseppe"));
    type("txtComuneRes", QStringLiteral("Milano  "));
    type("txtProvRes", QStringLiteral("MI"));
    type("txtNote", QStringLiteral("Rinnovo entro [DATE] ore [TIME]"));
    m_ui->printToPdf = m_folder->file(QStringLiteral("stampa.pdf"));
    // Clearing drops any messages left by saving, so the check below sees only what printing
    // produced.
    m_ui->messages.clear();
    click("cmdStampa");
    QCOMPARE(m_ui->printDialogs, 1);
    QVERIFY(m_ui->messages.isEmpty());
    const QString page = PdfReader::text(m_ui->printToPdf);
    QCOMPARE(rowValue(page, QStringLiteral("Cognome e nome:")), QStringLiteral("Rossi Mario Giuseppe"));
    QCOMPARE(rowValue(page, QStringLiteral("Comune di residenza:")), QStringLiteral("Milano MI"));
    // A value is printed as typed, never evaluated.
    QCOMPARE(rowValue(page, QStringLiteral("Note:")), QStringLiteral("Rinnovo entro [DATE] ore [TIME]"));
    QCOMPARE(PdfReader::lines(page).filter(QStringLiteral("SCHEDA")).value(0).trimmed(),
             QStringLiteral("SCHEDA ANAGRAFICA"));
    QVERIFY(page.contains(kFooter));
}

void CustomerSheetTest::cancelledPrintPrintsNothing()
{
    // A cancelled print dialog must leave no output file and raise no message.
    m_ui->acceptPrintDialog = false;
    m_ui->printToPdf = m_folder->file(QStringLiteral("stampa.pdf"));
    click("cmdStampa");
    QCOMPARE(m_ui->printDialogs, 1);
    QVERIFY(!QFile::exists(m_ui->printToPdf));
    QVERIFY(m_ui->messages.isEmpty());
}

void CustomerSheetTest::unwritablePdfReachesApplicationHandler()
{
    // A folder in the file's place stands for a file held open elsewhere.
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("Contatto.pdf")));
    type("txtCliente", QStringLiteral("Rossi Mario"));
    // Calling the slot directly lets ReportError escape to the test, and it is thrown before the
    // export question is asked.
    QVERIFY_THROWS_EXCEPTION(Report::ReportError, m_card->cmdPDFClick());
    QVERIFY(m_ui->messages.isEmpty()); // no question

    // Clicked, the failure ends in the application's handler, with its text.
    click("cmdPDF");
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->lastKind(), Interaction::Kind::Error);
    QCOMPARE(m_ui->lastText(),
             QStringLiteral("Impossibile scrivere il file \"%1\": il file potrebbe essere aperto in un altro programma.")
                 .arg(QDir::toNativeSeparators(pdfPath())));
    QVERIFY(m_ui->openedUrls.isEmpty());
    QCOMPARE(edit("txtCliente")->text(), QStringLiteral("Rossi Mario"));
}

// The application object of the program, so that failures reach its handler.
int main(int argc, char **argv)
{
    Application app(argc, argv);
    CustomerSheetTest test;
    // Sets the source folder that QFINDTESTDATA searches, before qExec runs the slots.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_customersheet.moc"
