/*
 * Checks how subsidiary windows return a chosen record, date or attachment list to the widget that
 * opened them through the HandBack interfaces, and how caller markers convert to and from text.
 * FakeCard stands in for the opener and logs each hand-back as one line of text, so each test
 * compares that log with the lines it expects. Before every test, init writes one customer and one
 * register record into a fresh TestFolder, so each list window shows exactly one line to
 * double-click. The last test sends exceptions thrown from slots through SlotGuard and reads the
 * resulting texts from the fake interaction.
 */
#include "app/CallerMarker.h"
#include "app/ui/HandBack.h"
#include "app/ui/SlotGuard.h"
#include "customers/CustomerRecord.h"
#include "customers/ui/AllegaCartella.h"
#include "lists/ui/ListModel.h"
#include "lists/ui/Ricontatta.h"
#include "lists/ui/Sospese.h"
#include "lists/ui/TrovaClienti.h"
#include "lists/ui/TrovaRegistro.h"
#include "register/RegisterRecord.h"
#include "register/ui/Calendario.h"

#include "FakeInteraction.h"
#include "TestFolder.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <stdexcept>

namespace {

// Stands where a card window stands: the opener of the subsidiary windows,
// recording every hand-back it receives.
class FakeCard : public QWidget,
                 public HandBack::CustomerCard,
                 public HandBack::RegisterCard,
                 public HandBack::Customer,
                 public HandBack::Date,
                 public HandBack::Attachments {
public:
    // Each hand-back appends one line here, in arrival order. Tests compare the whole list, so an
    // extra or missing hand-back fails them as surely as a wrong one.
    QStringList received;

    // Logs the customer field and the position. The list tests expect position 1 for the single
    // record that init writes.
    void ShowCustomerCard(const QStringList &record, qint64 position) override
    {
        received.append(QStringLiteral("customer card %1 at %2").arg(record.value(CustomerRecord::Cliente)).arg(position));
    }
    // Logs the Dettagli field rather than the customer, so the register rows can be told apart
    // from the customer rows by their detail text.
    void ShowRegisterCard(const QStringList &record, qint64 position) override
    {
        received.append(QStringLiteral("register card %1 at %2").arg(record.value(RegisterRecord::Dettagli)).arg(position));
    }
    // Name and codice fiscale are separated by one blank. This is the shape the customer search
    // produces when it fills a register card instead of opening a customer card.
    void putCustomer(const QString &name, const QString &codFisc) override
    {
        received.append(QStringLiteral("customer %1 %2").arg(name, codFisc));
    }
    // Logs the marker text of the field rather than its number, so the date tests also depend on
    // CallerMarker::text.
    void putDate(Caller field, const QString &date) override
    {
        received.append(QStringLiteral("date %1 %2").arg(CallerMarker::text(field), date));
    }
    // Texts are joined with '|', so empty entries show up as adjacent bars. For example, six texts
    // with two empty ones give five bars, two of them touching.
    void putAttachments(const QStringList &texts) override
    {
        received.append(QStringLiteral("attachments ") + texts.join(QLatin1Char('|')));
    }
};

// Builds a customers file with one encoded record per name and every other field left empty.
QByteArray customers(const QStringList &names)
{
    QByteArray file;
    for (const QString &name : names) {
        // The list is created with FieldCount empty strings, so every index assigned below is in
        // range.
        QStringList values(CustomerRecord::FieldCount);
        values[CustomerRecord::Cliente] = name;
        // The codice fiscale is the name's first three letters in upper case followed by a fixed
        // tail. A name starting "Ver" gives VERMRA80A01H501U, which is the value the register-card
        // row expects.
        values[CustomerRecord::CodFisc] = name.left(3).toUpper() + QStringLiteral("MRA80A01H501U");
        // Ricontatta is set to the yes value, which the recontact row depends on to find its one
        // line.
        values[CustomerRecord::Ricontatta] = QStringLiteral("S\u00EC");
        // The file is the plain concatenation of the records as the layout encodes them.
        file += CustomerRecord::layout().encode(values);
    }
    return file;
}

// Builds a register file the same way: a fixed customer, the given detail, and DaSaldare set to
// yes for the to-settle list.
QByteArray takings(const QStringList &details)
{
    QByteArray file;
    for (const QString &detail : details) {
        QStringList values(RegisterRecord::FieldCount);
        values[RegisterRecord::Cliente] = QStringLiteral("Rossi");
        values[RegisterRecord::Dettagli] = detail;
        values[RegisterRecord::DaSaldare] = QStringLiteral("S\u00EC");
        file += RegisterRecord::layout().encode(values);
    }
    return file;
}

// Chooses which list window listWindow builds. It is registered as a metatype below so it can
// serve as a data column.
enum class Window { CustomerSearch, RegisterSearch, Recontact, ToSettle };

// Passes opener to the window's constructor. The tests rely on that widget being the one that
// receives the hand-back.
std::unique_ptr<ListWindow> listWindow(Window kind, QWidget *opener)
{
    switch (kind) {
    case Window::CustomerSearch: return std::make_unique<TfrmTrovaClienti>(opener);
    case Window::RegisterSearch: return std::make_unique<TfrmTrovaRegistro>(opener);
    case Window::Recontact: return std::make_unique<TfrmRicontatta>(opener);
    case Window::ToSettle: return std::make_unique<TfrmSospese>(opener);
    }
    // Reached only for a value outside the four enumerators the switch handles.
    return nullptr;
}

// Throws from a slot, as a command that does not guard a failure would.
class Failing : public QObject {
public:
    // Throws a standard exception whose what() text the guard is expected to show unchanged.
    void failWithText() { throw std::runtime_error("Impossibile scrivere il file."); }
    // Throws a type with no text, for which the guard shows its generic message instead.
    void failWithoutText() { throw 42; }
};

} // namespace

// Needed so QTest::addColumn<Window> and QFETCH(Window, ...) accept the enum.
Q_DECLARE_METATYPE(Window)

class HandBackTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void markers_data();
    void markers();
    void unknownMarkersAreProgrammingErrors();
    void listsHandBackToTheirOpener_data();
    void listsHandBackToTheirOpener();
    void wrongMarkerIsReportedAndHandsNothingBack_data();
    void wrongMarkerIsReportedAndHandsNothingBack();
    void datePickerHandsBackTheDate();
    void attachmentsHandBackTheSixTexts();
    void guardedSlotReportsTheFailure();

private:
    void open(ListWindow *window, const QString &marker);
    void doubleClickFirstLine(ListWindow *window);

    // The three members are rebuilt in init and released in cleanup, so no state carries over from
    // one test to the next.
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<FakeInteraction> m_ui;
    std::unique_ptr<FakeCard> m_card;
};

void HandBackTest::init()
{
    // Each test starts from a new folder with one customer and one register record, and from a
    // card that has received nothing.
    m_folder = std::make_unique<TestFolder>();
    m_ui = std::make_unique<FakeInteraction>();
    m_card = std::make_unique<FakeCard>();
    m_folder->write(CustomerRecord::FileName, customers({QStringLiteral("Verdi Luca")}));
    m_folder->write(RegisterRecord::FileName, takings({QStringLiteral("taglio")}));
}

void HandBackTest::cleanup()
{
    // Released in the reverse order of creation.
    m_card.reset();
    m_ui.reset();
    m_folder.reset();
}

void HandBackTest::open(ListWindow *window, const QString &marker)
{
    // Search windows read their marker from lblMemory and fill their list only when Cerca is
    // clicked. The other list windows are expected to fill when shown.
    if (auto *search = qobject_cast<SearchWindow *>(window)) {
        search->lblMemory->setText(marker);
        search->show();
        QTest::mouseClick(search->btnCerca, Qt::LeftButton);
    } else {
        window->show();
    }
    // Waiting for exposure gives the list view real geometry, which visualRect needs in
    // doubleClickFirstLine.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Exactly one line must be present, because the double-click below aims at row 0.
    QCOMPARE(window->lines().size(), 1);
}

void HandBackTest::doubleClickFirstLine(ListWindow *window)
{
    QListView *list = window->lstRecords;
    // Aims at x = 20 and at the vertical centre of row 0's rectangle, so the click lands inside
    // the first line whatever its width.
    const QPoint at(20, list->visualRect(window->model()->index(0, 0)).center().y());
    // A single click first selects the row; the double-click that follows makes the window act on
    // it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

void HandBackTest::markers_data()
{
    // Caller is carried as int, since the test registers no metatype for that enum.
    QTest::addColumn<int>("caller");
    QTest::addColumn<QString>("marker");
    QTest::newRow("customer card") << int(Caller::Clienti) << QStringLiteral("clienti");
    QTest::newRow("register card") << int(Caller::Registro) << QStringLiteral("registro");
    QTest::newRow("operation date") << int(Caller::RegistroData) << QStringLiteral("registro_data");
    QTest::newRow("document date") << int(Caller::RegistroDataDoc) << QStringLiteral("registro_datadoc");
}

void HandBackTest::markers()
{
    QFETCH(int, caller);
    QFETCH(QString, marker);
    // Checks both directions, so text and parse must stay inverses for each of the four callers.
    QCOMPARE(CallerMarker::text(Caller(caller)), marker);
    QCOMPARE(int(CallerMarker::parse(marker)), caller);
}

// Compared whole and with case: anything else is a programming error.
void HandBackTest::unknownMarkersAreProgrammingErrors()
{
    // The cases cover empty text, wrong case, a trailing blank, a leading blank, a prefix of a
    // valid marker and an unrelated name. Each must throw std::logic_error rather than map to a
    // nearby caller.
    for (const char *wrong : {"", "Clienti", "registro ", " clienti", "registro_dat", "lblMemory"})
        QVERIFY_THROWS_EXCEPTION(std::logic_error, CallerMarker::parse(QLatin1String(wrong)));
}

void HandBackTest::listsHandBackToTheirOpener_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("received");
    // The customer search serves two markers. With clienti it opens the customer card; with
    // registro it hands only name and codice fiscale back, to fill a register card.
    QTest::newRow("customer search for the customer card")
        << Window::CustomerSearch << QStringLiteral("clienti") << QStringLiteral("customer card Verdi Luca at 1");
    QTest::newRow("customer search for the register card")
        << Window::CustomerSearch << QStringLiteral("registro") << QStringLiteral("customer Verdi Luca VERMRA80A01H501U");
    QTest::newRow("register search")
        << Window::RegisterSearch << QStringLiteral("registro") << QStringLiteral("register card taglio at 1");
    // The recontact and to-settle lists take no marker, so their column holds an empty string.
    QTest::newRow("customers to recontact")
        << Window::Recontact << QString() << QStringLiteral("customer card Verdi Luca at 1");
    QTest::newRow("accounts to settle")
        << Window::ToSettle << QString() << QStringLiteral("register card taglio at 1");
}

// A list window needs no card window of the program: whatever opens it and
// offers the hand-back receives the chosen card.
void HandBackTest::listsHandBackToTheirOpener()
{
    QFETCH(Window, window);
    QFETCH(QString, marker);
    QFETCH(QString, received);
    // The card is the opener, so it is the only widget that can receive the hand-back.
    std::unique_ptr<ListWindow> list = listWindow(window, m_card.get());
    open(list.get(), marker);
    doubleClickFirstLine(list.get());
    QCOMPARE(m_card->received, QStringList{received});
    // A successful choice hides the window with the Accepted result and produces no message.
    QVERIFY(!list->isVisible());
    QCOMPARE(list->result(), int(QDialog::Accepted));
    QVERIFY(m_ui->messages.isEmpty());
}

void HandBackTest::wrongMarkerIsReportedAndHandsNothingBack_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<bool>("cardOpener");
    // cardOpener false opens the list from a plain QWidget that implements none of the hand-back
    // interfaces.
    QTest::newRow("customer search, no marker") << Window::CustomerSearch << QString() << true;
    QTest::newRow("customer search, marker with capital") << Window::CustomerSearch << QStringLiteral("Clienti") << true;
    QTest::newRow("customer search, a date's marker") << Window::CustomerSearch << QStringLiteral("registro_data") << true;
    QTest::newRow("register search, the customer card's marker") << Window::RegisterSearch << QStringLiteral("clienti") << true;
    QTest::newRow("customer search, opener without hand-backs") << Window::CustomerSearch << QStringLiteral("clienti") << false;
    QTest::newRow("recontact, opener without hand-backs") << Window::Recontact << QString() << false;
}

// A marker the window does not serve, or an opener that takes nothing back,
// is a programming error: the unexpected-error message names it, nothing is
// handed back, and the window stays open.
void HandBackTest::wrongMarkerIsReportedAndHandsNothingBack()
{
    QFETCH(Window, window);
    QFETCH(QString, marker);
    QFETCH(bool, cardOpener);
    // Declared before list, so it is destroyed after the window that was given it as opener.
    QWidget plain;
    // The cast gives both branches of the conditional the same pointer type.
    std::unique_ptr<ListWindow> list = listWindow(window, cardOpener ? static_cast<QWidget *>(m_card.get()) : &plain);
    open(list.get(), marker);
    doubleClickFirstLine(list.get());
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->lastKind(), Interaction::Kind::Error);
    // On failure QVERIFY2 prints the actual text, to show which message appeared instead.
    QVERIFY2(m_ui->lastText().startsWith(QStringLiteral("Errore interno: ")), qPrintable(m_ui->lastText()));
    QVERIFY(m_card->received.isEmpty());
    QVERIFY(list->isVisible());
}

void HandBackTest::datePickerHandsBackTheDate()
{
    // Both date markers are tried in turn. Each uses a new picker on the stack, destroyed at the
    // end of its loop pass.
    for (const QString &marker : {QStringLiteral("registro_datadoc"), QStringLiteral("registro_data")}) {
        TfrmCalendario picker(m_card.get());
        picker.lblMemory->setText(marker);
        // 5 March 2022 comes back as 05/03/2022: day first, with day and month padded to two
        // digits.
        picker.calAppuntamenti->setSelectedDate(QDate(2022, 3, 5));
        picker.show();
        picker.btnImportaData->click();
        QVERIFY(!picker.isVisible());
    }
    QCOMPARE(m_card->received, (QStringList{QStringLiteral("date registro_datadoc 05/03/2022"),
                                            QStringLiteral("date registro_data 05/03/2022")}));
    QVERIFY(m_ui->messages.isEmpty());

    // A card's marker instead of a date field's: the picker reports an error, stays open, and the
    // log keeps only its two earlier entries.
    TfrmCalendario picker(m_card.get());
    picker.lblMemory->setText(QStringLiteral("registro"));
    picker.show();
    picker.btnImportaData->click();
    QVERIFY(picker.isVisible());
    QCOMPARE(m_ui->lastKind(), Interaction::Kind::Error);
    QCOMPARE(m_card->received.size(), 2);
}

void HandBackTest::attachmentsHandBackTheSixTexts()
{
    TfrmAllegaCartella window(m_card.get());
    // In the expected hand-back the blanks around c.odt are gone, while the two empty texts keep
    // their places, so the count stays six.
    window.fill(QStringLiteral("registro"), {QStringLiteral("a.pdf"), QString(), QStringLiteral(" c.odt "),
                                             QStringLiteral("Prima"), QString(), QStringLiteral("Terza")});
    window.show();
    window.btnApplica->click();
    QCOMPARE(m_card->received, QStringList{QStringLiteral("attachments a.pdf||c.odt|Prima||Terza")});
    QVERIFY(!window.isVisible());
}

// A failure no command guards ends at the slot boundary in the application's
// unexpected-error message, with the failure's own text.
void HandBackTest::guardedSlotReportsTheFailure()
{
    QPushButton withText;
    QPushButton withoutText;
    Failing failing;
    // The connections go through SlotGuard rather than plain QObject::connect, so the exceptions
    // are caught at the slot boundary instead of escaping the event handling.
    SlotGuard::connect(&withText, &QPushButton::clicked, &failing, &Failing::failWithText);
    SlotGuard::connect(&withoutText, &QPushButton::clicked, &failing, &Failing::failWithoutText);
    // click() emits clicked synchronously, so each exception is thrown and reported before the
    // next line runs.
    withText.click();
    withoutText.click();
    // The first text is the std::runtime_error's what(); the thrown int carries no text, so the
    // generic message stands in for it.
    QCOMPARE(m_ui->takeTexts(), (QStringList{QStringLiteral("Impossibile scrivere il file."),
                                             QStringLiteral("Errore imprevisto.")}));
}

// QTEST_MAIN creates the application object and runs every private slot as a test, calling init
// before each one and cleanup after it.
QTEST_MAIN(HandBackTest)
#include "tst_handback.moc"
