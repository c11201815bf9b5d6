/*
 * Tests the export of the customer and register archives to the HTML-table .xls files that Excel
 * and LibreOffice open. Each test writes archive cards into a fresh TestFolder, opens an export
 * window, presses its buttons, and answers its questions through a FakeInteraction that records
 * every message, opened URL and modal dialog. The helpers in the anonymous namespace rebuild the
 * expected file byte for byte: head, headerRow, dataRow with textCell, amountCell and dateCell,
 * then kTail. Spreadsheet::write is also called directly on a QBuffer to check single value cells
 * and a large file. The last two tests convert real exports with LibreOffice and read back the CSV
 * or flat OpenDocument output to check what a spreadsheet actually sees.
 */
#include "app/ui/Guida.h"
#include "app/ui/PictureButton.h"
#include "start/ui/WindowSet.h"
#include "customers/ui/Clienti.h"
#include "customers/CustomerRecord.h"
#include "export/ui/ExpClienti.h"
#include "export/ui/ExpRegistro.h"
#include "register/RegisterRecord.h"
#include "register/ui/Registro.h"

#include "FakeInteraction.h"
#include "TestFolder.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <QClipboard>
#include <QtTest>
#include <map>
#include <memory>

namespace {

// The question asked before exporting; the tests compare FakeInteraction's recorded texts against
// it, so it must match the program's text exactly, line breaks included.
const QString kAsk = QStringLiteral(
    "L'esportazione dei dati in Excel pu\u00F2 richiedere diversi minuti a seconda del numero di "
    "schede presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?");
// Shown after a successful write; answering Yes opens the file, which the fake records as a URL.
const QString kDone = QStringLiteral(
    "Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");
// Shown when the target file cannot be written, for example when a folder takes its place, as in
// failedExportKeepsOldFile.
const QString kFailed = QStringLiteral(
    "Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
    "Accertarsi che il file di Excel non sia gi\u00E0 aperto.");

// Builds the fixed preamble of every export, where only the worksheet name varies. The meta tag
// declares windows-1252, so every expected non-ASCII character below is written as its single byte
// in that code page, not as UTF-8.
QByteArray head(const QByteArray &sheet)
{
    return "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
           "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
           "xmlns=\"http://www.w3.org/TR/REC-html40\"><head>"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
           "<!--[if gte mso 9]><xml><x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>"
           "<x:Name>" + sheet + "</x:Name>"
           "<x:WorksheetOptions><x:Selected/><x:Panes><x:Pane><x:Number>1</x:Number>"
           "<x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes>"
           "<x:ProtectContents>False</x:ProtectContents><x:ProtectObjects>False</x:ProtectObjects>"
           "<x:ProtectScenarios>False</x:ProtectScenarios></x:WorksheetOptions></x:ExcelWorksheet>"
           "</x:ExcelWorksheets></x:ExcelWorkbook></xml><![endif]--></head><body><table x:str>";
}
// Closes the table opened by head; a test that inserts rows by hand puts them just before these
// bytes.
const QByteArray kTail = "</table></body></html>";

// Builds one bold, left-aligned header cell per title, with the second member of each pair as its
// width attribute.
QByteArray headerRow(const QList<QPair<QByteArray, int>> &titles)
{
    QByteArray row = "<tr>";
    for (const auto &t : titles)
        row += "<td style=\"text-align: left; font-weight: bold;\" width=" + QByteArray::number(t.second) + ">"
               + t.first + "</td>";
    return row + "</tr>";
}

// A cell marked as text for Excel and LibreOffice.
QByteArray textCell(const QByteArray &text)
{
    // Empty text still gives a full cell with this markup, so a row always has as many cells as
    // there are columns.
    return "<td style=\"text-align: left; mso-number-format:'\\@';\" sdnum=\"1040;0;@\">" + text + "</td>";
}

// An amount cell: its value with a point, and the stored text.
QByteArray amountCell(const QByteArray &value, const QByteArray &text, int decimals = 2)
{
    // The number format shows at least this many decimal places. The tests pass 2 by default and
    // more only when the stored text has more, as in "2,675", which needs 3 zeros.
    const QByteArray zeros(decimals, '0');
    // The machine value with a decimal point goes into both x:num, for Excel, and sdval, for
    // LibreOffice. The visible text stays as the archive holds it, with the Italian comma, for
    // example value "1250.5" and text "1250,50".
    return "<td style=\"text-align: right; mso-number-format:'\\#\\,\\#\\#0\\." + zeros + "';\" x:num=\""
           + value + "\" sdval=\"" + value + "\" sdnum=\"1033;1040;#.##0," + zeros + "\">" + text + "</td>";
}

// A date cell: its serial number (days since 30/12/1899) and the text.
QByteArray dateCell(int serial, const QByteArray &text)
{
    // The same serial is written for Excel and LibreOffice. For example 05/03/2022 is serial 44625
    // and 01/02/1970 is 25600.
    const QByteArray value = QByteArray::number(serial);
    return "<td style=\"text-align: right; mso-number-format:'dd\\/mm\\/yyyy';\" x:num=\"" + value
           + "\" sdval=\"" + value + "\" sdnum=\"1033;1040;GG/MM/AAAA\">" + text + "</td>";
}

// One data row of count cells; cells maps a column to the text of a text
// cell, typed to the whole markup of a cell that holds a value.
QByteArray dataRow(int count, const std::map<int, QByteArray> &cells,
                   const std::map<int, QByteArray> &typed = {})
{
    QByteArray row = "<tr>";
    // A column in typed takes precedence over one in cells. A column in neither becomes an empty
    // text cell, so each row has exactly count cells.
    for (int c = 0; c < count; ++c) {
        const auto value = typed.find(c);
        if (value != typed.end()) {
            row += value->second;
            continue;
        }
        const auto found = cells.find(c);
        row += textCell(found == cells.end() ? QByteArray() : found->second);
    }
    return row + "</tr>";
}

// The 28 file columns in their order, with widths. The export window's grid has one extra leading
// column of row numbers, so grid column n shows file column n-1 (the grid's CAP at 26 is file
// column 25).
const QList<QPair<QByteArray, int>> kCustomerHeader = {
    {"Cliente", 280}, {"Data di nascita", 200}, {"Comune di nascita", 250},
    {"Tel. preferenziale", 250}, {"Indirizzo di residenza", 300}, {"Comune di residenza", 250},
    {"Modalit\xE0 di pagamento", 250}, {"Tel. casa", 250}, {"Tel. ufficio", 250},
    {"Tel. cellulare", 250}, {"Fax", 250}, {"E-mail", 250}, {"Codice fiscale", 250},
    {"Partita IVA", 250}, {"Carta di credito n.", 300}, {"Scadenza", 150}, {"IBAN", 300},
    {"Tipo e numero documento", 280}, {"Ente di rilascio", 250}, {"Data di rilascio", 250},
    {"Prodotti o servizi richiesti", 350}, {"Tariffa applicata", 250}, {"Tessera n.", 250},
    {"Questioni in sospeso", 350}, {"Note", 350}, {"CAP", 100}, {"Sesso", 100}, {"Da ricontattare", 150}};

// The 14 register columns, which follow the register field indices 0 to DaSaldare in order, as
// libreOfficeReadsEveryCell relies on.
const QList<QPair<QByteArray, int>> kRegisterHeader = {
    {"Documento n.", 250}, {"Data emissione", 200}, {"Cliente", 250}, {"Codice fiscale", 250},
    {"Data operazione", 200}, {"Codice prodotto o servizio", 250}, {"Tipologia", 250},
    {"Prodotto o servizio fornito", 280}, {"Dettagli", 400}, {"Totale dovuto", 200},
    {"Acconto", 200}, {"Saldo", 200}, {"Note", 400}, {"Conto da saldare", 200}};

// Encodes one archive card with the given layout. Fields missing from the map are left empty, and
// map keys outside 0 to fieldCount-1 are never read.
QByteArray record(const RecordLayout &layout, const std::map<int, QString> &fields)
{
    QStringList values;
    for (int i = 0; i < layout.fieldCount(); ++i) {
        const auto found = fields.find(i);
        values.append(found == fields.end() ? QString() : found->second);
    }
    return layout.encode(values);
}

using CR = std::map<int, QString>;

// Three customer cards: every exported field of the first, an empty
// province of birth and markup in the second, a name alone in the third.
QByteArray threeCustomers()
{
    using namespace CustomerRecord;
    const RecordLayout &l = layout();
    // The Note "a < b & c" checks escaping. The File01 and Desc01 attachment fields must not
    // appear in the export at all.
    return record(l, {{Cliente, QStringLiteral("Rossi Mario")}, {DataNasc, QStringLiteral("01/02/1970")},
                      {ComuneNasc, QStringLiteral("Torino")}, {ProvNasc, QStringLiteral("TO")},
                      {Sesso, QStringLiteral("M")}, {Recapito, QStringLiteral("011 123456")},
                      {IndirizzoRes, QStringLiteral("Via Roma 1")}, {ProvRes, QStringLiteral("MI")},
                      {ComuneRes, QStringLiteral("Milano")}, {CapRes, QStringLiteral("20100")},
                      {Estremi, QStringLiteral("Bonifico")}, {TelCasa, QStringLiteral("02 1111")},
                      {TelUff, QStringLiteral("02 2222")}, {TelCel, QStringLiteral("333 3333")},
                      {Fax, QStringLiteral("02 4444")}, {Email, QStringLiteral("m.rossi@example.it")},
                      {CodFisc, QStringLiteral("RSSMRA70B01L219X")}, {Carta, QStringLiteral("4111111111111111")},
                      {ScadeCarta, QStringLiteral("12/26")}, {PartitaIva, QStringLiteral("00488410010")},
                      {Iban, QStringLiteral("IT60X0542811101000000123456")},
                      {Documento, QStringLiteral("C.I. AB1234567")}, {EnteRil, QStringLiteral("Comune di Milano")},
                      {DataRil, QStringLiteral("03/04/2020")}, {Servizi, QStringLiteral("Consulenza")},
                      {Tariffa, QStringLiteral("Base")}, {Tessera, QStringLiteral("007")},
                      {Questioni, QStringLiteral("Nessuna")}, {Note, QStringLiteral("a < b & c")},
                      {Ricontatta, QStringLiteral("S\u00EC")}, {File01, QStringLiteral("contratto.pdf")},
                      {Desc01, QStringLiteral("Contratto firmato")}})
           + record(l, {{Cliente, QStringLiteral("Citt\u00E0 & Figli")}, {ComuneNasc, QStringLiteral("Nizza")},
                        {Estremi, QStringLiteral("12,50 \u20AC al mese")}, {ComuneRes, QStringLiteral("Forl\u00EC")},
                        {ProvRes, QStringLiteral("FC")}, {Note, QStringLiteral("<b>urgente</b> \"sempre\"")},
                        {Ricontatta, QStringLiteral("No")}})
           + record(l, {{Cliente, QStringLiteral("Bianchi")}, {Ricontatta, QStringLiteral("No")}});
}

// Two register cards: a complete one, and one with no document number or dates of issue, whose
// amounts "12,5" and "0,00" check how numbers are normalised.
QByteArray twoRegisterCards()
{
    using namespace RegisterRecord;
    const RecordLayout &l = layout();
    // The amounts "1250,50", "120" and "1130,50" become numeric cells with values 1250.5, 120 and
    // 1130.5 in registerFile.
    return record(l, {{NumDoc, QStringLiteral("0012")}, {DataDoc, QStringLiteral("05/03/2022")},
                      {Cliente, QStringLiteral("Rossi Mario")}, {CodFisc, QStringLiteral("RSSMRA70B01L219X")},
                      {Data, QStringLiteral("05/03/2022")}, {Codice, QStringLiteral("A-1")},
                      {Tipologia, QStringLiteral("Servizio")}, {Servizi, QStringLiteral("Riparazione")},
                      {Dettagli, QStringLiteral("Pezzi & manodopera")}, {Dovuto, QStringLiteral("1250,50")},
                      {Acconto, QStringLiteral("120")}, {Saldo, QStringLiteral("1130,50")},
                      {Note, QStringLiteral("Pagato")}, {DaSaldare, QStringLiteral("No")},
                      {File01, QStringLiteral("fattura.pdf")}, {Desc01, QStringLiteral("Fattura")}})
           + record(l, {{Cliente, QStringLiteral("Bianchi")}, {CodFisc, QStringLiteral("BNCLCU80A01H501Z")},
                        {Data, QStringLiteral("06/03/2022")}, {Codice, QStringLiteral("B-2")},
                        {Servizi, QStringLiteral("Vendita")}, {Dovuto, QStringLiteral("12,5")},
                        {Acconto, QStringLiteral("0,00")}, {Saldo, QStringLiteral("12,50")}});
}

// Minimal CSV reading: comma separated, double-quoted fields with "" inside.
QList<QStringList> parseCsv(const QString &text)
{
    // Walks the text one character at a time, with quoted telling whether the walk is inside a
    // double-quoted field.
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes, a doubled quote stands for one literal quote, and the second quote is
            // skipped.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                cell += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                // Inside quotes every other character is kept, commas and newlines included, so a
                // quoted field may span lines.
                cell += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row.append(cell);
            cell.clear();
        } else if (c == QLatin1Char('\n')) {
            row.append(cell);
            rows.append(row);
            row.clear();
            cell.clear();
        } else if (c != QLatin1Char('\r')) {
            cell += c;
        }
    }
    // Keeps a last row that has no trailing newline. Text that ends with a newline adds no empty
    // row.
    if (!cell.isEmpty() || !row.isEmpty()) {
        row.append(cell);
        rows.append(row);
    }
    return rows;
}

} // namespace

// Each slot runs with a fresh folder and a fresh fake interaction, made by init and released by
// cleanup, so nothing a test writes or queues reaches the next one.
class SpreadsheetTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void customerFile();
    void typedCellsAreExported();
    void answers_data();
    void answers();
    void emptyArchiveExportsHeaderAlone();
    void registerFile();
    void failedExportKeepsOldFile();
    void valueCells_data();
    void valueCells();
    void largeFileIsWrittenWhole();
    void hints();
    void cardsOpenTheirExports();
    void helpTopics();
    void libreOfficeReadsEveryCell();
    void libreOfficeComputes();

private:
    // Creates and shows a window of the given type, and returns null if it is never exposed, so
    // callers QVERIFY the result before using it.
    template <class Window>
    std::unique_ptr<Window> openWindow();
    // Clicks the PictureButton with the given object name inside the window.
    void click(QWidget *window, const char *name);

    // The temporary data folder that the export windows read the archives from and write the .xls
    // files into.
    std::unique_ptr<TestFolder> m_folder;
    // Stands in for message boxes, URL opening and modal dialogs. Tests queue its answers and read
    // back what it recorded.
    std::unique_ptr<FakeInteraction> m_ui;
};

void SpreadsheetTest::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_ui = std::make_unique<FakeInteraction>();
}

void SpreadsheetTest::cleanup()
{
    // Released in the reverse order of creation.
    m_ui.reset();
    m_folder.reset();
}

template <class Window>
std::unique_ptr<Window> SpreadsheetTest::openWindow()
{
    auto window = std::make_unique<Window>();
    window->show();
    // A window that never becomes exposed yields null instead of a window the mouse and key events
    // could not reach.
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

void SpreadsheetTest::click(QWidget *window, const char *name)
{
    auto *button = window->findChild<PictureButton *>(QLatin1String(name));
    // QVERIFY2 only returns from this helper. The failure, labelled with the button name, is still
    // recorded for the calling test.
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

void SpreadsheetTest::customerFile()
{
    m_folder->write(QStringLiteral("Contatti.qrv"), threeCustomers());
    auto window = openWindow<TfrmExpClienti>();
    QVERIFY(window);
    // The leading blank in the title is part of the expected text.
    QCOMPARE(window->windowTitle(), QStringLiteral(" Esporta archivio clienti in Microsoft Excel"));

    // The grid: row numbers, the town with its province after one blank even
    // when the province is empty.
    QAbstractItemModel *grid = window->findChild<QTableView *>(QStringLiteral("grdRecords"))->model();
    // The three cards give three grid rows. The 29 columns are the row number plus the 28 file
    // columns.
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->columnCount(), 29);
    QCOMPARE(grid->headerData(26, Qt::Horizontal).toString(), QStringLiteral("CAP"));
    QCOMPARE(grid->headerData(28, Qt::Horizontal).toString(), QStringLiteral("Da ricontattare"));
    QCOMPARE(grid->index(0, 26).data().toString(), QStringLiteral("20100"));
    QCOMPARE(grid->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Comune / Stato estero di nascita"));
    for (int r = 0; r < 3; ++r)
        QCOMPARE(grid->index(r, 0).data().toString(), QString::number(r + 1));
    // The birth town and province are joined with one blank even when the province is empty
    // ("Nizza ") or both are empty (" "). The file trims the joined text, so the same cells become
    // "Nizza" and an empty cell.
    QCOMPARE(grid->index(0, 3).data().toString(), QStringLiteral("Torino TO"));
    QCOMPARE(grid->index(1, 3).data().toString(), QStringLiteral("Nizza "));
    QCOMPARE(grid->index(2, 3).data().toString(), QStringLiteral(" "));
    QCOMPARE(grid->index(1, 6).data().toString(), QStringLiteral("Forl\u00EC FC"));

    // No answers are queued, yet both the export and the opening of the file are expected, so the
    // fake's defaults lead to Yes for both questions.
    click(window.get(), "cmdEsporta");
    QCOMPARE(m_ui->takeTexts(), (QStringList{kAsk, kDone}));
    const QString path = m_folder->file(QStringLiteral("Clienti.xls"));
    // The file is opened through its local file URL.
    QCOMPARE(m_ui->openedUrls, QStringList{QUrl::fromLocalFile(path).toString()});

    // Dates of birth and of issue are numeric date cells; everything else, including the CAP, the
    // tax code and the card number, is a text cell. The euro sign in "12,50 € al mese" is expected
    // as a single windows-1252 byte, and &, < and > as entities.
    const QByteArray expected =
        head("Archivio Clienti") + headerRow(kCustomerHeader)
        + dataRow(28, {{0, "Rossi Mario"}, {2, "Torino TO"}, {3, "011 123456"},
                       {4, "Via Roma 1"}, {5, "Milano MI"}, {6, "Bonifico"}, {7, "02 1111"}, {8, "02 2222"},
                       {9, "333 3333"}, {10, "02 4444"}, {11, "m.rossi@example.it"}, {12, "RSSMRA70B01L219X"},
                       {13, "00488410010"}, {14, "4111111111111111"}, {15, "12/26"},
                       {16, "IT60X0542811101000000123456"}, {17, "C.I. AB1234567"}, {18, "Comune di Milano"},
                       {20, "Consulenza"}, {21, "Base"}, {22, "007"}, {23, "Nessuna"},
                       {24, "a &lt; b &amp; c"}, {25, "20100"}, {26, "M"}, {27, "S\xEC"}},
                  {{1, dateCell(25600, "01/02/1970")}, {19, dateCell(43924, "03/04/2020")}})
        + dataRow(28, {{0, "Citt\xE0 &amp; Figli"}, {2, "Nizza"}, {5, "Forl\xEC FC"}, {6, "12,50 \x80 al mese"},
                       {24, "&lt;b&gt;urgente&lt;/b&gt; \"sempre\""}, {27, "No"}})
        + dataRow(28, {{0, "Bianchi"}, {27, "No"}})
        + kTail;
    const QByteArray file = m_folder->read(QStringLiteral("Clienti.xls"));
    QCOMPARE(file, expected);
    // The whole file is one line without CR or LF, so byte comparison does not depend on line
    // ends.
    QVERIFY(!file.contains('\n') && !file.contains('\r'));
    QCOMPARE(file.count("<tr>"), 4);
    // One header row plus three data rows, each with 28 cells: 4 × 28 = 112 cells.
    QCOMPARE(file.count("<td"), 4 * 28);
    // The attachments stay out.
    QVERIFY(!file.contains("contratto"));
    // Exporting does not close the window.
    QVERIFY(window->isVisible());
}

void SpreadsheetTest::typedCellsAreExported()
{
    // Kept so the end of the test can check that grid edits never reach the archive file.
    const QByteArray archive = threeCustomers();
    m_folder->write(QStringLiteral("Contatti.qrv"), archive);
    auto window = openWindow<TfrmExpClienti>();
    QVERIFY(window);
    auto *grid = window->findChild<QTableView *>(QStringLiteral("grdRecords"));
    QVERIFY(grid);

    // Column "Note" of the third card, committed with Enter; column
    // "Partita IVA" of the second left while still being typed.
    auto typeInto = [grid](int row, int column, const QString &text, bool enter) {
        const QModelIndex cell = grid->model()->index(row, column);
        grid->setFocus();
        grid->setCurrentIndex(cell);
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        if (enter)
            QTest::keyClick(editor, Qt::Key_Return);
    };
    // Grid column 25 is the Note column, which is file column 24, and grid column 14 is the VAT
    // number, which is file column 13.
    typeInto(2, 25, QStringLiteral("scritta nella griglia"), true);
    typeInto(1, 14, QStringLiteral("01234567890"), false);

    // A read-only column does not open an editor.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    // Grid column 1 holds the customer name and is read-only, while Note is editable.
    QVERIFY(!(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable));
    QVERIFY(grid->model()->flags(grid->model()->index(0, 25)) & Qt::ItemIsEditable);

    m_ui->answers = {Interaction::Answer::Yes, Interaction::Answer::No};
    click(window.get(), "cmdEsporta");
    const QByteArray file = m_folder->read(QStringLiteral("Clienti.xls"));
    // The text typed into the still-open editor is exported as plain text, leading zero included.
    QVERIFY(file.contains(dataRow(28, {{0, "Bianchi"}, {24, "scritta nella griglia"}, {27, "No"}})));
    QVERIFY(file.contains(textCell("01234567890")));
    // Grid edits only feed the export; the archive file stays byte for byte the same.
    QCOMPARE(m_folder->read(QStringLiteral("Contatti.qrv")), archive);

    // A line break pasted into a cell is a blank there and in the file.
    const QModelIndex note = grid->model()->index(0, 25);
    grid->setFocus();
    grid->setCurrentIndex(note);
    QTest::keyClick(grid, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    // The tab and the newline in the pasted text each become one blank, both in the grid model and
    // in the file.
    QGuiApplication::clipboard()->setText(QStringLiteral("Riga uno\tcon tab\nRiga due"));
    editor->paste();
    QTest::keyClick(editor, Qt::Key_Return);
    // QTRY_COMPARE waits, because the commit may reach the model only after the event loop runs.
    QTRY_COMPARE(grid->model()->data(note).toString(), QStringLiteral("Riga uno con tab Riga due"));
    m_ui->answers = {Interaction::Answer::Yes, Interaction::Answer::No};
    click(window.get(), "cmdEsporta");
    QVERIFY(m_folder->read(QStringLiteral("Clienti.xls")).contains("Riga uno con tab Riga due</td>"));
}

void SpreadsheetTest::answers_data()
{
    QTest::addColumn<bool>("exportIt");
    QTest::addColumn<bool>("openIt");
    // Answering No to the first question stops before anything is written. Answering No to the
    // second one writes the file but does not open it.
    QTest::newRow("no to the first question") << false << false;
    QTest::newRow("no to the second question") << true << false;
    QTest::newRow("yes to both") << true << true;
}

void SpreadsheetTest::answers()
{
    QFETCH(bool, exportIt);
    QFETCH(bool, openIt);
    using A = Interaction::Answer;
    m_folder->write(QStringLiteral("Contatti.qrv"), threeCustomers());
    auto window = openWindow<TfrmExpClienti>();
    QVERIFY(window);
    m_ui->answers = {exportIt ? A::Yes : A::No, openIt ? A::Yes : A::No};
    click(window.get(), "cmdEsporta");
    // The second question only appears after a successful export.
    QCOMPARE(m_ui->takeTexts(), (exportIt ? QStringList{kAsk, kDone} : QStringList{kAsk}));
    QCOMPARE(QFile::exists(m_folder->file(QStringLiteral("Clienti.xls"))), exportIt);
    QCOMPARE(m_ui->openedUrls.size(), openIt ? 1 : 0);
}

void SpreadsheetTest::emptyArchiveExportsHeaderAlone()
{
    auto window = openWindow<TfrmExpClienti>();
    QVERIFY(window);
    // No archive was written, so it reads as size zero and the grid has no rows.
    QCOMPARE(QFileInfo(m_folder->file(QStringLiteral("Contatti.qrv"))).size(), 0);
    QCOMPARE(window->findChild<QTableView *>(QStringLiteral("grdRecords"))->model()->rowCount(), 0);
    click(window.get(), "cmdEsporta");
    // An empty archive still gives a complete file with the header row and no data rows.
    QCOMPARE(m_folder->read(QStringLiteral("Clienti.xls")),
             head("Archivio Clienti") + headerRow(kCustomerHeader) + kTail);
}

void SpreadsheetTest::registerFile()
{
    m_folder->write(QStringLiteral("Operazioni.qrv"), twoRegisterCards());
    auto window = openWindow<TfrmExpRegistro>();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral(" Esporta archivio operazioni in Microsoft Excel"));
    QAbstractItemModel *grid = window->findChild<QTableView *>(QStringLiteral("grdRecords"))->model();
    QCOMPARE(grid->rowCount(), 2);
    // The grid's 15 columns are the row number plus the 14 register columns.
    QCOMPARE(grid->columnCount(), 15);
    QCOMPARE(grid->index(1, 0).data().toString(), QStringLiteral("2"));

    m_ui->answers = {Interaction::Answer::Yes, Interaction::Answer::No};
    click(window.get(), "cmdEsporta");
    QCOMPARE(m_ui->takeTexts(), (QStringList{kAsk, kDone}));
    // Document numbers and tax codes stay text. The dates become serials (05/03/2022 is 44625,
    // 06/03/2022 is 44626). "12,5" keeps its text but gets value 12.5 with the default two-decimal
    // format. "0,00" gets value 0. The second card's empty DataDoc becomes an empty text cell.
    const QByteArray expected =
        head("Registro Operazioni") + headerRow(kRegisterHeader)
        + dataRow(14, {{0, "0012"}, {2, "Rossi Mario"}, {3, "RSSMRA70B01L219X"},
                       {5, "A-1"}, {6, "Servizio"}, {7, "Riparazione"},
                       {8, "Pezzi &amp; manodopera"}, {12, "Pagato"}, {13, "No"}},
                  {{1, dateCell(44625, "05/03/2022")}, {4, dateCell(44625, "05/03/2022")},
                   {9, amountCell("1250.5", "1250,50")}, {10, amountCell("120", "120")},
                   {11, amountCell("1130.5", "1130,50")}})
        + dataRow(14, {{2, "Bianchi"}, {3, "BNCLCU80A01H501Z"}, {5, "B-2"}, {7, "Vendita"}},
                  {{4, dateCell(44626, "06/03/2022")}, {9, amountCell("12.5", "12,5")},
                   {10, amountCell("0", "0,00")}, {11, amountCell("12.5", "12,50")}})
        + kTail;
    const QByteArray first = m_folder->read(QStringLiteral("Registro_Operazioni.xls"));
    QCOMPARE(first, expected);
    // The attachment fields of the first card are not exported.
    QVERIFY(!first.contains("fattura"));

    // A second export with nothing typed writes the same file.
    m_ui->answers = {Interaction::Answer::Yes, Interaction::Answer::No};
    click(window.get(), "cmdEsporta");
    // Exporting is deterministic: a repeat writes identical bytes.
    QCOMPARE(m_folder->read(QStringLiteral("Registro_Operazioni.xls")), first);
}

void SpreadsheetTest::failedExportKeepsOldFile()
{
    m_folder->write(QStringLiteral("Contatti.qrv"), threeCustomers());
    // A folder in the place of the file: it cannot be replaced.
    QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("Clienti.xls")));
    m_folder->write(QStringLiteral("Clienti.xls/vecchio.txt"), "vecchio contenuto");
    auto window = openWindow<TfrmExpClienti>();
    QVERIFY(window);
    click(window.get(), "cmdEsporta");
    // The failure is reported as a plain message, not as a question, and nothing is opened.
    QCOMPARE(m_ui->lastKind(), Interaction::Kind::Plain);
    QCOMPARE(m_ui->takeTexts(), (QStringList{kAsk, kFailed}));
    QVERIFY(m_ui->openedUrls.isEmpty());
    QVERIFY(window->isVisible());
    QVERIFY(QFileInfo(m_folder->file(QStringLiteral("Clienti.xls"))).isDir());
    // The directory and its contents survive the failed export unchanged.
    QCOMPARE(m_folder->read(QStringLiteral("Clienti.xls/vecchio.txt")), QByteArray("vecchio contenuto"));
    // No half-written file is left beside it.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Contatti.qrv")});

    // The register export fails the same way.
    QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("Registro_Operazioni.xls")));
    auto registerWindow = openWindow<TfrmExpRegistro>();
    QVERIFY(registerWindow);
    click(registerWindow.get(), "cmdEsporta");
    QCOMPARE(m_ui->takeTexts(), (QStringList{kAsk, kFailed}));
}

void SpreadsheetTest::valueCells_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("cell");
    // The kinds are passed as int because the data table stores int columns, and valueCells casts
    // them back.
    const int amount = int(Spreadsheet::Kind::Amount);
    const int date = int(Spreadsheet::Kind::Date);
    const int text = int(Spreadsheet::Kind::Text);

    QTest::newRow("amount") << amount << "1250,50" << amountCell("1250.5", "1250,50");
    QTest::newRow("amount without comma") << amount << "120" << amountCell("120", "120");
    QTest::newRow("negative amount") << amount << "-10,00" << amountCell("-10", "-10,00");
    QTest::newRow("zero") << amount << "0,00" << amountCell("0", "0,00");
    // Blanks are trimmed from the text. The value drops leading zeros, and the kept trailing zero
    // of "0012,30" only shows in the text and the two-decimal format.
    QTest::newRow("leading zeros, blanks") << amount << " 0012,30 " << amountCell("12.3", "0012,30");
    // The format gets as many decimals as the text has once there are more than two: "2,675" gives
    // three zeros.
    QTest::newRow("three decimals shown") << amount << "2,675" << amountCell("2.675", "2,675", 3);
    // Per these rows, 15 integer digits and 14 decimals are still numbers, while 16 digits or 15
    // decimals fall back to text.
    QTest::newRow("fifteen digits") << amount << "999999999999999"
                                    << amountCell("999999999999999", "999999999999999");
    QTest::newRow("fourteen decimals") << amount << "0,12345678901234"
                                       << amountCell("0.12345678901234", "0,12345678901234", 14);
    // What a spreadsheet cannot hold exactly, or the register cannot read,
    // stays text: never a changed figure.
    QTest::newRow("sixteen digits") << amount << "1234567890,123456" << textCell("1234567890,123456");
    QTest::newRow("fifteen decimals") << amount << "0,000000000000001" << textCell("0,000000000000001");
    // Anything other than digits with at most one comma, an optional minus and surrounding blanks
    // stays text, as do exponents and an empty amount.
    QTest::newRow("exponent") << amount << "1,5E2" << textCell("1,5E2");
    QTest::newRow("two commas") << amount << "1,50,00" << textCell("1,50,00");
    QTest::newRow("letters") << amount << "dieci" << textCell("dieci");
    QTest::newRow("empty amount") << amount << "" << textCell("");

    QTest::newRow("date") << date << "05/03/2022" << dateCell(44625, "05/03/2022");
    // With serials counted from 30/12/1899, 01/03/1900 is 61. Earlier dates stay text, as the row
    // name says the two programs disagree there.
    QTest::newRow("first common date") << date << "01/03/1900" << dateCell(61, "01/03/1900");
    QTest::newRow("last date") << date << "31/12/9999" << dateCell(2958465, "31/12/9999");
    QTest::newRow("before Excel and LibreOffice agree") << date << "28/02/1900" << textCell("28/02/1900");
    // Only real dates written as dd/mm/yyyy with two-digit day and month become date cells. An
    // impossible day, a one-digit day or a malformed month stays text.
    QTest::newRow("no such day") << date << "31/02/2022" << textCell("31/02/2022");
    QTest::newRow("one-digit day") << date << "5/3/2022" << textCell("5/3/2022");
    QTest::newRow("impossible") << date << "00/-2147483648/2025" << textCell("00/-2147483648/2025");
    // The blank date mask is trimmed to "/  /" and written as text.
    QTest::newRow("empty date") << date << "  /  /    " << textCell("/  /");

    // A text column never turns digits into numbers, so leading zeros and commas survive.
    QTest::newRow("code keeps its zeros") << text << "00184" << textCell("00184");
    QTest::newRow("amount in a text column") << text << "1250,50" << textCell("1250,50");
}

void SpreadsheetTest::valueCells()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QByteArray, cell);
    QBuffer file;
    // The buffer is opened for writing before the call; the refusing buffer in
    // largeFileIsWrittenWhole opens read-only to make the write fail.
    file.open(QIODevice::WriteOnly);
    QVERIFY(Spreadsheet::write(file, QStringLiteral("Foglio"),
                               {{QStringLiteral("Colonna"), 100, Spreadsheet::Kind(kind)}}, {{text}}));
    // Only the single data row and the tail are checked. On failure the last 300 bytes are
    // printed.
    QVERIFY2(file.data().endsWith("<tr>" + cell + "</tr>" + kTail), file.data().right(300).constData());
}

// A file of many blocks: cells and markup cross the block boundaries at
// every offset, one cell is longer than a block, and each kind of character
// keeps its bytes wherever it falls.
void SpreadsheetTest::largeFileIsWrittenWhole()
{
    // Each pair is a character and the bytes expected for it in the file. Markup characters become
    // entities. Characters that windows-1252 lacks, such as U+0100 and an emoji outside the BMP,
    // become "?". The quote and the blank are written as they are.
    const QList<QPair<QString, QByteArray>> pieces = {
        {QStringLiteral("a"), "a"},          {QStringLiteral("&"), "&amp;"},
        {QStringLiteral("<"), "&lt;"},       {QStringLiteral(">"), "&gt;"},
        {QStringLiteral("\u00E8"), "\xE8"},  {QStringLiteral("\u20AC"), "\x80"},
        {QStringLiteral("\U0001F600"), "?"}, {QStringLiteral("\u0100"), "?"},
        {QStringLiteral("\""), "\""},        {QStringLiteral(" "), " "},
    };
    QString longText;
    QByteArray longBytes;
    // Adds pieces until the expected bytes reach 150000, so this one cell is longer than one block
    // of the writer.
    for (int i = 0; longBytes.size() < 150000; ++i) {
        const auto &piece = pieces.at(i % pieces.size());
        longText += piece.first;
        longBytes += piece.second;
        // Every seventh piece adds one extra byte, so the ten-piece pattern falls at a different
        // offset in each block instead of repeating in step with it.
        if (i % 7 == 0) { // shifts the pattern against the block size
            longText += QLatin1Char('x');
            longBytes += 'x';
        }
    }
    QList<QStringList> rows;
    QByteArray expected = head("Archivio Clienti") + headerRow(kCustomerHeader);
    for (int r = 0; r < 3000; ++r) {
        const auto &piece = pieces.at(r % pieces.size());
        // Each row gives three of the 28 columns. The first carries blanks, a tab and CRLF around
        // it, which must be trimmed away; the rest of the row is empty.
        rows.append({QStringLiteral(" \t") + piece.first + QString::number(r) + QStringLiteral("\r\n "),
                     QString(), piece.first});
        // For the blank piece, trimming leaves the first cell as just the row number and the third
        // cell empty.
        expected += dataRow(28, {{0, (piece.second + QByteArray::number(r)).trimmed()}, {2, piece.second.trimmed()}});
        if (r == 1500) {
            rows.append({longText});
            // The long row follows row 1500, in the middle of the file, so it starts at an
            // arbitrary offset.
            expected += dataRow(28, {{0, longBytes.trimmed()}});
        }
    }
    expected += kTail;

    QBuffer file;
    file.open(QIODevice::WriteOnly);
    QVERIFY(Spreadsheet::write(file, QStringLiteral("Archivio Clienti"), TfrmExpClienti::fileColumns(), rows));
    // Comparing sizes first gives a clear message when bytes are lost or added before the full
    // comparison.
    QCOMPARE(file.data().size(), expected.size());
    QCOMPARE(file.data(), expected);

    // A device that takes nothing: the write says so.
    QBuffer refusing;
    // A buffer opened read-only refuses every write, and Spreadsheet::write must then return false
    // instead of reporting success.
    refusing.open(QIODevice::ReadOnly);
    QVERIFY(!Spreadsheet::write(refusing, QStringLiteral("Archivio Clienti"), TfrmExpClienti::fileColumns(), rows));
}

void SpreadsheetTest::hints()
{
    auto window = openWindow<TfrmExpClienti>();
    QVERIFY(window);
    QCOMPARE(window->panInfo->text(), QStringLiteral("Esportazione archivio in Microsoft Excel."));
    // Sends a plain mouse move to the named widget and returns the hint that the info panel shows
    // afterwards.
    auto move = [&](const char *name) {
        auto *w = window->findChild<QWidget *>(QLatin1String(name));
        QMouseEvent event(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
        return window->panInfo->text();
    };
    QCOMPARE(move("cmdEsporta"), QStringLiteral("Esporta l'archivio in formato Microsoft Excel."));
    QCOMPARE(move("cmdGuida"), QStringLiteral("Visualizza la pagina della guida sensibile al contesto. (F1)"));
    // The background shape and the grid clear the hint instead of leaving the previous one.
    QCOMPARE(move("shpSfondo"), QString());
    QCOMPARE(move("cmdEsci"), QStringLiteral("Esci da questo ambiente di lavoro."));
    QCOMPARE(move("grdRecords"), QString());
    // The exit button hides the window.
    click(window.get(), "cmdEsci");
    QVERIFY(!window->isVisible());
}

void SpreadsheetTest::cardsOpenTheirExports()
{
    m_folder->write(QStringLiteral("Contatti.qrv"), threeCustomers());
    m_folder->write(QStringLiteral("Operazioni.qrv"), twoRegisterCards());
    WindowSet windows;
    QList<int> rows;
    // Replaces the modal run of each export dialog: it shows the dialog, records how many grid
    // rows it loaded, and closes it as rejected without exporting.
    m_ui->onModal = [&rows](QDialog *dialog) {
        dialog->show();
        rows.append(dialog->findChild<QTableView *>(QStringLiteral("grdRecords"))->model()->rowCount());
        return int(QDialog::Rejected);
    };
    windows.frmClienti->show();
    click(windows.frmClienti, "cmdEsporta");
    windows.frmRegistro->show();
    click(windows.frmRegistro, "cmdEsporta");
    // The customer card opens the customer export and the register card opens the register export,
    // in click order, and each loads its own archive (3 and 2 cards).
    QCOMPARE(m_ui->modalWindows, (QStringList{QStringLiteral("frmExpClienti"), QStringLiteral("frmExpRegistro")}));
    QCOMPARE(rows, (QList<int>{3, 2}));
    // Opening the exports shows no message.
    QVERIFY(m_ui->messages.isEmpty());
}

void SpreadsheetTest::helpTopics()
{
    // The closing paragraph shared by both help texts, appended after each window's own paragraph.
    const QString workflow = QStringLiteral(
        "Dopo aver aperto la finestra contenente la griglia dei dati, bisogna fare clic sull'icona di Excel. "
        "Questa operazione crea in tempo reale un file in formato XLS contenente le schede in archivio, che "
        "potr\u00E0 essere aperto immediatamente rispondendo affermativamente al messaggio di domanda che "
        "appare.\r\n\r\nA questo punto \u00E8 sufficiente salvare il file sul proprio disco fisso "
        "assegnandogli un nome qualsiasi.");
    QStringList titles;
    QStringList texts;
    m_ui->onModal = [&](QDialog *dialog) {
        // Only help dialogs are recorded; any other modal is rejected unread.
        auto *help = qobject_cast<TfrmGuida *>(dialog);
        if (help) {
            titles.append(help->lblTitolo->text());
            texts.append(help->helpText());
        }
        return int(QDialog::Rejected);
    };
    auto customers = openWindow<TfrmExpClienti>();
    QVERIFY(customers);
    click(customers.get(), "cmdGuida");
    auto takings = openWindow<TfrmExpRegistro>();
    QVERIFY(takings);
    click(takings.get(), "cmdGuida");
    QCOMPARE(titles, (QStringList{QStringLiteral("Esportazione archivio clienti in Microsoft Excel."),
                                  QStringLiteral("Esportazione Registro operazioni in Microsoft Excel.")}));
    QCOMPARE(texts.value(0), QStringLiteral(
        "Il pulsante Esporta archivio consente di esportare i dati anagrafici di tutti i clienti in un foglio "
        "di lavoro di Microsoft Excel, che potr\u00E0 essere aperto con qualsiasi software in grado di gestire "
        "i file in formato XLS (ad esempio, con Open Office, Libre Office o Microsoft Office). Le ultime colonne "
        "del foglio riportano il CAP, il sesso e l'indicazione Da ricontattare. Le date di nascita e di rilascio "
        "sono date del foglio di calcolo, che si possono ordinare; CAP, codici fiscali, partite IVA, telefoni e "
        "numeri di carta restano testi e conservano gli zeri iniziali.\r\n\r\n")
        + workflow);
    QCOMPARE(texts.value(1), QStringLiteral(
        "Il pulsante Esporta archivio consente di esportare il Registro delle operazioni in un foglio di "
        "lavoro di Microsoft Excel, che potr\u00E0 essere aperto con qualsiasi software in grado di gestire "
        "i file in formato XLS (ad esempio, con Open Office, Libre Office o Microsoft Office). Il totale dovuto, "
        "l'acconto e il saldo sono numeri, che il foglio di calcolo pu\u00F2 sommare, e le date sono date, che si "
        "possono ordinare; un importo o una data che non si pu\u00F2 leggere resta scritto com'\u00E8, come testo. "
        "Numeri di documento e codici fiscali restano testi e conservano gli zeri iniziali.\r\n\r\n")
        + workflow);
}

// The exported files opened by LibreOffice Calc, their real reader: every
// cell reads back as the archive holds it, leading zeros and amounts stay
// texts, markup characters stay characters.
void SpreadsheetTest::libreOfficeReadsEveryCell()
{
    // This test needs a LibreOffice installation and fails, rather than skipping, when soffice is
    // not on the path.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QFAIL("LibreOffice is missing: install libreoffice-calc-nogui");

    using namespace CustomerRecord;
    const RecordLayout &customers = layout();
    // Quotes, apostrophes, accents, a euro sign, markup characters, numeric-looking codes with
    // leading zeros and "1e5" are all expected back exactly as typed, which proves they stay text.
    const CR tricky = {
        {Cliente, QStringLiteral("Nicol\u00F2 D'Angelo \"il Citt\u00E0\"")}, {DataNasc, QStringLiteral("01/02/1970")},
        {ComuneNasc, QStringLiteral("Forl\u00EC")}, {ProvNasc, QStringLiteral("FC")},
        {Recapito, QStringLiteral("0612345678")}, {Estremi, QStringLiteral("Bonifico di 12,50 \u20AC & spese")},
        {TelCasa, QStringLiteral("+39 06 1234")}, {CodFisc, QStringLiteral("DNGNCL70B01D704X")},
        {Carta, QStringLiteral("4111111111111111")}, {ScadeCarta, QStringLiteral("12/26")},
        {PartitaIva, QStringLiteral("00488410010")}, {Iban, QStringLiteral("IT60X0542811101000000123456")},
        {Documento, QStringLiteral("C.I. n\u00B0 AB1234567")}, {Tariffa, QStringLiteral("1e5")},
        {Tessera, QStringLiteral("007")}, {Questioni, QStringLiteral("a < b & c > d")},
        {Note, QStringLiteral("<b>urgente</b> & prezzo<5")}, {CapRes, QStringLiteral("00184")},
        {Sesso, QStringLiteral("F")}, {Ricontatta, QStringLiteral("S\u00EC")}};
    const CR plain = {{Cliente, QStringLiteral("Bianchi")}, {ComuneRes, QStringLiteral("Roma")},
                      {ProvRes, QStringLiteral("RM")}, {TelCel, QStringLiteral("3331234567")},
                      {Ricontatta, QStringLiteral("No")}};
    // Two customer cards: a tricky one and a plain one with only a few fields.
    m_folder->write(QStringLiteral("Contatti.qrv"), record(customers, tricky) + record(customers, plain));

    using namespace RegisterRecord;
    const CR takings = {{NumDoc, QStringLiteral("0012")}, {DataDoc, QStringLiteral("05/03/2022")},
                        {RegisterRecord::Cliente, QStringLiteral("Nicol\u00F2 & C.")},
                        {RegisterRecord::CodFisc, QStringLiteral("DNGNCL70B01D704X")},
                        {Data, QStringLiteral("05/03/2022")}, {Codice, QStringLiteral("000123")},
                        {RegisterRecord::Servizi, QStringLiteral("Riparazione <urgente>")}, {Dovuto, QStringLiteral("1250,50")},
                        {Acconto, QStringLiteral("0,00")}, {Saldo, QStringLiteral("1250,50")},
                        {DaSaldare, QStringLiteral("S\u00EC")}};
    // One register card whose product code "000123" must keep its zeros and whose amounts must
    // come back as numbers.
    m_folder->write(QStringLiteral("Operazioni.qrv"), record(RegisterRecord::layout(), takings));

    auto customerWindow = openWindow<TfrmExpClienti>();
    QVERIFY(customerWindow);
    m_ui->answers = {Interaction::Answer::Yes, Interaction::Answer::No};
    click(customerWindow.get(), "cmdEsporta");
    auto registerWindow = openWindow<TfrmExpRegistro>();
    QVERIFY(registerWindow);
    m_ui->answers = {Interaction::Answer::Yes, Interaction::Answer::No};
    click(registerWindow.get(), "cmdEsporta");

    // A throwaway LibreOffice profile keeps the conversion independent of any user settings and of
    // a running instance.
    QTemporaryDir profile;
    QTemporaryDir out;
    QProcess convert;
    convert.setProcessChannelMode(QProcess::MergedChannels);
    // readCsv decodes the output as UTF-8, and parseCsv splits on commas and double quotes, so the
    // filter options passed here have to produce that form.
    convert.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                            QStringLiteral("--headless"), QStringLiteral("--norestore"),
                            QStringLiteral("--convert-to"),
                            QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"),
                            QStringLiteral("--outdir"), out.path(), m_folder->file(QStringLiteral("Clienti.xls")),
                            m_folder->file(QStringLiteral("Registro_Operazioni.xls"))});
    // The long timeout leaves room for a cold start of LibreOffice.
    QVERIFY(convert.waitForFinished(280000));
    const QByteArray log = convert.readAll();
    QVERIFY2(convert.exitCode() == 0, log.constData());

    auto readCsv = [&](const QString &name) {
        QFile f(QDir(out.path()).filePath(name));
        // A missing CSV gives an empty list, which fails the size checks below with the conversion
        // log.
        if (!f.open(QIODevice::ReadOnly))
            return QList<QStringList>();
        return parseCsv(QString::fromUtf8(f.readAll()));
    };
    // Builds the expected row by reading the given fields in file column order. Negative
    // placeholders find nothing and give empty cells.
    auto expectedRow = [](const CR &fields, const QList<int> &columns) {
        QStringList row;
        for (int field : columns) {
            const auto found = fields.find(field);
            row.append(found == fields.end() ? QString() : found->second);
        }
        return row;
    };
    // Pads rows to a fixed length, so a row whose trailing empty cells come back missing still
    // compares equal.
    auto padded = [](QStringList row, int size) {
        while (row.size() < size)
            row.append(QString());
        return row;
    };

    const QList<QStringList> sheet = readCsv(QStringLiteral("Clienti.csv"));
    // One header row and two customer rows.
    QVERIFY2(sheet.size() == 3, log.constData());
    QStringList titles;
    for (const auto &t : kCustomerHeader)
        titles.append(QString::fromLatin1(t.first));
    QCOMPARE(padded(sheet.at(0), 28), titles);
    // The placeholders -1 and -2 stand where the file joins a town with its province. They are
    // filled in below: the tricky card has only a birth town and the plain card only a residence
    // town.
    const QList<int> customerColumns = {
        CustomerRecord::Cliente, DataNasc, -1, Recapito, IndirizzoRes, -2, Estremi, TelCasa, TelUff, TelCel, Fax,
        Email, CustomerRecord::CodFisc, PartitaIva, Carta, ScadeCarta, Iban, Documento, EnteRil, DataRil,
        CustomerRecord::Servizi, Tariffa, Tessera, Questioni, CustomerRecord::Note, CapRes, Sesso, Ricontatta};
    QStringList first = expectedRow(tricky, customerColumns);
    first[2] = QStringLiteral("Forl\u00EC FC");
    QStringList second = expectedRow(plain, customerColumns);
    second[5] = QStringLiteral("Roma RM");
    QCOMPARE(padded(sheet.at(1), 28), first);
    QCOMPARE(padded(sheet.at(2), 28), second);

    const QList<QStringList> registerSheet = readCsv(QStringLiteral("Registro_Operazioni.csv"));
    QCOMPARE(registerSheet.size(), 2);
    QStringList registerTitles;
    for (const auto &t : kRegisterHeader)
        registerTitles.append(QString::fromLatin1(t.first));
    QCOMPARE(padded(registerSheet.at(0), 14), registerTitles);
    QList<int> registerColumns;
    // Register file columns follow the field indices, so a field index can be used directly as a
    // column position in taking.
    for (int f = 0; f <= DaSaldare; ++f)
        registerColumns.append(f);
    // Amounts are numbers, shown in the Italian way.
    QStringList taking = expectedRow(takings, registerColumns);
    // Amount cells come back formatted with a thousands point and two decimals. Acconto "0,00"
    // already reads the same, and the dates read as typed.
    taking[Dovuto] = QStringLiteral("1.250,50");
    taking[Saldo] = QStringLiteral("1.250,50");
    QCOMPARE(padded(registerSheet.at(1), 14), taking);
}

namespace {

// One cell of a converted sheet, as readFods returns it.
struct SheetCell {
    QString type; // office:value-type: "float", "date", "string", or empty
    QString value; // office:value or office:date-value
    QString text;
};

// The cells of the first table of a flat OpenDocument spreadsheet, row by
// row (repeated cells written out, up to 64: the rest of a row is empty).
QList<QList<SheetCell>> readFods(const QString &path)
{
    QFile file(path);
    QList<QList<SheetCell>> rows;
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    // Streams the XML and keeps only what the checks need. Rows come from table-row starts, and
    // cell attributes are read when each table-cell starts.
    QXmlStreamReader xml(&file);
    bool inCell = false;
    SheetCell cell;
    int repeat = 1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("table-row")) {
            rows.append(QList<SheetCell>());
        } else if (xml.isStartElement() && xml.name() == QLatin1String("table-cell")) {
            const QXmlStreamAttributes a = xml.attributes();
            cell = {a.value(QLatin1String("office:value-type")).toString(),
                    a.hasAttribute(QLatin1String("office:date-value"))
                        ? a.value(QLatin1String("office:date-value")).toString()
                        : a.value(QLatin1String("office:value")).toString(),
                    QString()};
            // A missing repeat attribute reads as 0, which qBound lifts to 1. The cap of 64 keeps
            // a row ending in thousands of repeated empty cells small.
            repeat = qBound(1, a.value(QLatin1String("table:number-columns-repeated")).toInt(), 64);
            inCell = true;
        } else if (xml.isStartElement() && xml.name() == QLatin1String("p") && inCell) {
            // Paragraph text, child elements included, is appended, so a cell with several
            // paragraphs gives their texts joined.
            cell.text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement() && xml.name() == QLatin1String("table-cell")) {
            // The cell is copied once for each repeat. A cell that appears before any row is
            // dropped.
            for (int i = 0; i < repeat && !rows.isEmpty(); ++i)
                rows.last().append(cell);
            inCell = false;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("table")) {
            // Only the first table is read, so later sheets or tables are ignored.
            break;
        }
    }
    return rows;
}

} // namespace

// In LibreOffice the exported amounts add up and the dates are dates (so a
// sum and a sort work), while the codes stay texts with their zeros.
void SpreadsheetTest::libreOfficeComputes()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QFAIL("LibreOffice is missing: install libreoffice-calc-nogui");

    using namespace RegisterRecord;
    const RecordLayout &l = RegisterRecord::layout();
    // Three cards with different dates and amounts, including a negative balance and 0,05, to
    // check that the sums are exact to the cent.
    m_folder->write(QStringLiteral("Operazioni.qrv"),
                    record(l, {{NumDoc, QStringLiteral("0012")}, {Data, QStringLiteral("15/01/2023")},
                               {Dovuto, QStringLiteral("1250,50")}, {Acconto, QStringLiteral("0,00")},
                               {Saldo, QStringLiteral("1250,50")}})
                        + record(l, {{NumDoc, QStringLiteral("0013")}, {Data, QStringLiteral("03/11/2022")},
                                     {Dovuto, QStringLiteral("0,05")}, {Acconto, QStringLiteral("0,05")},
                                     {Saldo, QStringLiteral("0,00")}})
                        + record(l, {{NumDoc, QStringLiteral("0014")}, {Data, QStringLiteral("20/02/2023")},
                                     {Dovuto, QStringLiteral("10,10")}, {Acconto, QStringLiteral("20,20")},
                                     {Saldo, QStringLiteral("-10,10")}}));
    using namespace CustomerRecord;
    // One customer whose CAP, VAT number, home phone and card number all begin with 0.
    m_folder->write(QStringLiteral("Contatti.qrv"),
                    record(CustomerRecord::layout(),
                           {{CustomerRecord::Cliente, QStringLiteral("Rossi")},
                            {DataNasc, QStringLiteral("01/02/1970")},
                            {CapRes, QStringLiteral("00184")}, {PartitaIva, QStringLiteral("00488410010")},
                            {TelCasa, QStringLiteral("0612345678")}, {Carta, QStringLiteral("0111111111111111")}}));
    // The register is exported first, then the customers. Both windows are held through their
    // common ExportWindow base.
    for (bool customers : {false, true}) {
        std::unique_ptr<ExportWindow> window;
        if (customers)
            window = openWindow<TfrmExpClienti>();
        else
            window = openWindow<TfrmExpRegistro>();
        QVERIFY(window);
        m_ui->answers = {Interaction::Answer::Yes, Interaction::Answer::No};
        click(window.get(), "cmdEsporta");
    }

    // A row of formulas under the exported register, as a user would add.
    QByteArray sheet = m_folder->read(QStringLiteral("Registro_Operazioni.xls"));
    QVERIFY(sheet.endsWith(kTail));
    // The formula row becomes sheet row 5. The untyped cells starting with "=" are left for
    // LibreOffice to read as formulas over the three data rows.
    sheet.insert(sheet.size() - kTail.size(),
                 "<tr><td>=COUNT(A2:A4)</td><td>=SUM(J2:J4)</td><td>=SUM(L2:L4)</td>"
                 "<td>=MIN(E2:E4)</td><td>=COUNT(J2:L4)</td></tr>");
    m_folder->write(QStringLiteral("Somme.xls"), sheet);

    QTemporaryDir profile;
    QTemporaryDir out;
    QProcess convert;
    convert.setProcessChannelMode(QProcess::MergedChannels);
    convert.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                            QStringLiteral("--headless"), QStringLiteral("--norestore"),
                            QStringLiteral("--convert-to"), QStringLiteral("fods"), QStringLiteral("--outdir"),
                            out.path(), m_folder->file(QStringLiteral("Somme.xls")),
                            m_folder->file(QStringLiteral("Clienti.xls"))});
    QVERIFY(convert.waitForFinished(280000));
    const QByteArray log = convert.readAll();
    QVERIFY2(convert.exitCode() == 0, log.constData());

    const auto takings = readFods(QDir(out.path()).filePath(QStringLiteral("Somme.fods")));
    // Header, three data rows and the formula row make five rows.
    QVERIFY2(takings.size() == 5, log.constData());
    auto at = [&takings](int row, int column) { return takings.value(row).value(column); };
    QCOMPARE(at(1, 0).type, QStringLiteral("string"));
    QCOMPARE(at(1, 0).text, QStringLiteral("0012"));
    QCOMPARE(at(1, 9).type, QStringLiteral("float"));
    QCOMPARE(at(1, 9).value, QStringLiteral("1250.5"));
    QCOMPARE(at(1, 9).text, QStringLiteral("1.250,50"));
    QCOMPARE(at(2, 4).type, QStringLiteral("date"));
    QCOMPARE(at(2, 4).value, QStringLiteral("2022-11-03"));
    QCOMPARE(at(3, 11).value, QStringLiteral("-10.1"));
    // The formulas: no code counts as a number, the sums are to the cent,
    // the earliest date is found among dates (03/11/2022 is day 44868).
    QCOMPARE(at(4, 0).value, QStringLiteral("0"));
    QCOMPARE(at(4, 1).value, QStringLiteral("1260.65"));
    QCOMPARE(at(4, 2).value, QStringLiteral("1240.4"));
    QCOMPARE(at(4, 3).value, QStringLiteral("44868"));
    QCOMPARE(at(4, 4).value, QStringLiteral("9"));

    const auto people = readFods(QDir(out.path()).filePath(QStringLiteral("Clienti.fods")));
    // The customer sheet has a header and one row.
    QCOMPARE(people.size(), 2);
    const QList<SheetCell> rossi = people.at(1);
    QCOMPARE(rossi.value(1).type, QStringLiteral("date"));
    QCOMPARE(rossi.value(1).value, QStringLiteral("1970-02-01"));
    // These are the file columns of the home phone, VAT number, card number and CAP. Each stays a
    // string and keeps its leading zero.
    for (int column : {7, 13, 14, 25}) {
        QCOMPARE(rossi.value(column).type, QStringLiteral("string"));
        QVERIFY2(rossi.value(column).text.startsWith(QLatin1Char('0')), qPrintable(rossi.value(column).text));
    }
    QCOMPARE(rossi.value(25).text, QStringLiteral("00184"));
}

QTEST_MAIN(SpreadsheetTest)
#include "tst_spreadsheet.moc"
