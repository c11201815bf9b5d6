/*
 * Tests the period-summary menu in two layers. PeriodCheck's checks of year, day and month texts
 * are tested as pure functions, and the TfrmMenuRiepCosti window is driven by simulated keys,
 * focus changes and clicks. For window tests, init creates a TestFolder, a FakeInteraction that
 * records messages and modal windows, and a WindowSet, then shows and activates the period menu;
 * cleanup destroys them again. Tests that only call PeriodCheck skip this setup by name. The
 * expected warning texts are kept in constants and builder functions, so table rows and window
 * tests compare the exact messages.
 */
#include "start/ui/Avvio.h"
#include "start/ui/WindowSet.h"
#include "summary/ui/MenuRiepCosti.h"
#include "summary/PeriodCheck.h"
#include "summary/ui/RiepCosti.h"

#include "FakeInteraction.h"
#include "TestFolder.h"

#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using Focus = PeriodCheck::Focus;
using Kind = Interaction::Kind;

// Registering the enums lets them be data columns, which QTEST then compares.
Q_DECLARE_METATYPE(PeriodCheck::Focus)
Q_DECLARE_METATYPE(Interaction::Kind)

namespace {
// The warning texts PeriodCheck must produce, one for each missing or malformed field.
const QString kYear = QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre.");
const QString kStartDay = QStringLiteral(
    "Attenzione: indicare il giorno di inizio intervallo selezionandolo dall'elenco a cascata.");
const QString kStartMonth = QStringLiteral(
    "Attenzione: indicare il mese di inizio intervallo selezionandolo dall'elenco a cascata.");
const QString kEndDay = QStringLiteral(
    "Attenzione: indicare il giorno di fine intervallo selezionandolo dall'elenco a cascata.");
const QString kEndMonth = QStringLiteral(
    "Attenzione: indicare il mese di fine intervallo selezionandolo dall'elenco a cascata.");

// Builds the message for a start date that does not exist. It is compared character for character,
// including the two \n\r pairs.
QString startMissing(const QString &date)
{
    return QStringLiteral("Attenzione: la data ") + date + QStringLiteral(" di inizio intervallo non esiste.\n\r\n\r"
                                                                     "Per poter visualizzare il riepilogo \u00E8 "
                                                                     "necessario indicare una data valida.");
}

QString endMissing(const QString &date)
{
    return QStringLiteral("Attenzione: la data ") + date + QStringLiteral(" di fine intervallo non esiste.\n\r\n\r"
                                                                     "Per poter visualizzare il riepilogo \u00E8 "
                                                                     "necessario indicare una data valida.");
}

// Takes the end date first and then the start, in the order the message shows them.
QString reversed(const QString &end, const QString &start)
{
    return QStringLiteral("Attenzione: la data di fine intervallo (") + end
           + QStringLiteral(") non pu\u00F2 essere anteriore a quella di inizio intervallo (") + start
           + QStringLiteral(").\n\r\n\rPer poter visualizzare il riepilogo \u00E8 necessario indicare un "
                            "intervallo di tempo valido.");
}
} // namespace

// Puts the pure PeriodCheck cases together with window tests of the period menu. The window state
// lives in the members that init fills and cleanup clears.
class PeriodTest : public QObject {
    Q_OBJECT
private slots:
    void check_data();
    void check();
    void dayAndMonthTexts();

    void init();
    void cleanup();
    void showResetsFields();
    void yearKeys();
    void panelStandsStillWhileYearChanges();
    void dateFieldKeys_data();
    void dateFieldKeys();
    void dateFieldFocus();
    void enterChain_data();
    void enterChain();
    void leavingClearsInvalidTexts();
    void messagesMoveFocus_data();
    void messagesMoveFocus();
    void statementOpensAndReturns();
    void mainMenuRoundTrip();

private:
    // Fails the test if the list has no such item, rather than leaving the field unchanged.
    void choose(QComboBox *field, const QString &item);

    // Recreated for each window test. m_window points into m_windows and is not owned.
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<FakeInteraction> m_ui;
    std::unique_ptr<WindowSet> m_windows;
    TfrmMenuRiepCosti *m_window = nullptr;
};

// Failures of kind Warning come from missing or malformed fields, and failures of kind Plain from
// dates that do not exist or are reversed. dataInizio and dataFine hold whatever dates were built
// before the check stopped.
void PeriodTest::check_data()
{
    QTest::addColumn<QString>("anno");
    QTest::addColumn<QString>("giornoInizio");
    QTest::addColumn<QString>("meseInizio");
    QTest::addColumn<QString>("giornoFine");
    QTest::addColumn<QString>("meseFine");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Focus>("focus");
    QTest::addColumn<QString>("dataInizio");
    QTest::addColumn<QString>("dataFine");

    const QString none;
    QTest::newRow("three digits") << "202" << "01" << "Gennaio" << "31" << "Dicembre"
                                  << false << Kind::Warning << kYear << Focus::Anno << none << none;
    QTest::newRow("year emptied") << "" << "01" << "Gennaio" << "31" << "Dicembre"
                                  << false << Kind::Warning << kYear << Focus::Anno << none << none;
    QTest::newRow("no start day") << "2024" << "" << "Gennaio" << "31" << "Dicembre"
                                  << false << Kind::Warning << kStartDay << Focus::GiornoInizio << none << none;
    QTest::newRow("blank start day") << "2024" << "  " << "Gennaio" << "31" << "Dicembre"
                                     << false << Kind::Warning << kStartDay << Focus::GiornoInizio << none << none;
    QTest::newRow("no start month") << "2024" << "01" << "" << "31" << "Dicembre"
                                    << false << Kind::Warning << kStartMonth << Focus::MeseInizio << none << none;
    QTest::newRow("no end day") << "2024" << "01" << "Gennaio" << "" << "Dicembre"
                                << false << Kind::Warning << kEndDay << Focus::GiornoFine << none << none;
    QTest::newRow("no end month") << "2024" << "01" << "Gennaio" << "31" << ""
                                  << false << Kind::Warning << kEndMonth << Focus::MeseFine << none << none;
    // 0000 is four digits and passes the year check, but no date exists in year zero.
    QTest::newRow("year 0000") << "0000" << "01" << "Gennaio" << "31" << "Dicembre"
                               << false << Kind::Plain << startMissing("01/01/0000") << Focus::GiornoInizio
                               << "01/01/0000" << none;
    // These four characters pass the year check, but the dates are built from the trimmed year,
    // giving 01/01/24, which does not exist.
    QTest::newRow("year with blanks") << "  24" << "01" << "Gennaio" << "31" << "Dicembre"
                                      << false << Kind::Plain << startMissing("01/01/24") << Focus::GiornoInizio
                                      << "01/01/24" << none;
    // The leap rules in these rows: 2024 and 2000 have a 29 February, while 2023 and 1900 do not.
    QTest::newRow("29 Feb leap start") << "2024" << "29" << "Febbraio" << "31" << "Dicembre"
                                       << true << Kind::Plain << none << Focus::None
                                       << "29/02/2024" << "31/12/2024";
    QTest::newRow("29 Feb start") << "2023" << "29" << "Febbraio" << "31" << "Dicembre"
                                  << false << Kind::Plain << startMissing("29/02/2023") << Focus::GiornoInizio
                                  << "29/02/2023" << none;
    // When the end date is missing, both dates are still reported and focus goes to the end day.
    QTest::newRow("29 Feb end") << "2023" << "01" << "Gennaio" << "29" << "Febbraio"
                                << false << Kind::Plain << endMissing("29/02/2023") << Focus::GiornoFine
                                << "01/01/2023" << "29/02/2023";
    QTest::newRow("29 Feb 1900") << "1900" << "29" << "Febbraio" << "31" << "Dicembre"
                                 << false << Kind::Plain << startMissing("29/02/1900") << Focus::GiornoInizio
                                 << "29/02/1900" << none;
    QTest::newRow("29 Feb 2000") << "2000" << "01" << "Gennaio" << "29" << "Febbraio"
                                 << true << Kind::Plain << none << Focus::None << "01/01/2000" << "29/02/2000";
    QTest::newRow("31 April") << "2024" << "31" << "Aprile" << "31" << "Dicembre"
                              << false << Kind::Plain << startMissing("31/04/2024") << Focus::GiornoInizio
                              << "31/04/2024" << none;
    // Both dates exist but are in the wrong order. The message names the end first and leaves
    // focus unset.
    QTest::newRow("end before start") << "2024" << "10" << "Marzo" << "09" << "Marzo"
                                      << false << Kind::Plain << reversed("09/03/2024", "10/03/2024")
                                      << Focus::None << "10/03/2024" << "09/03/2024";
    QTest::newRow("same day") << "2024" << "10" << "Marzo" << "10" << "Marzo"
                              << true << Kind::Plain << none << Focus::None << "10/03/2024" << "10/03/2024";
    // Days are trimmed, and month names are matched ignoring case and surrounding blanks.
    QTest::newRow("month any case") << "2024" << " 05" << "  mAGGIO " << "30" << "GIUGNO"
                                    << true << Kind::Plain << none << Focus::None << "05/05/2024" << "30/06/2024";
    // An unknown month builds no date at all, so the message has an empty date and both date
    // outputs stay empty.
    QTest::newRow("unknown month") << "2024" << "05" << "Maggiolino" << "30" << "Giugno"
                                   << false << Kind::Plain << startMissing(QString()) << Focus::GiornoInizio
                                   << none << none;
    // Years 1 and 9999 are the ends of the range these rows accept.
    QTest::newRow("year 1") << "0001" << "01" << "Gennaio" << "31" << "Dicembre"
                            << true << Kind::Plain << none << Focus::None << "01/01/0001" << "31/12/0001";
    QTest::newRow("year 9999") << "9999" << "01" << "Gennaio" << "31" << "Dicembre"
                               << true << Kind::Plain << none << Focus::None << "01/01/9999" << "31/12/9999";
}

void PeriodTest::check()
{
    QFETCH(QString, anno);
    PeriodCheck::Input input;
    input.anno = anno;
    QFETCH(QString, giornoInizio);
    QFETCH(QString, meseInizio);
    QFETCH(QString, giornoFine);
    QFETCH(QString, meseFine);
    input.giornoInizio = giornoInizio;
    input.meseInizio = meseInizio;
    input.giornoFine = giornoFine;
    input.meseFine = meseFine;
    // The dates are built from these two year fields, which get the trimmed year, while anno keeps
    // any blanks for the year check.
    input.annoInizio = input.annoFine = anno.trimmed();

    const PeriodCheck::Outcome outcome = PeriodCheck::check(input);
    QTEST(outcome.ok, "ok");
    QTEST(outcome.message, "message");
    QTEST(outcome.focus, "focus");
    QTEST(outcome.dataInizio, "dataInizio");
    QTEST(outcome.dataFine, "dataFine");
    // The kind is compared only on failure; the success rows carry Plain as a placeholder.
    if (!outcome.ok)
        QTEST(outcome.kind, "kind");
}

void PeriodTest::dayAndMonthTexts()
{
    // A day text is exactly two digits from 01 to 31 after trimming, so "1" and "00" both fail.
    QVERIFY(PeriodCheck::isDayText(QStringLiteral("01")));
    QVERIFY(PeriodCheck::isDayText(QStringLiteral(" 31 ")));
    QVERIFY(!PeriodCheck::isDayText(QStringLiteral("32")));
    QVERIFY(!PeriodCheck::isDayText(QStringLiteral("00")));
    QVERIFY(!PeriodCheck::isDayText(QStringLiteral("1")));
    QVERIFY(!PeriodCheck::isDayText(QStringLiteral("4a")));
    // A month name, in any case and with blanks, gives its number between slashes, ready to splice
    // into dd/mm/yyyy. An abbreviation gives an empty string.
    QCOMPARE(PeriodCheck::monthNumber(QStringLiteral("Gennaio")), QStringLiteral("/01/"));
    QCOMPARE(PeriodCheck::monthNumber(QStringLiteral(" DICEMBRE ")), QStringLiteral("/12/"));
    QCOMPARE(PeriodCheck::monthNumber(QStringLiteral("Dic")), QString());
    QCOMPARE(PeriodCheck::monthNames().size(), 12);
}

void PeriodTest::init()
{
    // The table-driven check and dayAndMonthTexts need no window. Matching the "check" prefix
    // covers check.
    if (QByteArray(QTest::currentTestFunction()).startsWith("check")
        || QByteArray(QTest::currentTestFunction()) == "dayAndMonthTexts")
        return;
    m_folder = std::make_unique<TestFolder>();
    m_ui = std::make_unique<FakeInteraction>();
    m_windows = std::make_unique<WindowSet>();
    m_window = m_windows->frmMenuRiepCosti;
    m_window->show();
    m_window->activateWindow();
    // The focus tests read QApplication::focusWidget, which follows only the active window, so the
    // test waits until the window is active.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void PeriodTest::cleanup()
{
    // Destroyed in the reverse order of creation. For pure tests the pointers are already null and
    // reset does nothing.
    m_windows.reset();
    m_ui.reset();
    m_folder.reset();
    // m_window pointed into the destroyed set, so it is cleared.
    m_window = nullptr;
}

void PeriodTest::choose(QComboBox *field, const QString &item)
{
    const int index = field->findText(item);
    QVERIFY(index >= 0);
    field->setCurrentIndex(index);
}

void PeriodTest::showResetsFields()
{
    // Showing the window puts the current year into the field, so this expectation follows the
    // system clock.
    const QString year = QDate::currentDate().toString(QStringLiteral("yyyy"));
    QCOMPARE(m_window->txtAnno->text(), year);
    QCOMPARE(m_window->lblAnnoInizio->text(), year);
    QCOMPARE(m_window->lblAnnoFine->text(), year);
    QCOMPARE(m_window->focusWidget(), m_window->txtCliente);
    QCOMPARE(m_window->txtAnno->maxLength(), 4);
    QCOMPARE(m_window->txtGiornoInizio->lineEdit()->maxLength(), 2);
    QCOMPARE(m_window->txtMeseFine->lineEdit()->maxLength(), 9);
    // The day lists hold 01 to 31 and the month lists the twelve names, with Dicembre last.
    QCOMPARE(m_window->txtGiornoFine->count(), 31);
    QCOMPARE(m_window->txtGiornoFine->itemText(0), QStringLiteral("01"));
    QCOMPARE(m_window->txtMeseInizio->itemText(11), QStringLiteral("Dicembre"));
    QCOMPARE(m_window->grpDataInizio->title(), QStringLiteral(" Data inizio intervallo: "));
    QVERIFY(m_window->lblAttendere->isHidden());
    QVERIFY(m_window->lblDataInizio->isHidden());

    m_window->txtAnno->setText(QStringLiteral("1999"));
    m_window->txtCliente->setText(QStringLiteral("Rossi"));
    m_window->txtCodice->setText(QStringLiteral("C1"));
    choose(m_window->txtGiornoInizio, QStringLiteral("05"));
    choose(m_window->txtMeseFine, QStringLiteral("Marzo"));
    // Hiding and showing again must undo every edit above: the texts are emptied, the lists have
    // no choice, and focus returns to the customer field.
    m_window->hide();
    m_window->show();
    QCOMPARE(m_window->txtAnno->text(), year);
    QCOMPARE(m_window->txtCliente->text(), QString());
    QCOMPARE(m_window->txtCodice->text(), QString());
    for (QComboBox *field : {m_window->txtGiornoInizio, m_window->txtMeseInizio, m_window->txtGiornoFine,
                             m_window->txtMeseFine}) {
        QCOMPARE(field->currentText(), QString());
        QCOMPARE(field->currentIndex(), -1);
    }
    QCOMPARE(m_window->focusWidget(), m_window->txtCliente);
}

void PeriodTest::yearKeys()
{
    QLineEdit *year = m_window->txtAnno;
    year->setFocus();
    year->end(false);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(year, Qt::Key_Backspace);
    QCOMPARE(year->text(), QString());
    QCOMPARE(m_window->lblAnnoInizio->text(), QString());
    // Only digits get in. From "2a0-2.4 7" the letter, minus, dot and blank are dropped and the
    // final 7 hits the four-character limit, leaving 2024; both year labels follow each edit.
    QTest::keyClicks(year, QStringLiteral("2a0-2.4 7"));
    QCOMPARE(year->text(), QStringLiteral("2024"));
    QCOMPARE(m_window->lblAnnoInizio->text(), QStringLiteral("2024"));
    QCOMPARE(m_window->lblAnnoFine->text(), QStringLiteral("2024"));
    // Left then Delete removes the last digit, leaving the cursor at the end of 202.
    QTest::keyClick(year, Qt::Key_Left);
    QTest::keyClick(year, Qt::Key_Delete);
    QCOMPARE(year->text(), QStringLiteral("202"));
    // Ctrl+V and Home are both ignored, so the cursor stays at the end and the 1 is appended,
    // turning 202 into 2021.
    QTest::keyClick(year, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(year, Qt::Key_Home);
    QTest::keyClicks(year, QStringLiteral("1"));
    QCOMPARE(year->text(), QStringLiteral("2021"));
    // Tab leaves the year for the customer field.
    QTest::keyClick(year, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_window->txtCliente);
}

// The period panel keeps its place and size whatever the year shows: four
// digits, three, none or the design text.
void PeriodTest::panelStandsStillWhileYearChanges()
{
    // A fixed geometry makes the recorded rectangles comparable from step to step.
    m_window->setGeometry(QRect(0, 0, 1280, 650));
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    const QList<QWidget *> watched = {m_window->findChild<QWidget *>(QStringLiteral("panRiepilogo")),
                                      m_window->grpDataInizio, m_window->grpDataFine, m_window->txtMeseInizio,
                                      m_window->txtGiornoFine, m_window->btnVisualizza};
    // processEvents lets any pending layout changes apply before measuring. Positions are mapped
    // to the window, so a moved parent shows up as well.
    const auto places = [&] {
        QApplication::processEvents();
        QList<QRect> rects;
        for (QWidget *w : watched)
            rects.append(QRect(w->mapTo(m_window, QPoint(0, 0)), w->size()));
        return rects;
    };
    QLineEdit *year = m_window->txtAnno;
    year->setFocus();
    year->setText(QStringLiteral("2024"));
    const QList<QRect> before = places();
    // The i-th backspace leaves 3 - i digits, for example 202 after the first and nothing after
    // the fourth. The year label follows each step while the panel stays in place.
    for (int i = 0; i < 4; ++i) {
        year->end(false);
        QTest::keyClick(year, Qt::Key_Backspace);
        QCOMPARE(m_window->lblAnnoInizio->text(), QStringLiteral("2024").left(3 - i));
        QCOMPARE(places(), before);
    }
    QTest::keyClicks(year, QStringLiteral("1999"));
    QCOMPARE(places(), before);
    // The design text is set directly on the label, bypassing the year field.
    m_window->lblAnnoFine->setText(QStringLiteral("ANNO"));
    QCOMPARE(places(), before);
}

void PeriodTest::dateFieldKeys_data()
{
    QTest::addColumn<bool>("isDay");
    QTest::addColumn<QString>("start");      // the item chosen before the field takes the focus
    QTest::addColumn<QStringList>("keys");   // key names or characters typed
    QTest::addColumn<QString>("shown");
    const QString none;
    // Down with no choice picks the first item. From a shown day it goes to the next one, even
    // though taking the focus reset the list index.
    QTest::newRow("day: down from nothing") << true << none << QStringList{"Down"} << "01";
    QTest::newRow("day: down from the day shown") << true << "12" << QStringList{"Down"} << "13";
    // Up twice from 12 gives 10, End jumps to 31, and Down at 31 stays there.
    QTest::newRow("day: up") << true << "12" << QStringList{"Up", "Up"} << "10";
    QTest::newRow("day: down stops at the last") << true << "31" << QStringList{"Down"} << "31";
    QTest::newRow("day: home and end") << true << "12" << QStringList{"End"} << "31";
    QTest::newRow("day: two digits") << true << none << QStringList{"1", "5"} << "15";
    QTest::newRow("day: one digit") << true << none << QStringList{"3"} << "03";
    QTest::newRow("day: leading zero") << true << none << QStringList{"0", "7"} << "07";
    // Typed digits build a pick while they still make an existing day. 3 then 2 cannot make 32, so
    // the 2 starts a new pick and gives 02; a single 3 gives 03.
    QTest::newRow("day: no 32nd, a new pick") << true << none << QStringList{"3", "2"} << "02";
    QTest::newRow("day: a letter picks nothing") << true << "12" << QStringList{"x"} << "12";
    QTest::newRow("day: backspace empties") << true << "12" << QStringList{"Backspace"} << "";
    QTest::newRow("day: left and right keep it") << true << "12" << QStringList{"Left", "Right"} << "12";
    QTest::newRow("month: first letter") << false << none << QStringList{"m"} << "Marzo";
    QTest::newRow("month: more letters") << false << none << QStringList{"m", "a", "g"} << "Maggio";
    QTest::newRow("month: capitals too") << false << none << QStringList{"G", "I"} << "Giugno";
    // Months can also be typed by number, so 1 then 1 gives the eleventh month.
    QTest::newRow("month: by number") << false << none << QStringList{"1", "1"} << "Novembre";
    // From Settembre, l picks the first month starting with l. x extends that to no name, so
    // Luglio stays.
    QTest::newRow("month: a letter that continues nothing") << false << "Settembre" << QStringList{"l", "x"}
                                                             << "Luglio";
    QTest::newRow("month: down") << false << "Maggio" << QStringList{"Down"} << "Giugno";
    QTest::newRow("month: delete empties") << false << "Settembre" << QStringList{"Delete"} << "";
}

// The day and month lists answer the arrows and typing; their text is
// always an item of the list, or nothing.
void PeriodTest::dateFieldKeys()
{
    QFETCH(bool, isDay);
    QFETCH(QString, start);
    QFETCH(QStringList, keys);
    QFETCH(QString, shown);
    // Only the start fields are driven. Any name missing from the table below is typed as
    // characters.
    QComboBox *field = isDay ? m_window->txtGiornoInizio : m_window->txtMeseInizio;
    if (!start.isEmpty())
        choose(field, start);
    field->setFocus(Qt::TabFocusReason);
    // Key names that map to Qt keys. Every other entry is sent as typed text.
    const QHash<QString, Qt::Key> named = {{"Down", Qt::Key_Down},   {"Up", Qt::Key_Up},
                                           {"Home", Qt::Key_Home},   {"End", Qt::Key_End},
                                           {"Left", Qt::Key_Left},   {"Right", Qt::Key_Right},
                                           {"Delete", Qt::Key_Delete}, {"Backspace", Qt::Key_Backspace}};
    for (const QString &key : keys) {
        if (named.contains(key))
            QTest::keyClick(field, named.value(key));
        else
            QTest::keyClicks(field, key);
    }
    QCOMPARE(field->currentText(), shown);
}

void PeriodTest::dateFieldFocus()
{
    // Tab still moves on from a date field.
    QComboBox *month = m_window->txtMeseInizio;
    month->setFocus();
    QTest::keyClick(month, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_window->txtGiornoFine);

    // Coming into a field resets its list choice but keeps its text; what
    // is typed then starts a new pick.
    choose(month, QStringLiteral("Maggio"));
    month->setFocus(Qt::TabFocusReason);
    QCOMPARE(month->currentIndex(), -1);
    QCOMPARE(month->currentText(), QStringLiteral("Maggio"));
    // After typing "ma", leaving and coming back makes "g" start a new pick, which gives Gennaio
    // rather than Maggio.
    QTest::keyClicks(month, QStringLiteral("ma"));
    m_window->txtGiornoFine->setFocus(Qt::TabFocusReason);
    month->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(month, QStringLiteral("g"));
    QCOMPARE(month->currentText(), QStringLiteral("Gennaio"));
}

void PeriodTest::enterChain_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // Return walks the fields in this order and ends at the show button, even with empty fields,
    // without raising a message.
    QTest::newRow("year") << "txtAnno" << "txtCliente";
    QTest::newRow("customer") << "txtCliente" << "txtCodice";
    QTest::newRow("code") << "txtCodice" << "txtGiornoInizio";
    QTest::newRow("start day") << "txtGiornoInizio" << "txtMeseInizio";
    QTest::newRow("start month") << "txtMeseInizio" << "txtGiornoFine";
    QTest::newRow("end day") << "txtGiornoFine" << "txtMeseFine";
    QTest::newRow("end month") << "txtMeseFine" << "btnVisualizza";
}

void PeriodTest::enterChain()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    auto *source = m_window->findChild<QWidget *>(from);
    QVERIFY(source);
    source->setFocus();
    QCOMPARE(QApplication::focusWidget()->objectName(), from);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), to);
    // Moving on with Return must not trigger any check message.
    QVERIFY(m_ui->messages.isEmpty());
}

void PeriodTest::leavingClearsInvalidTexts()
{
    // Only a paste can put such texts there; leaving the field drops them.
    QComboBox *day = m_window->txtGiornoFine;
    QComboBox *month = m_window->txtMeseFine;
    day->setFocus();
    // "45" is not a day and "Marzolino" is not a month, so leaving either field empties it.
    day->setEditText(QStringLiteral("45"));
    month->setFocus();
    QCOMPARE(day->currentText(), QString());
    month->setEditText(QStringLiteral("Marzolino"));
    day->setFocus();
    QCOMPARE(month->currentText(), QString());

    // Texts that the checks would accept, such as a listed day or a month name with a leading
    // blank in lower case, survive leaving the field unchanged.
    day->setEditText(QStringLiteral("07"));
    month->setFocus();
    month->setEditText(QStringLiteral(" marzo"));
    m_window->txtAnno->setFocus();
    QCOMPARE(day->currentText(), QStringLiteral("07"));
    QCOMPARE(month->currentText(), QStringLiteral(" marzo"));
}

void PeriodTest::messagesMoveFocus_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("startDay");
    QTest::addColumn<QString>("startMonth");
    QTest::addColumn<QString>("endDay");
    QTest::addColumn<QString>("endMonth");
    QTest::addColumn<QString>("message");
    // The focus column names the widget expected to hold focus after the message. The reversed
    // case leaves focus on the show button.
    QTest::addColumn<QString>("focus");
    QTest::newRow("year") << "24" << "01" << "Marzo" << "02" << "Marzo" << kYear << "txtAnno";
    QTest::newRow("end month") << "2024" << "01" << "Marzo" << "02" << "" << kEndMonth << "txtMeseFine";
    QTest::newRow("start date") << "2023" << "29" << "Febbraio" << "02" << "Marzo"
                                << startMissing("29/02/2023") << "txtGiornoInizio";
    QTest::newRow("end date") << "2024" << "01" << "Marzo" << "31" << "Giugno" << endMissing("31/06/2024")
                              << "txtGiornoFine";
    QTest::newRow("reversed") << "2024" << "10" << "Marzo" << "09" << "Marzo"
                              << reversed("09/03/2024", "10/03/2024") << "btnVisualizza";
}

void PeriodTest::messagesMoveFocus()
{
    QFETCH(QString, year);
    m_window->txtAnno->setText(year);
    QFETCH(QString, startDay);
    QFETCH(QString, startMonth);
    QFETCH(QString, endDay);
    QFETCH(QString, endMonth);
    // Empty cells are left unchosen, and since showing the window cleared every list, those fields
    // stay empty.
    for (auto [field, text] : {std::pair{m_window->txtGiornoInizio, startDay},
                               std::pair{m_window->txtMeseInizio, startMonth},
                               std::pair{m_window->txtGiornoFine, endDay},
                               std::pair{m_window->txtMeseFine, endMonth}}) {
        if (!text.isEmpty())
            choose(field, text);
    }
    m_window->btnVisualizza->setFocus();
    QTest::mouseClick(m_window->btnVisualizza, Qt::LeftButton);
    QFETCH(QString, message);
    // Exactly one message, the expected one, is shown, and no summary window is opened.
    QCOMPARE(m_ui->takeTexts(), QStringList{message});
    QFETCH(QString, focus);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QVERIFY(m_window->lblAttendere->isHidden());
    QVERIFY(m_ui->modalWindows.isEmpty());
}

// A customer in lower case and a blank code must not stop the summary from opening.
void PeriodTest::statementOpensAndReturns()
{
    m_window->txtAnno->setText(QStringLiteral("2024"));
    m_window->txtCliente->setText(QStringLiteral("rossi"));
    m_window->txtCodice->setText(QStringLiteral("  "));
    choose(m_window->txtGiornoInizio, QStringLiteral("10"));
    choose(m_window->txtMeseInizio, QStringLiteral("Marzo"));
    choose(m_window->txtGiornoFine, QStringLiteral("10"));
    choose(m_window->txtMeseFine, QStringLiteral("Marzo"));

    bool waitingShown = false;
    QString interval;
    // Runs in place of the modal dialog. It records whether the waiting label is visible while the
    // statement is open, reads the interval, closes the statement with its exit button and returns
    // its result; any other dialog is rejected at once.
    m_ui->onModal = [&](QDialog *dialog) {
        waitingShown = m_window->lblAttendere->isVisible();
        auto *statement = qobject_cast<TfrmRiepCosti *>(dialog);
        if (!statement)
            return int(QDialog::Rejected);
        statement->show();
        interval = statement->lblIntervallo->text();
        statement->btnEsci->click();
        return statement->result();
    };
    QTest::mouseClick(m_window->btnVisualizza, Qt::LeftButton);
    QCOMPARE(m_ui->modalWindows, QStringList{QStringLiteral("frmRiepCosti")});
    QVERIFY(m_ui->messages.isEmpty());
    QVERIFY(waitingShown);
    // The interval label puts three blanks around each word.
    QCOMPARE(interval, QStringLiteral("Dal   10/03/2024   al   10/03/2024"));
    QVERIFY(m_window->lblAttendere->isHidden());
    QCOMPARE(m_window->lblDataInizio->text(), QStringLiteral("10/03/2024"));
    QCOMPARE(m_window->lblDataFine->text(), QStringLiteral("10/03/2024"));
    // The fields stay as they were, ready for another period.
    QCOMPARE(m_window->txtCliente->text(), QStringLiteral("rossi"));
    QCOMPARE(m_window->txtCodice->text(), QStringLiteral("  "));
    QCOMPARE(m_window->txtGiornoInizio->currentText(), QStringLiteral("10"));
    QCOMPARE(m_window->txtMeseFine->currentText(), QStringLiteral("Marzo"));
    QVERIFY(m_window->isVisible());
    // Closing the statement leaves no TfrmRiepCosti child behind in the menu window.
    QVERIFY(m_window->findChildren<TfrmRiepCosti *>().isEmpty());
}

void PeriodTest::mainMenuRoundTrip()
{
    m_window->hide();
    TfrmAvvio *menu = m_windows->frmAvvio;
    menu->show();
    // Opening from the main menu maximises the period window and hides the menu. Its exit button
    // reverses both.
    menu->imgRiepilogoClick();
    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->isMaximized());
    QVERIFY(!menu->isVisible());
    m_window->btnEsci->click();
    QVERIFY(!m_window->isVisible());
    QVERIFY(menu->isVisible());
}

QTEST_MAIN(PeriodTest)
#include "tst_period.moc"
