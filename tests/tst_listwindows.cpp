/*
 * Tests the four list windows (customer search, register search, customers to recontact, accounts
 * to settle) with Qt Test. Each test writes customer and register archives into a fresh TestFolder
 * from Customer and Taking rows encoded by the record layouts. It then opens a list window with
 * one of the two card windows as its owner and drives it with simulated clicks and keys. It checks
 * the lines, focus, selection, messages and what the card window shows afterwards. FakeInteraction
 * takes each modal dialog to the onModal callback, which drives it and returns its result, and it
 * records messages, print dialogs and printing to PDF.
 */
#include "customers/CardStore.h"
#include "customers/ui/Clienti.h"
#include "customers/CustomerRecord.h"
#include "lists/ui/ListModel.h"
#include "lists/ui/Ricontatta.h"
#include "lists/ui/SearchWindow.h"
#include "lists/ui/Sospese.h"
#include "lists/ui/TrovaClienti.h"
#include "lists/ui/TrovaRegistro.h"
#include "register/RegisterRecord.h"
#include "register/ui/Registro.h"
#include "reports/ui/ListPrintout.h"
#include "reports/ui/Report.h"

#include "FakeInteraction.h"
#include "TestFolder.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// Expected plain message when Trova is clicked on a list with no lines, as emptyListFind checks.
const QString kEmptyList = QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.");

// One customer card used as test input; fields left out of a brace initializer stay empty, so
// {name} alone gives a card with only a name.
struct Customer {
    QString name;
    QString town;
    QString taxCode;
    QString flag;
    QString questions;
    QString phone;
};

// Encodes each Customer as one record through CustomerRecord::layout() and concatenates them in
// the given order. Tests read card n back at (n-1) * CustomerRecord::Size, so file order is record
// order.
QByteArray customers(const QList<Customer> &cards)
{
    using namespace CustomerRecord;
    QByteArray file;
    for (const Customer &c : cards) {
        QStringList values;
        // Every field starts empty so that indexing by any field constant stays in range.
        for (int i = 0; i < FieldCount; ++i)
            values.append(QString());
        values[Cliente] = c.name;
        values[ComuneRes] = c.town;
        values[CodFisc] = c.taxCode;
        values[Ricontatta] = c.flag;
        values[Questioni] = c.questions;
        values[Recapito] = c.phone;
        values[Email] = c.name.isEmpty() ? QString() : c.name.left(3) + QStringLiteral("@example.it");
        values[File01] = c.name.isEmpty() ? QString() : c.name.left(4) + QStringLiteral(".pdf");
        file += layout().encode(values);
    }
    return file;
}

// One register card used as test input; omitted trailing fields, such as the balance, stay empty.
struct Taking {
    QString date;
    QString customer;
    QString due;
    QString flag;
    QString details;
    QString balance;
};

// Encodes each Taking as one register record in the given order; Codice, Servizi and CodFisc get
// the same fixed values on every card.
QByteArray takings(const QList<Taking> &cards)
{
    using namespace RegisterRecord;
    QByteArray file;
    for (const Taking &t : cards) {
        QStringList values;
        for (int i = 0; i < FieldCount; ++i)
            values.append(QString());
        values[Data] = t.date;
        values[Cliente] = t.customer;
        values[Dovuto] = t.due;
        values[DaSaldare] = t.flag;
        values[Dettagli] = t.details;
        values[Saldo] = t.balance;
        values[Codice] = QStringLiteral("TAGLIO");
        values[Servizi] = QStringLiteral("Taglio capelli");
        values[CodFisc] = QStringLiteral("RSSMRA80A01H501U");
        file += layout().encode(values);
    }
    return file;
}

// The two card windows the lists hand their cards back to; a list needs
// none of the other long-lived windows.
struct CardWindows {
    // The unique_ptrs own the windows. They are declared before the raw pointers, and members
    // initialize in declaration order, so the pointers below read already-built windows.
    std::unique_ptr<TfrmClienti> clienti = std::make_unique<TfrmClienti>();
    std::unique_ptr<TfrmRegistro> registro = std::make_unique<TfrmRegistro>();
    // Non-owning aliases handed to the list windows' constructors as their card window.
    TfrmClienti *const frmClienti = clienti.get();
    TfrmRegistro *const frmRegistro = registro.get();
};

// Two names that differ only after their 26th character give equal lines.
const QString kTwinA = QStringLiteral("Rossi Mario Giuseppe Anton Primo");
const QString kTwinB = QStringLiteral("Rossi Mario Giuseppe Anton Secondo");

} // namespace

// Each private slot is one test. A slot ending in _data supplies the rows for the slot of the same
// name, which runs once per row.
class ListWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void customerCardOpensTheWindows();
    void searchCountLine_data();
    void searchCountLine();
    void enterChainAndFrames();
    void tabOrder_data();
    void tabOrder();
    void enterOpensTheSelectedLine_data();
    void enterOpensTheSelectedLine();
    void findWalksAndWraps();
    void findKeyIsEmptiedWhenShown();
    void emptyListFind();
    void doubleClickOpensExactlyTheChosenCard_data();
    void doubleClickOpensExactlyTheChosenCard();
    void recontactIgnoresUnflaggedTwin();
    void vanishedCardClosesSilently();
    void searchFailureStaysOnFilters();
    void registroImportCopiesNameAndTaxCodeOnly();
    void registerSearchShowsChosenCard();
    void accountsToSettleInFileOrder();
    void accountsToSettleShowBalanceAndTotal_data();
    void accountsToSettleShowBalanceAndTotal();
    void registerSearchReadsThousandsDots_data();
    void registerSearchReadsThousandsDots();
    void printing_data();
    void printing();

private:
    // Shows a window and waits until it is active, so key clicks and QApplication::focusWidget()
    // apply to it.
    void showActive(QDialog *window);
    // Double-clicks the given model row of the window's list.
    void doubleClick(ListWindow *window, int row);
    // Types a name into the first filter and clicks Cerca; an empty name leaves every filter
    // empty, so every card is listed.
    void search(SearchWindow *window, const QString &name = QString());

    // Created in init and destroyed in reverse order in cleanup.
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<FakeInteraction> m_ui;
    std::unique_ptr<CardWindows> m_windows;
};

// Runs before every test, so no archive, recorded message or window state carries from one test to
// the next.
void ListWindowsTest::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_ui = std::make_unique<FakeInteraction>();
    m_windows = std::make_unique<CardWindows>();
}

// Destroys the windows first, while the interaction and the folder they may use still exist.
void ListWindowsTest::cleanup()
{
    m_windows.reset();
    m_ui.reset();
    m_folder.reset();
}

void ListWindowsTest::showActive(QDialog *window)
{
    window->show();
    window->activateWindow();
    // A failure here returns only from this helper, but Qt Test still records it for the running
    // test.
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void ListWindowsTest::doubleClick(ListWindow *window, int row)
{
    // The clicks go to the viewport, the widget that receives mouse events for a QListView.
    QListView *list = window->lstRecords;
    const QRect rect = list->visualRect(window->model()->index(row, 0));
    // x = 20 lands inside the line's text, and y is the centre of the row's rectangle.
    const QPoint at(20, rect.center().y());
    // A double click begins with a click, which selects the line.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    // Both calls hit the same point, so the double click acts on the line the first click
    // selected.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

void ListWindowsTest::search(SearchWindow *window, const QString &name)
{
    window->filterEdits[0]->setText(name);
    QTest::mouseClick(window->btnCerca, Qt::LeftButton);
}

// Opens the customer search and the recontact list from the customer card and records, for each
// dialog, its marker, panel states and focused widget.
void ListWindowsTest::customerCardOpensTheWindows()
{
    QStringList markers;
    QStringList states;
    m_ui->onModal = [&](QDialog *dialog) {
        showActive(dialog);
        if (auto *search = qobject_cast<TfrmTrovaClienti *>(dialog)) {
            markers.append(search->lblMemory->text());
            // Encodes "panAvvio visible, panContainer visible, focused widget"; "1 0 txtCliente"
            // means the filters are shown, the list is hidden and focus is on the name filter.
            states.append(QStringLiteral("%1 %2 %3").arg(search->panAvvio->isVisible())
                              .arg(search->panContainer->isVisible())
                              .arg(QApplication::focusWidget()->objectName()));
            QTest::mouseClick(search->btnAnnulla, Qt::LeftButton);
        } else if (auto *list = qobject_cast<TfrmRicontatta *>(dialog)) {
            states.append(QApplication::focusWidget()->objectName());
            QTest::mouseClick(list->btnChiudi, Qt::LeftButton);
        }
        // After Annulla or Chiudi the dialog is hidden, so 0 is returned as its result.
        return int(dialog->isVisible());
    };
    m_windows->frmClienti->cmdTrovaClick();
    m_windows->frmClienti->cmdRicontattaClick();
    QCOMPARE(m_ui->modalWindows, (QStringList{QStringLiteral("frmTrovaClienti"), QStringLiteral("frmRicontatta")}));
    // Only the search window has lblMemory; the customer card sets it to "clienti" before showing
    // it.
    QCOMPARE(markers, QStringList{QStringLiteral("clienti")});
    QCOMPARE(states, (QStringList{QStringLiteral("1 0 txtCliente"), QStringLiteral("txtTrova")}));
}

// Each row gives a name filter and the names expected in the list, in order.
void ListWindowsTest::searchCountLine_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("none") << QStringLiteral("nessuno") << QStringList{};
    QTest::newRow("one") << QStringLiteral("verdi") << QStringList{QStringLiteral("Verdi Luca")};
    QTest::newRow("all, sorted") << QString()
                                 << QStringList{QStringLiteral("bianchi Anna"), QStringLiteral("ROSSI MARIO"),
                                                QStringLiteral("Verdi Luca"), QStringLiteral("\u00C9rcole")};
}

void ListWindowsTest::searchCountLine()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, names);
    m_folder->write(CustomerRecord::FileName,
                    customers({{QStringLiteral("ROSSI MARIO")}, {QStringLiteral("\u00C9rcole")},
                               {QStringLiteral("Verdi Luca")}, {QStringLiteral("bianchi Anna")}}));
    // Set by hand here, as the customer card does when it opens this window.
    TfrmTrovaClienti window(m_windows->frmClienti);
    window.lblMemory->setText(QStringLiteral("clienti"));
    showActive(&window);
    search(&window, filter);

    QCOMPARE(window.lblTrovate->text(),
             QStringLiteral("Il presente riepilogo contiene %1 schede.").arg(names.size()));
    // The expected counter is "0" with an empty filter and "1" with one filter filled.
    QCOMPARE(window.lblConta->text(), filter.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
    QStringList shown;
    // The name fills the first 26 characters of a line, padded with blanks; trimming leaves the
    // bare name.
    for (const QString &line : window.lines())
        shown.append(line.left(26).trimmed());
    QCOMPARE(shown, names);
    QVERIFY(window.panContainer->isVisible());
    QVERIFY(!window.panAvvio->isVisible());
    QCOMPARE(QApplication::focusWidget(), window.txtTrova);
    // The list always shows a horizontal scroll bar, since its items are 1600 pixels wide.
    QCOMPARE(window.lstRecords->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(window.model()->itemSize().width(), 1600);
}

// Return moves focus along the filter edits from txtNumDoc to txtNote and back to txtNumDoc. The
// frame named "eff" plus the edit's suffix is shown while that edit has focus and hidden once
// focus leaves.
void ListWindowsTest::enterChainAndFrames()
{
    TfrmTrovaRegistro window(m_windows->frmRegistro);
    window.lblMemory->setText(QStringLiteral("registro"));
    showActive(&window);
    const QStringList chain = {"txtNumDoc", "txtDataDoc", "txtData", "txtCodice", "txtTipologia",
                               "txtServizi", "txtDettagli", "txtDovuto", "txtCliente", "txtNote",
                               "txtNumDoc"};
    QCOMPARE(QApplication::focusWidget()->objectName(), chain.first());
    for (int i = 1; i < chain.size(); ++i) {
        QWidget *from = QApplication::focusWidget();
        // mid(3) drops "txt", so "txtNumDoc" gives "effNumDoc".
        const QString frame = QStringLiteral("eff") + from->objectName().mid(3);
        QVERIFY(window.findChild<QFrame *>(frame)->isVisible());
        QTest::keyClick(from, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), chain.at(i));
        QVERIFY(!window.findChild<QFrame *>(frame)->isVisible() || chain.at(i) == from->objectName());
    }
    // Enter never starts the search.
    QVERIFY(window.panAvvio->isVisible());

    // With no filter the search lists every card, and focus moves to txtTrova.
    search(&window);
    QTest::keyClick(window.txtTrova, Qt::Key_Return);
    // Return in the find key moves to Trova and does not run a find.
    QCOMPARE(QApplication::focusWidget(), window.btnTrova);
    // Escape is "Chiudi".
    QTest::keyClick(window.btnTrova, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    // Escape closes the window as rejected.
    QCOMPARE(window.result(), int(QDialog::Rejected));
}

void ListWindowsTest::tabOrder_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("order");

    // As the panel reads: the find key with "Trova" beside it, the list, the
    // buttons at its foot.
    const QStringList order = {"txtTrova", "btnTrova", "lstRecords", "btnStampa", "btnChiudi"};
    QTest::newRow("customer search") << 0 << order;
    QTest::newRow("register search") << 1 << order;
    QTest::newRow("customers to recontact") << 2 << order;
    QTest::newRow("accounts to settle") << 3 << order;
}

// Search windows open on their filters: Tab goes from the first filter to the second, and then the
// search shows the list with focus on txtTrova. From there every Tab must reach the next name in
// order.
void ListWindowsTest::tabOrder()
{
    QFETCH(int, kind);
    QFETCH(QStringList, order);
    // Held as the common ListWindow base so that one code path serves all four kinds.
    std::unique_ptr<ListWindow> window;
    switch (kind) {
    case 0: window = std::make_unique<TfrmTrovaClienti>(m_windows->frmClienti); break;
    case 1: window = std::make_unique<TfrmTrovaRegistro>(m_windows->frmRegistro); break;
    case 2: window = std::make_unique<TfrmRicontatta>(m_windows->frmClienti); break;
    default: window = std::make_unique<TfrmSospese>(m_windows->frmRegistro); break;
    }
    showActive(window.get());
    if (auto *searchWindow = qobject_cast<SearchWindow *>(window.get())) {
        QTest::keyClick(searchWindow->filterEdits[0], Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), searchWindow->filterEdits[1]);
        search(searchWindow);
    }
    QCOMPARE(QApplication::focusWidget(), window->txtTrova);
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), order.at(i));
    }
}

void ListWindowsTest::enterOpensTheSelectedLine_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("select");
    // Expected lblPosizione text. The second line of the customer search is Rossi, record 2. In
    // the recontact list Rossi is unflagged and left out, so the second line is Verdi, record 3.
    QTest::addColumn<QString>("position"); // shown by the card window afterwards
    QTest::newRow("customer search, second line") << 0 << true << "2";
    // With nothing selected, Return opens nothing, the label stays empty and the window stays
    // open.
    QTest::newRow("customer search, nothing selected") << 0 << false << "";
    QTest::newRow("register search, second line") << 1 << true << "2";
    QTest::newRow("customers to recontact, second line") << 2 << true << "3";
    QTest::newRow("accounts to settle, second line") << 3 << true << "2";
    QTest::newRow("accounts to settle, nothing selected") << 3 << false << "";
}

// Enter on a selected line does what a double-click does; with no line
// selected it does nothing and the window stays.
void ListWindowsTest::enterOpensTheSelectedLine()
{
    QFETCH(int, kind);
    QFETCH(bool, select);
    QFETCH(QString, position);
    // Bianchi and Verdi carry the recontact flag; Rossi does not.
    m_folder->write(CustomerRecord::FileName,
                    customers({{QStringLiteral("Bianchi"), QString(), QString(), QStringLiteral("S\u00EC")},
                               {QStringLiteral("Rossi")},
                               {QStringLiteral("Verdi"), QString(), QString(), QStringLiteral("S\u00EC")}}));
    // Both takings are flagged, so the accounts to settle list both, in file order.
    m_folder->write(RegisterRecord::FileName,
                    takings({{QStringLiteral("01/01/2021"), QStringLiteral("Rossi"), QStringLiteral("1,00"),
                              QStringLiteral("S\u00EC")},
                             {QStringLiteral("02/01/2021"), QStringLiteral("Verdi"), QStringLiteral("2,00"),
                              QStringLiteral("S\u00EC")}}));
    std::unique_ptr<ListWindow> window;
    QLabel *shown = m_windows->frmClienti->lblPosizione;
    switch (kind) {
    case 0: window = std::make_unique<TfrmTrovaClienti>(m_windows->frmClienti); break;
    case 1: window = std::make_unique<TfrmTrovaRegistro>(m_windows->frmRegistro); break;
    case 2: window = std::make_unique<TfrmRicontatta>(m_windows->frmClienti); break;
    default: window = std::make_unique<TfrmSospese>(m_windows->frmRegistro); break;
    }
    // The register lists load their card into the register window, so its label is checked
    // instead.
    if (kind == 1 || kind == 3)
        shown = m_windows->frmRegistro->lblPosizione;
    // The marker is set before showing, as each card window does before it opens its search.
    if (auto *searchWindow = qobject_cast<SearchWindow *>(window.get()))
        searchWindow->lblMemory->setText(kind == 0 ? QStringLiteral("clienti") : QStringLiteral("registro"));
    showActive(window.get());
    if (auto *searchWindow = qobject_cast<SearchWindow *>(window.get()))
        search(searchWindow);
    QCOMPARE(window->lblRigo03->text(), QStringLiteral(
        "Per richiamare i dati di una scheda, selezionarla con un doppio clic oppure evidenziarla e premere Invio."));
    // Focus goes to the list so that Return is delivered there.
    window->lstRecords->setFocus(Qt::TabFocusReason);
    if (select)
        window->selectRow(1);
    else
        window->lstRecords->clearSelection();
    QTest::keyClick(window->lstRecords, Qt::Key_Return);
    QCOMPARE(shown->text(), position);
    // The window closes exactly when a line was opened.
    QCOMPARE(window->isVisible(), !select);
    QVERIFY(m_ui->messages.isEmpty());
}

void ListWindowsTest::findWalksAndWraps()
{
    // After the sort the lines read Abate, Bmar, Cdef, Dghi, EMARIO, Fzz, so "mar" occurs on rows
    // 1 and 4 and the case does not matter.
    m_folder->write(CustomerRecord::FileName,
                    customers({{QStringLiteral("Fzz")}, {QStringLiteral("EMARIO")}, {QStringLiteral("Dghi")},
                               {QStringLiteral("Cdef")}, {QStringLiteral("Bmar")}, {QStringLiteral("Abate")}}));
    TfrmTrovaClienti window(m_windows->frmClienti);
    showActive(&window);
    search(&window);
    // A fresh search leaves no line selected; selectedRow() gives -1.
    QCOMPARE(window.selectedRow(), -1);

    // Types a key, clicks Trova and returns the selected row.
    auto find = [&](const QString &key) {
        window.txtTrova->setText(key);
        QTest::mouseClick(window.btnTrova, Qt::LeftButton);
        return window.selectedRow();
    };
    // Lines 2 and 5 hold "mar": they take turns, wrapping after the last.
    QCOMPARE(find(QStringLiteral("mar")), 1);
    QCOMPARE(find(QStringLiteral("mar")), 4);
    QCOMPARE(find(QStringLiteral("MAR")), 1);
    // A new key starts again from the first line.
    QCOMPARE(find(QStringLiteral("ghi")), 3);
    // Not found: the selection stays, no message.
    QCOMPARE(find(QStringLiteral("xyz")), 3);
    // An empty key also leaves the selection where it was.
    QCOMPARE(find(QString()), 3);
    // A key that only the selected line holds keeps it selected.
    QCOMPARE(find(QStringLiteral("abate")), 0);
    QCOMPARE(find(QStringLiteral("abate")), 0);
    // Not trimmed: the blank must occur.
    QCOMPARE(find(QStringLiteral("abate ")), 0);
    QCOMPARE(find(QStringLiteral(" abate")), 0);
    QVERIFY(m_ui->messages.isEmpty());
}

void ListWindowsTest::findKeyIsEmptiedWhenShown()
{
    // Both cards are flagged, so the recontact list shows Amar on row 0 and Bmar on row 1.
    m_folder->write(CustomerRecord::FileName,
                    customers({{QStringLiteral("Amar"), QString(), QString(), QStringLiteral("S\u00EC")},
                               {QStringLiteral("Bmar"), QString(), QString(), QStringLiteral("S\u00EC")}}));
    {
        TfrmRicontatta first(m_windows->frmClienti);
        showActive(&first);
        first.txtTrova->setText(QStringLiteral("mar"));
        first.btnTrovaClick();
        // "mar" first matches Amar on row 0.
        QCOMPARE(first.selectedRow(), 0);
        // Closes through the handler rather than a click; the window is destroyed at the end of
        // the block.
        first.btnChiudiClick();
    }
    TfrmRicontatta second(m_windows->frmClienti);
    showActive(&second);
    QCOMPARE(second.txtTrova->text(), QString());
    second.selectRow(0);
    second.txtTrova->setText(QStringLiteral("mar"));
    second.btnTrovaClick();
    // A key left from the other window would have moved on to line 2.
    QCOMPARE(second.selectedRow(), 0);
}

// The only card is flagged "No", so the recontact list is empty.
void ListWindowsTest::emptyListFind()
{
    m_folder->write(CustomerRecord::FileName,
                    customers({{QStringLiteral("Rossi"), QString(), QString(), QStringLiteral("No")}}));
    TfrmRicontatta window(m_windows->frmClienti);
    showActive(&window);
    QCOMPARE(window.model()->rowCount(), 0);
    window.txtTrova->setText(QStringLiteral("rossi"));
    QTest::mouseClick(window.btnTrova, Qt::LeftButton);
    QCOMPARE(m_ui->messages.size(), 1);
    // The message is the plain kind, not a warning or a question.
    QCOMPARE(m_ui->lastKind(), Interaction::Kind::Plain);
    QCOMPARE(m_ui->lastText(), kEmptyList);
}

void ListWindowsTest::doubleClickOpensExactlyTheChosenCard_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("position");

    // The twins sort before Verdi Luca, so rows 0 and 1 hold kTwinA (record 2) and kTwinB (record
    // 3). Their lines are equal, so the card must come from the row and not from the line's text.
    QTest::newRow("first of two equal lines") << 0 << kTwinA << QStringLiteral("2");
    QTest::newRow("second of two equal lines") << 1 << kTwinB << QStringLiteral("3");
    QTest::newRow("another line") << 2 << QStringLiteral("Verdi Luca") << QStringLiteral("1");
}

void ListWindowsTest::doubleClickOpensExactlyTheChosenCard()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(QString, position);
    m_folder->write(CustomerRecord::FileName,
                    customers({{QStringLiteral("Verdi Luca"), QStringLiteral("Roma"), QStringLiteral("VRDLCU"), QStringLiteral("No")},
                               {kTwinA, QStringLiteral("Roma"), QStringLiteral("AAAAAA"), QStringLiteral("S\u00EC")},
                               {kTwinB, QStringLiteral("Roma"), QStringLiteral("BBBBBB"), QStringLiteral("No")}}));
    TfrmClienti *card = m_windows->frmClienti;
    card->chkRicontatta->setChecked(false);
    m_ui->onModal = [&](QDialog *dialog) {
        // static_cast is used because cmdTrovaClick opens only the customer search here.
        auto *window = static_cast<TfrmTrovaClienti *>(dialog);
        showActive(window);
        search(window);
        // QCOMPARE expands to a bare return on failure, which cannot compile in a lambda returning
        // int. The inner void lambda gives it a function to return from.
        [&] { QCOMPARE(window->lines().at(0), window->lines().at(1)); }();
        doubleClick(window, row);
        return int(window->result());
    };
    card->cmdTrovaClick();

    QCOMPARE(card->fieldText(CustomerRecord::Cliente), name);
    QCOMPARE(card->lblPosizione->text(), position);
    // Records are CustomerRecord::Size bytes each, so position "3" reads bytes 2 * Size up to 3 *
    // Size.
    const QByteArray stored = m_folder->read(CustomerRecord::FileName)
                                  .mid((position.toInt() - 1) * CustomerRecord::Size, CustomerRecord::Size);
    // The whole card, with its derived email and file, must equal the stored record, not just the
    // name.
    QCOMPARE(card->cardValues(), CustomerRecord::layout().decode(stored));
    QVERIFY(m_ui->messages.isEmpty());
}

// An unflagged card whose line equals a flagged one is never opened.
void ListWindowsTest::recontactIgnoresUnflaggedTwin()
{
    const QString q = QStringLiteral("Richiamare");
    // The two Bianchi cards differ only in tax code and flag and give equal lines. Zeta has no
    // flag value, so neither it nor the unflagged Bianchi is listed.
    m_folder->write(CustomerRecord::FileName,
                    customers({{QStringLiteral("Bianchi"), QString(), QStringLiteral("FLAG1"), QStringLiteral("S\u00EC"), q},
                               {QStringLiteral("Bianchi"), QString(), QStringLiteral("NOFLAG"), QStringLiteral("No"), q},
                               {QStringLiteral("Abate"), QString(), QStringLiteral("FLAG2"), QStringLiteral("S\u00EC")},
                               {QStringLiteral("Zeta"), QString(), QStringLiteral("EMPTY"), QString(), q}}));
    TfrmRicontatta window(m_windows->frmClienti);
    showActive(&window);
    // Sorted, the list holds Abate on row 0 and the flagged Bianchi on row 1.
    QCOMPARE(window.lines().size(), 2);
    QVERIFY(window.lines().at(0).startsWith(QStringLiteral("Abate ")));
    // Lines have a fixed width of 126 characters even when the questions field is empty.
    QCOMPARE(window.lines().at(0).size(), 126);
    // The questions field ends the line, after two blanks.
    QVERIFY(window.lines().at(1).endsWith(QStringLiteral("  Richiamare")));
    doubleClick(&window, 1);
    QVERIFY(!window.isVisible());
    // Opening a card closes the window and empties its model.
    QCOMPARE(window.model()->rowCount(), 0);
    QCOMPARE(m_windows->frmClienti->fieldText(CustomerRecord::CodFisc), QStringLiteral("FLAG1"));
    // The flagged Bianchi is record 1, not the unflagged record 2 with the same line.
    QCOMPARE(m_windows->frmClienti->lblPosizione->text(), QStringLiteral("1"));
    QVERIFY(m_windows->frmClienti->chkRicontatta->isChecked());
}

void ListWindowsTest::vanishedCardClosesSilently()
{
    // Cards given in sorted order, so row 2 is Terzo, record 3.
    m_folder->write(CustomerRecord::FileName,
                    customers({{QStringLiteral("Primo")}, {QStringLiteral("Secondo")}, {QStringLiteral("Terzo")}}));
    TfrmTrovaClienti window(m_windows->frmClienti);
    window.lblMemory->setText(QStringLiteral("clienti"));
    showActive(&window);
    search(&window);
    QCOMPARE(window.lines().size(), 3);
    // The archive loses its last card while the list is shown.
    m_folder->write(CustomerRecord::FileName,
                    m_folder->read(CustomerRecord::FileName).left(2 * CustomerRecord::Size));
    doubleClick(&window, 2); // "Terzo", record 3
    QVERIFY(!window.isVisible());
    QVERIFY(m_ui->messages.isEmpty());
    // The missing card loads nothing into the card window, and no message is shown.
    QCOMPARE(m_windows->frmClienti->fieldText(CustomerRecord::Cliente), QString());
    QCOMPARE(m_windows->frmClienti->lblPosizione->text(), QString());

    // No line selected: the window closes and nothing changes.
    TfrmTrovaClienti other(m_windows->frmClienti);
    other.lblMemory->setText(QStringLiteral("clienti"));
    showActive(&other);
    search(&other);
    // Calls the double-click handler with no line selected.
    other.lstRecordsDblClick();
    QVERIFY(!other.isVisible());
    QCOMPARE(m_windows->frmClienti->lblPosizione->text(), QString());
}

void ListWindowsTest::searchFailureStaysOnFilters()
{
    // A directory with the archive's name makes reading it fail.
    QVERIFY(QDir(m_folder->path()).mkdir(CustomerRecord::FileName));
    TfrmTrovaClienti window(m_windows->frmClienti);
    showActive(&window);
    search(&window, QStringLiteral("rossi"));
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->lastKind(), Interaction::Kind::Plain);
    QCOMPARE(m_ui->lastText(), CardStore::AccessErrorText);
    // After the failure the filters stay shown and the list stays hidden.
    QVERIFY(window.panAvvio->isVisible());
    QVERIFY(!window.panContainer->isVisible());
    QVERIFY(window.lblAttendere->isVisible());
    // Closing hides the notice.
    window.btnAnnullaClick();
    QVERIFY(window.lblAttendere->isHidden());
}

void ListWindowsTest::registroImportCopiesNameAndTaxCodeOnly()
{
    // The card has every field that customers() can set, so copying any field beyond name and tax
    // code would show up in the comparison.
    m_folder->write(CustomerRecord::FileName,
                    customers({{QStringLiteral("Verdi Luca"), QStringLiteral("Roma"), QStringLiteral("VRDLCU80A01H501Z"),
                                QStringLiteral("S\u00EC"), QStringLiteral("Domanda"), QStringLiteral("06 123")}}));
    TfrmRegistro *reg = m_windows->frmRegistro;
    // Every register edit gets a distinct value, so any field the import overwrites differs from
    // expected.
    for (int i = 0; i < TfrmRegistro::EditCount; ++i)
        reg->setFieldText(i, QStringLiteral("campo %1").arg(i));
    reg->chkDaSaldare->setChecked(true);
    reg->attachmentLabels[0]->setText(QStringLiteral("fattura.pdf"));
    reg->lblPosizione->setText(QStringLiteral("7"));
    // Expected: the register card as it stands, with only Cliente and CodFisc taken from the
    // customer card.
    QStringList expected = reg->cardValues();
    expected[RegisterRecord::Cliente] = QStringLiteral("Verdi Luca");
    expected[RegisterRecord::CodFisc] = QStringLiteral("VRDLCU80A01H501Z");
    // Snapshot used to check that the customer card window loads nothing during the import.
    const QStringList customerCard = m_windows->frmClienti->cardValues();

    QString marker;
    m_ui->onModal = [&](QDialog *dialog) {
        auto *window = qobject_cast<TfrmTrovaClienti *>(dialog);
        // Any other dialog is left alone and returns 0.
        if (!window)
            return 0;
        marker = window->lblMemory->text();
        showActive(window);
        search(window, QStringLiteral("verdi"));
        doubleClick(window, 0);
        return int(window->isVisible());
    };
    reg->btnImpEsameClick();

    QCOMPARE(m_ui->modalWindows, QStringList{QStringLiteral("frmTrovaClienti")});
    // The customer search opened from the register carries the marker "registro".
    QCOMPARE(marker, QStringLiteral("registro"));
    QCOMPARE(reg->cardValues(), expected);
    // The register card keeps its position; only two fields change.
    QCOMPARE(reg->lblPosizione->text(), QStringLiteral("7"));
    QCOMPARE(m_windows->frmClienti->cardValues(), customerCard);
}

void ListWindowsTest::registerSearchShowsChosenCard()
{
    // Records 2 and 3 give equal lines; only record 2 is flagged and holds "due".
    m_folder->write(RegisterRecord::FileName,
                    takings({{QStringLiteral("10/10/2021"), QStringLiteral("Rossi"), QStringLiteral("50,00"), QStringLiteral("No"), QStringLiteral("uno")},
                             {QStringLiteral("01/01/2020"), QStringLiteral("Bianchi"), QStringLiteral("1250,00"), QStringLiteral("S\u00EC"), QStringLiteral("due")},
                             {QStringLiteral("01/01/2020"), QStringLiteral("Bianchi"), QStringLiteral("1250,00"), QStringLiteral("No"), QStringLiteral("tre")}}));
    TfrmRegistro *reg = m_windows->frmRegistro;
    QStringList lines;
    QString marker;
    m_ui->onModal = [&](QDialog *dialog) {
        auto *window = qobject_cast<TfrmTrovaRegistro *>(dialog);
        if (!window)
            return 0;
        marker = window->lblMemory->text();
        showActive(window);
        search(window);
        lines = window->lines();
        doubleClick(window, 1);
        return int(window->isVisible());
    };
    reg->cmdTrovaClick();
    QCOMPARE(marker, QStringLiteral("registro"));
    // File order, the amount in full at the end.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(0).startsWith(QStringLiteral("Data: 10/10/2021")));
    QVERIFY(lines.at(1).endsWith(QStringLiteral("  Tot. \u20AC 1250,00")));
    QCOMPARE(lines.at(1), lines.at(2));
    QCOMPARE(reg->fieldText(RegisterRecord::Dettagli), QStringLiteral("due"));
    QCOMPARE(reg->lblPosizione->text(), QStringLiteral("2"));
    QVERIFY(reg->chkDaSaldare->isChecked());
}

void ListWindowsTest::accountsToSettleInFileOrder()
{
    m_folder->write(RegisterRecord::FileName,
                    takings({{QStringLiteral("20/05/2022"), QStringLiteral("Zeta"), QStringLiteral("10,00"), QStringLiteral("S\u00EC"), QStringLiteral("uno")},
                             {QStringLiteral("01/01/2020"), QStringLiteral("Alfa"), QStringLiteral("20,00"), QStringLiteral("No"), QStringLiteral("due")},
                             {QStringLiteral("01/01/2021"), QStringLiteral("Beta"), QString(), QStringLiteral("S\u00EC"), QStringLiteral("tre")}}));
    TfrmRegistro *reg = m_windows->frmRegistro;
    QStringList lines;
    m_ui->onModal = [&](QDialog *dialog) {
        auto *window = qobject_cast<TfrmSospese *>(dialog);
        if (!window)
            return 0;
        showActive(window);
        lines = window->lines();
        doubleClick(window, 1);
        return int(window->isVisible());
    };
    // The register's cmdListinoClick opens the accounts-to-settle list.
    reg->cmdListinoClick();
    QCOMPARE(m_ui->modalWindows, QStringList{QStringLiteral("frmSospese")});
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).contains(QStringLiteral("Cliente: Zeta")));
    QVERIFY(lines.at(1).endsWith(QStringLiteral("Cliente: Beta") + QString(26, QLatin1Char(' '))
                                 + QStringLiteral("  Tot. \u20AC ")));
    // An empty balance is padded to its 15-character column.
    QVERIFY(lines.at(1).contains(QStringLiteral("  Da saldare \u20AC ") + QString(15, QLatin1Char(' '))
                                 + QStringLiteral("  Cod. ")));
    QCOMPARE(reg->fieldText(RegisterRecord::Dettagli), QStringLiteral("tre"));
    QCOMPARE(reg->lblPosizione->text(), QStringLiteral("3"));
}

// Each balance gets one flagged card; the total uses thousands dots and a decimal comma.
void ListWindowsTest::accountsToSettleShowBalanceAndTotal_data()
{
    QTest::addColumn<QStringList>("balances"); // one marked card each
    QTest::addColumn<QString>("total");

    QTest::newRow("none") << QStringList{} << QStringLiteral("\u20AC 0,00");
    QTest::newRow("one") << QStringList{QStringLiteral("1130,50")} << QStringLiteral("\u20AC 1.130,50");
    // Tenths that a binary sum would blur add up to the cent.
    QTest::newRow("cents exact") << QStringList{QStringLiteral("0,10"), QStringLiteral("0,20"),
                                                QStringLiteral("0,70"), QStringLiteral("999999999999,99")}
                                 << QStringLiteral("\u20AC 1.000.000.000.000,99");
    // A negative balance is subtracted: 50,00 - 10,00 gives 40,00.
    QTest::newRow("a deposit above the due") << QStringList{QStringLiteral("50,00"), QStringLiteral("-10,00")}
                                             << QStringLiteral("\u20AC 40,00");
    // "1,2,3" cannot be read as an amount, so it is left out of the total and counted in the note,
    // in the singular for one card.
    QTest::newRow("one unreadable") << QStringList{QStringLiteral("12,50"), QStringLiteral("1,2,3")}
                                    << QStringLiteral("\u20AC 12,50 (esclusa 1 scheda con il saldo non leggibile)");
    // The empty and "abc" balances are excluded; "5" reads as 5,00.
    QTest::newRow("two unreadable") << QStringList{QString(), QStringLiteral("abc"), QStringLiteral("5")}
                                    << QStringLiteral("\u20AC 5,00 (escluse 2 schede con il saldo non leggibile)");
}

void ListWindowsTest::accountsToSettleShowBalanceAndTotal()
{
    QFETCH(QStringList, balances);
    QFETCH(QString, total);
    QList<Taking> cards;
    // Each marked card is paired with an unmarked Verdi card, so the list must hold exactly one
    // line per balance.
    for (const QString &balance : balances) {
        cards.append({QStringLiteral("01/01/2022"), QStringLiteral("Rossi"), QStringLiteral("2000,00"),
                      QStringLiteral("S\u00EC"), QString(), balance});
        // An unmarked card's balance is not owed.
        cards.append({QStringLiteral("02/01/2022"), QStringLiteral("Verdi"), QStringLiteral("70,00"),
                      QStringLiteral("No"), QString(), QStringLiteral("70,00")});
    }
    m_folder->write(RegisterRecord::FileName, takings(cards));
    TfrmSospese window(m_windows->frmRegistro);
    showActive(&window);

    const QStringList lines = window.lines();
    QCOMPARE(lines.size(), balances.size());
    for (int i = 0; i < lines.size(); ++i) {
        // The balance right after the date, where it is seen without
        // scrolling; the amount due at the end, as in the register's lines.
        QVERIFY2(lines.at(i).startsWith(QStringLiteral("Data: 01/01/2022  Da saldare \u20AC ")
                                        + balances.at(i).trimmed().leftJustified(15) + QStringLiteral("  Cod. ")),
                 qPrintable(lines.at(i)));
        QVERIFY2(lines.at(i).endsWith(QStringLiteral("  Tot. \u20AC 2000,00")), qPrintable(lines.at(i)));
    }
    QCOMPARE(window.lblTotale->text(), QStringLiteral("Totale da saldare: ") + total);
    QVERIFY(window.lblTotale->isVisible());
    // Printing adds a separator line and the total in capitals after the list lines.
    const QStringList printed = lines + QStringList{QStringLiteral("- - - - - - - - - - - - - - - -"),
                                                    QStringLiteral("TOTALE DA SALDARE:  ") + total};
    QCOMPARE(window.printLines(), printed);
}

void ListWindowsTest::registerSearchReadsThousandsDots_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("customers");

    // Mille owes 1250,00, Milione 1250000,00 and Poco 12,50.
    const QStringList both = {QStringLiteral("Mille"), QStringLiteral("Milione")};
    QTest::newRow("plain") << "1250" << both;
    QTest::newRow("thousands dot") << "1.250" << both;
    QTest::newRow("dot and cents") << "1.250,00" << QStringList{QStringLiteral("Mille")};
    QTest::newRow("two dots") << "1.250.000" << QStringList{QStringLiteral("Milione")};
    // "250" occurs in both larger amounts but not in "12,50", where a comma splits it.
    QTest::newRow("part of the amount") << "250" << both;
    // In the rows, a dot counts as a thousands separator only when exactly three digits follow it;
    // otherwise the filter matches no card.
    QTest::newRow("dot, not thousands") << "1.25" << QStringList{};
    QTest::newRow("dot before four digits") << "1.2500" << QStringList{};
}

void ListWindowsTest::registerSearchReadsThousandsDots()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, customers);
    m_folder->write(RegisterRecord::FileName,
                    takings({{QStringLiteral("01/01/2022"), QStringLiteral("Mille"), QStringLiteral("1250,00")},
                             {QStringLiteral("02/01/2022"), QStringLiteral("Milione"), QStringLiteral("1250000,00")},
                             {QStringLiteral("03/01/2022"), QStringLiteral("Poco"), QStringLiteral("12,50")}}));
    TfrmTrovaRegistro window(m_windows->frmRegistro);
    window.lblMemory->setText(QStringLiteral("registro"));
    showActive(&window);
    QLineEdit *due = window.findChild<QLineEdit *>(QStringLiteral("txtDovuto"));
    QVERIFY(due);
    // keyClicks types each character, so the edit's input handling sees the filter as typed.
    QTest::keyClicks(due, filter);
    QTest::mouseClick(window.btnCerca, Qt::LeftButton);
    QStringList found;
    for (const QString &line : window.lines())
        found.append(line.mid(107, 30).trimmed());
    QCOMPARE(found, customers);
    // The filter keeps what was typed.
    QCOMPARE(due->text(), filter);
}

void ListWindowsTest::printing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("count");

    // The register has no flagged takings, so the accounts to settle are empty. Only Rossi is
    // flagged, so recontact lists one card.
    QTest::newRow("customer search") << 0 << QStringLiteral("Riepilogo clienti") << 3;
    QTest::newRow("register search") << 1 << QStringLiteral("Riepilogo operazioni in Registro") << 2;
    QTest::newRow("customers to recontact") << 2 << QStringLiteral("Riepilogo persone da ricontattare") << 1;
    QTest::newRow("accounts to settle, empty") << 3 << QStringLiteral("Riepilogo conti da saldare") << 0;
}

void ListWindowsTest::printing()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(int, count);
    m_folder->write(CustomerRecord::FileName,
                    customers({{QStringLiteral("Rossi"), QString(), QString(), QStringLiteral("S\u00EC")},
                               {QStringLiteral("Bianchi")}, {QStringLiteral("Verdi")}}));
    m_folder->write(RegisterRecord::FileName,
                    takings({{QStringLiteral("01/01/2021"), QStringLiteral("Rossi"), QStringLiteral("1,00")},
                             {QStringLiteral("02/01/2021"), QStringLiteral("Verdi"), QStringLiteral("2,00")}}));
    std::unique_ptr<ListWindow> window;
    switch (kind) {
    case 0: window = std::make_unique<TfrmTrovaClienti>(m_windows->frmClienti); break;
    case 1: window = std::make_unique<TfrmTrovaRegistro>(m_windows->frmRegistro); break;
    case 2: window = std::make_unique<TfrmRicontatta>(m_windows->frmClienti); break;
    default: window = std::make_unique<TfrmSospese>(m_windows->frmRegistro); break;
    }
    showActive(window.get());
    if (auto *searchWindow = qobject_cast<SearchWindow *>(window.get()))
        search(searchWindow);
    QCOMPARE(window->lines().size(), count);

    // The printout's template gives the title, the summary lines and the MasterData band.
    const Report::Template printout = window->printout();
    QCOMPARE(printout.object(QStringLiteral("txtTitolo")).text(), title);
    // The accounts to settle add their total after the lines.
    QStringList printed = window->lines();
    if (kind == 3)
        printed << QStringLiteral("- - - - - - - - - - - - - - - -") << QStringLiteral("TOTALE DA SALDARE:  \u20AC 0,00");
    QCOMPARE(printout.object(QStringLiteral("txtRiepilogo")).lines, printed);
    // The band is one LineHeight per printed line plus 10; for the empty accounts list that is 2 *
    // LineHeight + 10.
    QCOMPARE(printout.height(QStringLiteral("MasterData")), printed.size() * ListPrintout::LineHeight + 10.0);

    // The fake print dialog writes to this file instead of a printer.
    m_ui->printToPdf = m_folder->file(QStringLiteral("lista.pdf"));
    QTest::mouseClick(window->btnStampa, Qt::LeftButton);
    QCOMPARE(m_ui->printDialogs, 1);
    // A PDF file starts with the "%PDF" signature.
    QVERIFY(m_folder->read(QStringLiteral("lista.pdf")).startsWith("%PDF"));
    QVERIFY(m_ui->messages.isEmpty());
    // Printing leaves the window open.
    QVERIFY(window->isVisible());
}

QTEST_MAIN(ListWindowsTest)
#include "tst_listwindows.moc"
