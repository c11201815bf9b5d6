/*
 * Drives the register card window as a user would. It clicks its picture buttons and types into
 * its edits, then checks the fields, the focus, the status line and the bytes of the register file
 * written into the test folder. Each test gets a fresh TestFolder, a FakeInteraction and a
 * WindowSet whose register card is shown and active; cleanup destroys them in the reverse order.
 * The FakeInteraction records messages, questions and modal windows, and answers from queued
 * answers or from its onModal and onMessage hooks. Records are 2373 bytes, and the offsets used
 * here (32 Cliente, 565 Dovuto, 581 Acconto, 597 Saldo, 864 DaSaldare, 867 File01, 1620 Desc01)
 * follow the layout of RegisterRecord.
 */
#include "app/CallerMarker.h"
#include "start/ui/Avvio.h"
#include "app/ui/PictureButton.h"
#include "app/ProgramFolder.h"
#include "start/ui/WindowSet.h"
#include "customers/CardStore.h"
#include "register/ui/Calendario.h"
#include "register/RegisterRecord.h"
#include "register/ui/Registro.h"

#include "FakeInteraction.h"
#include "TestFolder.h"

#include "app/Formats.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <memory>

namespace {
// Expected with kind Error from Salva and the navigation commands when the file cannot be opened,
// and with kind Warning from Duplica.
const QString kAccessError = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");
// Shown when a navigation command finds no record in the archive.
const QString kEmpty = QStringLiteral("L'archivio non contiene nessuna scheda.");
// kInserted follows a save of a card with no position, which appends it; kUpdated follows a save
// of a card with a position, which rewrites its record in place.
const QString kInserted = QStringLiteral("La scheda corrente \u00E8 stata inserita in archivio.");
const QString kUpdated = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
// The file the card writes; the tests read it back byte by byte.
const QString kFile = QStringLiteral("Operazioni.qrv");
// In the format dd/MM/yyyy, the one the date fields show and the file stores.
const QString kToday = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));

// The 13 edits in focus order. An index here is also the index of fieldEditor and of maxLengths in
// fieldsAndTabOrder: 1 and 4 are the date fields, 9 to 11 the amounts.
const char *const kEdits[] = {"txtNumDoc", "txtDataDoc", "txtCliente", "txtCodFisc", "txtData",
                              "txtCodice", "txtTipologia", "txtServizi", "txtDettagli", "txtDovuto",
                              "txtAcconto", "txtSaldo", "txtNote"};
} // namespace

class RegistroTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newCardOnShowing();
    void fieldsAndTabOrder();
    void enterChainAndHighlight();
    void oneHighlightAfterMessage();
    void codiceFiscaleInCapitals();
    void amountKeysAndLeaving();
    void balanceButton();
    void mandatoryFieldsInOrder();
    void saveKeepsTypedAmount();
    void amountLongerThanItsField_data();
    void amountLongerThanItsField();
    void duplicate();
    void navigation_data();
    void navigation();
    void displayAsStored();
    void unreachableArchive();
    void datePicker();
    void datePickerMarkerMustMatch();
    void datePickerKeys_data();
    void datePickerKeys();
    void dateFieldKeys();
    void enterInDateField_data();
    void enterInDateField();
    void typingIntoThePicker();
    void unrealDates_data();
    void unrealDates();
    void typedAmounts_data();
    void typedAmounts();
    void unreadableAmounts_data();
    void unreadableAmounts();
    void unsavedEdits_data();
    void unsavedEdits();
    void lettersOutsideTheCodePage_data();
    void lettersOutsideTheCodePage();
    void statusLineHints();
    void exitAndMainMenu();
    void fitsCommonScreen();

private:
    // Looks up an edit of the card by object name.
    QLineEdit *edit(const char *name);
    // Clicks a picture button of the card by object name.
    void click(const char *name);
    // Replaces the whole text of an edit by typing.
    void type(const char *name, const QString &text);
    // Fills the four fields Save asks for besides the operation date, which a new card already
    // holds as today.
    void fillMandatory(const QString &customer);
    // Appends count cards through the window itself.
    void saveCards(int count);

    // Reset in cleanup in the reverse order of init: windows first, then the fake interaction,
    // then the folder.
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<FakeInteraction> m_ui;
    std::unique_ptr<WindowSet> m_windows;
    // Not owned: it belongs to m_windows and is valid only between init and cleanup.
    TfrmRegistro *m_card = nullptr;
};

void RegistroTest::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_ui = std::make_unique<FakeInteraction>();
    m_windows = std::make_unique<WindowSet>();
    m_card = m_windows->frmRegistro;
    // Shown and made active, because the focus checks need an active window for
    // QApplication::focusWidget to report the card's edits.
    m_card->show();
    m_card->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_card));
}

void RegistroTest::cleanup()
{
    m_windows.reset();
    m_ui.reset();
    m_folder.reset();
}

QLineEdit *RegistroTest::edit(const char *name)
{
    auto *line = m_card->findChild<QLineEdit *>(QLatin1String(name));
    // Q_ASSERT rather than QVERIFY, since QVERIFY returns without a value and cannot be used in a
    // function that returns a pointer.
    Q_ASSERT(line);
    return line;
}

void RegistroTest::click(const char *name)
{
    auto *button = m_card->findChild<PictureButton *>(QLatin1String(name));
    QVERIFY2(button, name);
    // A real mouse click rather than click(), so the buttons' Tab-only focus policy is exercised:
    // the focus stays in the edit the test left it in.
    QTest::mouseClick(button, Qt::LeftButton);
}

void RegistroTest::type(const char *name, const QString &text)
{
    QLineEdit *e = edit(name);
    e->setFocus();
    // Selecting first makes the typed text replace what is there, such as the 0,00 of a new card's
    // amount.
    e->selectAll();
    QTest::keyClicks(e, text);
}

void RegistroTest::fillMandatory(const QString &customer)
{
    type("txtCliente", customer);
    // Typed in lower case; the field turns it into capitals, which is why navigation expects
    // RSSMRA80A01H501U.
    type("txtCodFisc", QStringLiteral("rssmra80a01h501u"));
    type("txtCodice", QStringLiteral("P01"));
    type("txtServizi", QStringLiteral("Taglio"));
}

void RegistroTest::saveCards(int count)
{
    // Card i gets the customer Cliente i, and only card 2 has the DaSaldare box ticked; navigation
    // relies on both.
    for (int i = 1; i <= count; ++i) {
        click("cmdNuovo");
        fillMandatory(QStringLiteral("Cliente %1").arg(i));
        m_card->chkDaSaldare->setChecked(i == 2);
        click("cmdSalva");
    }
    // Each save of a new card must give exactly one message, the insertion notice; they are
    // dropped so the tests start with an empty list.
    QCOMPARE(m_ui->messages.size(), count);
    m_ui->messages.clear();
}

void RegistroTest::newCardOnShowing()
{
    // The card shown by init is a new one: today in txtData, 0,00 in the three amounts, every
    // other edit empty.
    QCOMPARE(m_card->windowTitle(), QStringLiteral(" Quorvia 3.0 - Registro Incassi"));
    for (const char *name : kEdits) {
        const QByteArray control(name);
        const QString expected = control == "txtData" ? kToday
            : control == "txtDovuto" || control == "txtAcconto" || control == "txtSaldo" ? QStringLiteral("0,00")
                                                                                       : QString();
        QCOMPARE(edit(name)->text(), expected);
    }
    QVERIFY(!m_card->chkDaSaldare->isChecked());
    QVERIFY(m_card->lblPosizione->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), edit("txtNumDoc"));
    // The six attachment labels run from lblFile01 to lblDesc03, all empty and hidden on a new
    // card.
    QCOMPARE(m_card->attachmentLabels[0]->objectName(), QStringLiteral("lblFile01"));
    QCOMPARE(m_card->attachmentLabels[5]->objectName(), QStringLiteral("lblDesc03"));
    for (QLabel *label : m_card->attachmentLabels) {
        QVERIFY(label->text().isEmpty());
        QVERIFY(label->isHidden());
    }
    QCOMPARE(m_card->panInfo->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));

    // New clears everything, also a stored card.
    for (const char *name : kEdits)
        edit(name)->setText(QStringLiteral("x"));
    m_card->chkDaSaldare->setChecked(true);
    m_card->attachmentLabels[2]->setText(QStringLiteral("a.pdf"));
    m_card->lblPosizione->setText(QStringLiteral("4"));
    edit("txtNote")->setFocus();
    click("cmdNuovo");
    QCOMPARE(edit("txtData")->text(), kToday);
    QCOMPARE(edit("txtSaldo")->text(), QStringLiteral("0,00"));
    QVERIFY(edit("txtCliente")->text().isEmpty());
    QVERIFY(!m_card->chkDaSaldare->isChecked());
    QVERIFY(m_card->attachmentLabels[2]->text().isEmpty());
    QVERIFY(m_card->lblPosizione->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), edit("txtNumDoc"));
    QVERIFY(m_ui->messages.isEmpty());
    // New neither asks nor writes: no message and still no register file.
    QVERIFY(!QFile::exists(m_folder->file(kFile)));
}

void RegistroTest::fieldsAndTabOrder()
{
    // The same capacities as the file's fields in the same order, skipping the flag and the
    // attachments.
    const int maxLengths[] = {20, 10, 50, 16, 10, 30, 50, 120, 250, 15, 15, 15, 250};
    for (int i = 0; i < 13; ++i) {
        QLineEdit *e = edit(kEdits[i]);
        if (i >= 9 && i <= 11) {
            // Amounts: typing stops at 15 characters, a longer paste is
            // refused whole rather than cut into another figure.
            e->setFocus();
            // Twenty digits typed stop at 15. The pasted text, 16 characters, is then refused
            // whole, so the 15 typed digits stay.
            QTest::keyClicks(e, QStringLiteral("12345678901234567890"));
            QCOMPARE(e->text().size(), qsizetype(maxLengths[i]));
            QGuiApplication::clipboard()->setText(QStringLiteral("1.000.000.000,50"));
            QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(e->text(), QStringLiteral("123456789012345"));
            // Put back so the amount is a plain value again before the later checks.
            e->setText(QStringLiteral("0,00"));
        } else {
            QCOMPARE(e->maxLength(), maxLengths[i]);
        }
        // Only the two date fields are read-only: indices 1 and 4.
        QCOMPARE(e->isReadOnly(), i == 1 || i == 4);
        const Qt::Alignment horizontal = e->alignment() & Qt::AlignHorizontal_Mask;
        // The document number and the issue date are centred, the amounts right-aligned, the rest
        // left-aligned.
        QCOMPARE(horizontal, i < 2 ? Qt::AlignHCenter : (i >= 9 && i <= 11 ? Qt::AlignRight : Qt::AlignLeft));
        QCOMPARE(m_card->fieldEditor(i), e);
    }
    const char *labels[][2] = {{"lblCampo01", "Cliente:"}, {"lblCampo02", "Codice fiscale:"},
                               {"lblCampo03", "Documento n."}, {"lblCampo04", "Data emissione:"},
                               {"lblCampo05", "Note:"}};
    for (const auto &label : labels)
        QCOMPARE(m_card->findChild<QLabel *>(QLatin1String(label[0]))->text(), QString::fromUtf8(label[1]));
    QCOMPARE(m_card->chkDaSaldare->text(), QStringLiteral("Conto da saldare"));

    // The focus chain as the card reads: the 13 edits, each picture after
    // the field it stands beside, the check box, then the command bar. A
    // picture takes the focus from Tab only, never from a click.
    QStringList order;
    // Walks the whole focus chain once from txtNumDoc, keeping only the visible widgets that Tab
    // can reach.
    QWidget *w = edit("txtNumDoc");
    do {
        if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(m_card))
            order.append(w->objectName());
        w = w->nextInFocusChain();
    } while (w != edit("txtNumDoc"));
    QStringList expected;
    for (const char *name : kEdits) {
        expected.append(QLatin1String(name));
        if (expected.last() == QLatin1String("txtCodFisc"))
            expected.append(QStringLiteral("btnImpEsame"));
        if (expected.last() == QLatin1String("txtSaldo"))
            expected.append(QStringLiteral("btnCalcola"));
    }
    expected.append(QStringLiteral("chkDaSaldare"));
    expected += QStringLiteral("cmdNuovo cmdDuplica cmdSalva cmdTrova cmdFile cmdStampa cmdPrimo cmdIndietro "
                               "cmdAvanti cmdUltimo cmdEsporta cmdListino cmdGuida cmdEsci").split(QLatin1Char(' '));
    QCOMPARE(order, expected);
    // Every picture button takes the focus from Tab only, never from a click.
    for (PictureButton *button : m_card->findChildren<PictureButton *>())
        QCOMPARE(button->focusPolicy(), Qt::TabFocus);
}

void RegistroTest::enterChainAndHighlight()
{
    // Any date picker opened here is cancelled; a cast to TfrmCalendario is assumed because only
    // pickers open.
    m_ui->onModal = [](QDialog *dialog) {
        static_cast<TfrmCalendario *>(dialog)->btnAnnulla->click();
        return dialog->result();
    };
    // Enter moves on in reading order, including into a date field without opening its picker, and
    // the highlight follows the focus. txtNote wraps around to txtNumDoc.
    const char *steps[][2] = {
        {"txtNumDoc", "txtDataDoc"}, {"txtCliente", "txtCodFisc"}, {"txtCodFisc", "txtData"},
        {"txtCodice", "txtTipologia"}, {"txtTipologia", "txtServizi"}, {"txtServizi", "txtDettagli"},
        {"txtDettagli", "txtDovuto"}, {"txtDovuto", "txtAcconto"}, {"txtAcconto", "txtSaldo"},
        {"txtSaldo", "txtNote"}, {"txtNote", "txtNumDoc"}};
    for (const auto &step : steps) {
        edit(step[0])->setFocus();
        // The highlighted property is set on the field with the focus and cleared on the one that
        // lost it.
        QCOMPARE(edit(step[0])->property("highlighted").toBool(), true);
        QTest::keyClick(edit(step[0]), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(step[1]));
        QCOMPARE(edit(step[0])->property("highlighted").toBool(), false);
        QCOMPARE(edit(step[1])->property("highlighted").toBool(), true);
    }
    // Landing on a date field with Enter opened no picker.
    QVERIFY(m_ui->modalWindows.isEmpty());

    // In a date field Enter opens the date picker instead of moving on.
    for (const char *date : {"txtDataDoc", "txtData"}) {
        edit(date)->setFocus();
        QTest::keyClick(edit(date), Qt::Key_Return);
        // The cancelled picker leaves the focus in the date field; in enterInDateField an accepted
        // picker moves it on.
        QCOMPARE(QApplication::focusWidget(), edit(date));
    }
    QCOMPARE(m_ui->modalWindows, (QStringList{QStringLiteral("frmCalendario"), QStringLiteral("frmCalendario")}));
    QVERIFY(m_ui->messages.isEmpty());
}

// A message box takes the focus away and gives it back: afterwards only the
// field with the focus is yellow, also after Esci and a new showing.
void RegistroTest::oneHighlightAfterMessage()
{
    // Lists the edits whose highlighted property is set, so a stale highlight on a field that lost
    // the focus shows up.
    const auto highlighted = [this] {
        QStringList names;
        for (const char *name : kEdits) {
            if (edit(name)->property("highlighted").toBool())
                names.append(QLatin1String(name));
        }
        return names;
    };
    // A real window in front while the message is up, as a message box is.
    m_ui->onMessage = [](const FakeInteraction::Message &) {
        QDialog box;
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
    };
    type("txtCliente", QStringLiteral("Rossi Mario"));
    QCOMPARE(highlighted(), QStringList{QStringLiteral("txtCliente")});
    // Only the customer is filled, so Save warns about the codice fiscale and puts the focus
    // there.
    click("cmdSalva");
    QCOMPARE(m_ui->takeTexts().size(), 1);
    m_card->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_card));
    QCOMPARE(QApplication::focusWidget(), edit("txtCodFisc"));
    QCOMPARE(highlighted(), QStringList{QStringLiteral("txtCodFisc")});

    // The same with the focus staying where it was.
    type("txtCodFisc", QStringLiteral("RSSMRA80A01H501U"));
    type("txtCodice", QStringLiteral("P01"));
    type("txtServizi", QStringLiteral("Consulenza"));
    // All mandatory fields are filled now, so Save succeeds and the focus stays in txtServizi, the
    // last field typed into.
    click("cmdSalva");
    m_card->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_card));
    QCOMPARE(highlighted(), QStringList{QStringLiteral("txtServizi")});

    click("cmdEsci");
    QVERIFY(!m_card->isVisible());
    m_card->show();
    m_card->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_card));
    // A new showing puts the focus back on txtNumDoc.
    QCOMPARE(QApplication::focusWidget(), edit("txtNumDoc"));
    QCOMPARE(highlighted(), QStringList{QStringLiteral("txtNumDoc")});

    // The focus on the check box: no field is yellow.
    edit("txtNote")->setFocus();
    // Tab from txtNote goes to the check box, the next stop in the focus chain.
    QTest::keyClick(edit("txtNote"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_card->chkDaSaldare));
    QCOMPARE(highlighted(), QStringList());
}

void RegistroTest::codiceFiscaleInCapitals()
{
    // The leading blank is refused and lower-case letters become capitals. è, sent with its own
    // key code, stays as typed.
    type("txtCodFisc", QStringLiteral(" rss"));
    QTest::sendKeyEvent(QTest::Click, edit("txtCodFisc"), Qt::Key_Egrave, QStringLiteral("\u00E8"), Qt::NoModifier);
    QTest::keyClicks(edit("txtCodFisc"), QStringLiteral("mra"));
    QCOMPARE(edit("txtCodFisc")->text(), QStringLiteral("RSS\u00E8MRA"));
    QTest::keyClick(edit("txtCodFisc"), Qt::Key_Left);
    // A letter typed after Left goes in at the cursor, before the last A, still in capitals.
    QTest::keyClicks(edit("txtCodFisc"), QStringLiteral("x"));
    QCOMPARE(edit("txtCodFisc")->text(), QStringLiteral("RSS\u00E8MRXA"));
    type("txtCliente", QStringLiteral("rossi"));
    // Only the codice fiscale changes case; the customer keeps what was typed.
    QCOMPARE(edit("txtCliente")->text(), QStringLiteral("rossi"));
}

void RegistroTest::amountKeysAndLeaving()
{
    QLineEdit *due = edit("txtDovuto");
    // Letters, the minus sign, the blank and the second comma are refused, leaving 123,5.
    type("txtDovuto", QStringLiteral("1a2-3 ,5,"));
    QCOMPARE(due->text(), QStringLiteral("123,5"));
    QTest::keyClick(due, Qt::Key_Home);
    QCOMPARE(QApplication::focusWidget(), due);
    QTest::keyClick(due, Qt::Key_Left);
    QTest::keyClick(due, Qt::Key_Backspace);
    QCOMPARE(due->text(), QStringLiteral("1235"));
    // Enter leaves the field, which writes two decimals: 1235 becomes 1235,00, and the focus goes
    // to txtAcconto.
    QTest::keyClick(due, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), edit("txtAcconto"));
    QCOMPARE(due->text(), QStringLiteral("1235,00"));

    // Each amount is normalised on leaving: 5 gives 5,00, ,75 gives 0,75 and 7,5 gives 7,50. In
    // 1,2,3 the second comma is refused while typing, so 1,23 stays; empty gives 0,00.
    const char *leaving[][2] = {{"5", "5,00"}, {",75", "0,75"}, {"7,5", "7,50"}, {"1,2,3", "1,23"}, {"", "0,00"}};
    for (const auto &row : leaving) {
        edit("txtAcconto")->clear();
        type("txtAcconto", QLatin1String(row[0]));
        edit("txtNote")->setFocus();
        QCOMPARE(edit("txtAcconto")->text(), QLatin1String(row[1]));
    }
    // A balance typed by hand is normalised on leaving.
    edit("txtSaldo")->clear();
    type("txtSaldo", QStringLiteral("3,1"));
    edit("txtNote")->setFocus();
    QCOMPARE(edit("txtSaldo")->text(), QStringLiteral("3,10"));

    // Tab leaves an amount field as it leaves any other; Shift+Tab comes back.
    edit("txtAcconto")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit("txtAcconto"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), edit("txtSaldo"));
    QTest::keyClick(edit("txtSaldo"), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), edit("txtAcconto"));
}

void RegistroTest::balanceButton()
{
    struct Row { const char *due, *deposit, *balance, *afterDue, *afterDeposit, *afterBalance; };
    // Calcola writes Dovuto minus Acconto into Saldo with two decimals, whatever Saldo held:
    // 100,10 − 50,05 = 50,05 replaces 3, and 0 − 2,345 gives −2,35. Empty amounts become 0,00 and
    // the thousands dot goes (1.000,50 to 1000,50), while 250 and 2,345 stay as typed.
    const Row rows[] = {
        {"100,10", "50,05", "3", "100,10", "50,05", "50,05"},
        {"0,00", "10,00", "0,00", "0,00", "10,00", "-10,00"},
        {"0,00", "2,345", "", "0,00", "2,345", "-2,35"},
        {"", "", "", "0,00", "0,00", "0,00"},
        {"1.000,50", "250", "", "1000,50", "250", "750,50"},
    };
    for (const Row &row : rows) {
        edit("txtDovuto")->setText(QLatin1String(row.due));
        edit("txtAcconto")->setText(QLatin1String(row.deposit));
        edit("txtSaldo")->setText(QLatin1String(row.balance));
        click("btnCalcola");
        QCOMPARE(edit("txtDovuto")->text(), QLatin1String(row.afterDue));
        QCOMPARE(edit("txtAcconto")->text(), QLatin1String(row.afterDeposit));
        QCOMPARE(edit("txtSaldo")->text(), QLatin1String(row.afterBalance));
    }
    // Typed and not left: the button does not take the focus away.
    edit("txtAcconto")->setText(QStringLiteral("5,00"));
    edit("txtDovuto")->clear();
    type("txtDovuto", QStringLiteral("12,5"));
    click("btnCalcola");
    // The typed 12,5 is read without leaving the field: 12,5 − 5,00 = 7,50, and the focus stays in
    // txtDovuto.
    QCOMPARE(edit("txtSaldo")->text(), QStringLiteral("7,50"));
    QCOMPARE(QApplication::focusWidget(), edit("txtDovuto"));
    QVERIFY(m_ui->messages.isEmpty());
}

void RegistroTest::mandatoryFieldsInOrder()
{
    const QString prefix = QStringLiteral("Attenzione: per salvare la scheda \u00E8 necessario indicare ");
    struct Step { const char *field; const char *message; const char *fill; };
    // Checked in this order: cliente, codice fiscale, operation date, codice, servizi. Save stops
    // at the first empty one with one warning and puts the focus there.
    const Step steps[] = {
        {"txtCliente", "il nome del cliente.", "Rossi"},
        {"txtCodFisc", "il codice fiscale del cliente.", "RSSMRA"},
        {"txtData", "la data dell'operazione.", nullptr},
        {"txtCodice", "il codice del prodotto o servizio fornito.", "P1"},
        {"txtServizi", "il prodotto o servizio fornito.", "Taglio"},
    };
    // Everything empty, the date emptied with Backspace, blanks in the
    // customer: only the first message, and the balance is computed anyway.
    for (const char *name : kEdits)
        edit(name)->clear();
    edit("txtData")->setFocus();
    // Backspace empties a date field; typing cannot, since it opens the picker.
    QTest::keyClick(edit("txtData"), Qt::Key_Backspace);
    // Only blanks count as an empty customer.
    edit("txtCliente")->setText(QStringLiteral("   "));
    edit("txtNote")->setFocus();
    for (const Step &step : steps) {
        click("cmdSalva");
        QCOMPARE(m_ui->messages.size(), 1);
        QCOMPARE(m_ui->messages.first().kind, Interaction::Kind::Warning);
        QCOMPARE(m_ui->messages.first().text, prefix + QString::fromUtf8(step.message));
        QCOMPARE(QApplication::focusWidget(), edit(step.field));
        m_ui->messages.clear();
        // A refused save still normalises the three amounts to 0,00.
        for (const char *amount : {"txtDovuto", "txtAcconto", "txtSaldo"})
            QCOMPARE(edit(amount)->text(), QStringLiteral("0,00"));
        // The date is set with setText, since typing into a date field opens the picker.
        if (step.fill)
            edit(step.field)->setText(QLatin1String(step.fill));
        else
            edit(step.field)->setText(QStringLiteral("05/03/2022"));
    }
    // Nothing is written until all five are filled; the fifth save then inserts record 1.
    QVERIFY(!QFile::exists(m_folder->file(kFile)));
    click("cmdSalva");
    QCOMPARE(m_ui->takeTexts(), QStringList{kInserted});
    QCOMPARE(m_card->lblPosizione->text(), QStringLiteral("1"));
}

void RegistroTest::saveKeepsTypedAmount()
{
    fillMandatory(QStringLiteral("  Rossi Mario "));
    // Typed and left, so it becomes 2,00.
    type("txtAcconto", QStringLiteral("2"));
    type("txtDovuto", QStringLiteral("12,5")); // typed, never left
    m_card->chkDaSaldare->setChecked(true);
    m_card->attachmentLabels[0]->setText(QStringLiteral("fattura.pdf"));
    m_card->attachmentLabels[3]->setText(QStringLiteral("Fattura"));
    click("cmdSalva");
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->messages.first().kind, Interaction::Kind::Information);
    QCOMPARE(m_ui->messages.first().text, kInserted);
    m_ui->messages.clear();
    QCOMPARE(m_card->lblPosizione->text(), QStringLiteral("1"));
    // The amount typed and never left stays 12,5 on screen, yet the balance is worked from it:
    // 12,5 − 2,00 = 10,50.
    QCOMPARE(edit("txtDovuto")->text(), QStringLiteral("12,5"));
    QCOMPARE(edit("txtSaldo")->text(), QStringLiteral("10,50"));
    QCOMPARE(QApplication::focusWidget(), edit("txtDovuto"));

    QByteArray file = m_folder->read(kFile);
    // One record; the length byte 0 at 21 is the empty issue date.
    QCOMPARE(file.size(), 2373);
    QCOMPARE(file.at(21), '\0');
    // The customer is stored trimmed: length byte 11.
    QCOMPARE(file.mid(32, 12), QByteArray("\x0b" "Rossi Mario"));
    QCOMPARE(file.mid(83, 17), QByteArray("\x10" "RSSMRA80A01H501U"));
    QCOMPARE(file.mid(100, 11), (QByteArray("\x0a") + kToday.toLatin1()));
    // Stored as shown, not normalised: length byte 4 then 12,5.
    QCOMPARE(file.mid(565, 5), QByteArray("\x04" "12,5"));
    QCOMPARE(file.mid(581, 5), QByteArray("\x04" "2,00"));
    QCOMPARE(file.mid(597, 6), QByteArray("\x05" "10,50"));
    QCOMPARE(file.mid(864, 3), QByteArray("\x02\x53\xEC"));
    // Attachment label 0 goes to File01 at 867 and label 3 to Desc01 at 1620.
    QCOMPARE(file.mid(867, 12), QByteArray("\x0b" "fattura.pdf"));
    QCOMPARE(file.mid(1620, 8), QByteArray("\x07" "Fattura"));

    // Saved again: the same record is rewritten in place.
    m_card->chkDaSaldare->setChecked(false);
    // Moving the focus out of txtDovuto normalises it, so the second save stores 12,50 with length
    // byte 5.
    edit("txtNote")->setFocus();
    click("cmdSalva");
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->messages.first().kind, Interaction::Kind::Information);
    QCOMPARE(m_ui->messages.first().text, kUpdated);
    QCOMPARE(m_card->lblPosizione->text(), QStringLiteral("1"));
    file = m_folder->read(kFile);
    // Still one record: the save rewrote record 1 in place and reported kUpdated.
    QCOMPARE(file.size(), 2373);
    QCOMPARE(file.mid(565, 6), QByteArray("\x05" "12,50"));
    QCOMPARE(file.mid(864, 3), QByteArray("\x02\x4E\x6F"));
}

void RegistroTest::amountLongerThanItsField_data()
{
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("deposit");
    QTest::addColumn<QString>("stored"); // the balance stored, or empty: nothing saved
    // The balance 0 − 1234567890123,4 is −1234567890123,40, 17 characters, and 999999999999999 −
    // 0,01 is 999999999999998,99, 18 characters: both refused. 0 − 99999999999,99 is
    // −99999999999,99, exactly 15, and is stored.
    QTest::newRow("balance of 17 characters") << "0" << "1234567890123,4" << "";
    QTest::newRow("balance of 18 characters") << "999999999999999" << "0,01" << "";
    QTest::newRow("balance of 15 characters") << "0" << "99999999999,99" << "-99999999999,99";
}

// An amount is never cut to its field after the success message: the card
// is refused, with a warning that names the field.
void RegistroTest::amountLongerThanItsField()
{
    QFETCH(QString, due);
    QFETCH(QString, deposit);
    QFETCH(QString, stored);
    fillMandatory(QStringLiteral("Rossi Mario"));
    edit("txtDovuto")->setText(due);
    edit("txtAcconto")->setText(deposit);
    edit("txtNote")->setFocus();
    click("cmdSalva");
    if (stored.isEmpty()) {
        // Refused before any writing: a warning naming Saldo, the focus in txtSaldo, no file and
        // no position.
        QCOMPARE(m_ui->lastKind(), Interaction::Kind::Warning);
        QCOMPARE(m_ui->takeTexts(), QStringList{QStringLiteral(
            "Attenzione: per salvare la scheda \u00E8 necessario che l'importo del campo Saldo non superi i 15 "
            "caratteri.")});
        QCOMPARE(QApplication::focusWidget(), edit("txtSaldo"));
        QVERIFY(!QFile::exists(m_folder->file(kFile)));
        QCOMPARE(m_card->lblPosizione->text(), QString());
    } else {
        QCOMPARE(m_ui->takeTexts(), QStringList{kInserted});
        const QByteArray file = m_folder->read(kFile);
        // Length byte, then the 15 characters of the stored balance.
        QCOMPARE(file.mid(597, 16), char(stored.size()) + stored.toLatin1());
    }
}

void RegistroTest::duplicate()
{
    // A new card cannot be duplicated: a warning and nothing else.
    click("cmdDuplica");
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->messages.first().kind, Interaction::Kind::Warning);
    QCOMPARE(m_ui->messages.first().text, QStringLiteral(
        "Attenzione: la duplicazione di una scheda pu\u00F2 avvenire soltanto dopo che questa \u00E8 stata "
        "inserita in archivio."));
    m_ui->messages.clear();

    fillMandatory(QStringLiteral("Rossi"));
    edit("txtDovuto")->setText(QStringLiteral("80"));
    edit("txtDataDoc")->setText(QStringLiteral("01/02/2022"));
    m_card->chkDaSaldare->setChecked(true);
    m_card->attachmentLabels[1]->setText(QStringLiteral("foto.jpg"));
    click("cmdSalva");
    m_ui->messages.clear();
    edit("txtNote")->setFocus();

    // After a save, Duplica keeps the fields, the amount as shown and the flag, but clears the
    // position and the attachments and puts the focus on txtNumDoc.
    click("cmdDuplica");
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->messages.first().kind, Interaction::Kind::Information);
    QCOMPARE(m_ui->messages.first().text, QStringLiteral(
        "E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
        "Al termine premere Salva per inserire la scheda in archivio."));
    m_ui->messages.clear();
    QVERIFY(m_card->lblPosizione->text().isEmpty());
    for (QLabel *label : m_card->attachmentLabels)
        QVERIFY(label->text().isEmpty());
    QCOMPARE(edit("txtCliente")->text(), QStringLiteral("Rossi"));
    QCOMPARE(edit("txtDataDoc")->text(), QStringLiteral("01/02/2022"));
    QCOMPARE(edit("txtDovuto")->text(), QStringLiteral("80"));
    QVERIFY(m_card->chkDaSaldare->isChecked());
    QCOMPARE(QApplication::focusWidget(), edit("txtNumDoc"));

    click("cmdSalva");
    QCOMPARE(m_ui->takeTexts(), QStringList{kInserted});
    // The duplicate is a new card, so Save appends it as record 2.
    QCOMPARE(m_card->lblPosizione->text(), QStringLiteral("2"));
    const QByteArray file = m_folder->read(kFile);
    QCOMPARE(file.size(), 2 * 2373);
    // Record 1 keeps label 1's attachment in File02 at 1118; record 2 has an empty File02 and the
    // ticked flag.
    QCOMPARE(file.mid(1118, 9), QByteArray("\x08" "foto.jpg"));
    QCOMPARE(file.at(2373 + 1118), '\0');
    QCOMPARE(file.mid(2373 + 864, 3), QByteArray("\x02\x53\xEC"));
}

void RegistroTest::navigation_data()
{
    QTest::addColumn<int>("cards");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected"); // position after, "same" (nothing happens) or "message"

    const char *commands[] = {"cmdPrimo", "cmdIndietro", "cmdAvanti", "cmdUltimo"};
    struct Row { int cards; const char *shown; const char *after[4]; };
    // From a new card, Primo, Indietro and Avanti all show record 1, and Ultimo shows record 3.
    // Indietro on record 1 and Avanti on the last record do nothing. With an empty archive every
    // command reports kEmpty, except Indietro on a card at position 1.
    const Row rows[] = {
        {3, "", {"1", "1", "1", "3"}},
        {3, "1", {"1", "same", "2", "3"}},
        {3, "2", {"1", "1", "3", "3"}},
        {3, "3", {"1", "2", "same", "3"}},
        {0, "", {"message", "message", "message", "message"}},
        {0, "1", {"message", "same", "message", "message"}},
    };
    for (const Row &row : rows) {
        for (int c = 0; c < 4; ++c) {
            // One row per pair of starting card and command.
            QTest::addRow("%d cards, card '%s', %s", row.cards, row.shown, commands[c])
                << row.cards << QString::fromLatin1(row.shown) << QString::fromLatin1(commands[c])
                << QString::fromLatin1(row.after[c]);
        }
    }
}

void RegistroTest::navigation()
{
    QFETCH(int, cards);
    QFETCH(QString, shown);
    QFETCH(QString, command);
    QFETCH(QString, expected);

    // Cards 1, 2 and 3 are saved, so card n holds the customer Cliente n.
    saveCards(cards);
    click("cmdNuovo");
    if (!shown.isEmpty()) {
        // Stands for a stored card: its position and the matching customer are written directly.
        m_card->lblPosizione->setText(shown);
        edit("txtCliente")->setText(QStringLiteral("Cliente %1").arg(shown));
    }
    edit("txtNote")->setText(QStringLiteral("non salvata"));
    edit("txtNote")->setFocus();
    click(command.toLatin1().constData());
    // Even with no card saved, the register file exists after each command in the table, so each
    // of them creates it when missing.
    QVERIFY(QFile::exists(m_folder->file(kFile)));
    // The picture buttons never take the focus, so it stays in txtNote in every case.
    QCOMPARE(QApplication::focusWidget(), edit("txtNote"));
    if (expected == QLatin1String("message")) {
        QCOMPARE(m_ui->messages.size(), 1);
        QCOMPARE(m_ui->messages.first().kind, Interaction::Kind::Information);
        QCOMPARE(m_ui->messages.first().text, kEmpty);
        // On an empty archive the unsaved text stays.
        QCOMPARE(edit("txtNote")->text(), QStringLiteral("non salvata"));
        // Next on an empty archive also makes the card a new card.
        QCOMPARE(m_card->lblPosizione->text(), command == QLatin1String("cmdAvanti") ? QString() : shown);
        return;
    }
    QVERIFY(m_ui->messages.isEmpty());
    if (expected == QLatin1String("same")) {
        QCOMPARE(m_card->lblPosizione->text(), shown);
        QCOMPARE(edit("txtCliente")->text(), QStringLiteral("Cliente %1").arg(shown));
        QCOMPARE(edit("txtNote")->text(), QStringLiteral("non salvata"));
        return;
    }
    QCOMPARE(m_card->lblPosizione->text(), expected);
    QCOMPARE(edit("txtCliente")->text(), QStringLiteral("Cliente %1").arg(expected));
    QCOMPARE(edit("txtCodFisc")->text(), QStringLiteral("RSSMRA80A01H501U"));
    QVERIFY(edit("txtNote")->text().isEmpty());
    // Only card 2 was saved with the box ticked.
    QCOMPARE(m_card->chkDaSaldare->isChecked(), expected == QLatin1String("2"));
}

void RegistroTest::displayAsStored()
{
    QStringList values;
    for (int i = 0; i < RegisterRecord::FieldCount; ++i)
        values.append(QString());
    values[RegisterRecord::Cliente] = QStringLiteral("Con flag");
    values[RegisterRecord::Dovuto] = QStringLiteral("120");
    values[RegisterRecord::Acconto] = QStringLiteral("12,5");
    values[RegisterRecord::DaSaldare] = QStringLiteral("S\u00EC");
    values[RegisterRecord::Desc02] = QStringLiteral("Ricevuta");
    // Written straight through CardStore, bypassing the card, so the values are not normalised:
    // 120 and 12,5 stay as stored, and Saldo and Data stay empty.
    CardStore::save(RegisterRecord::FileName, RegisterRecord::layout(), values, 0);
    values[RegisterRecord::Cliente] = QStringLiteral("Senza flag");
    values[RegisterRecord::DaSaldare] = QString();
    // Position 0 again, so this is appended as record 2.
    CardStore::save(RegisterRecord::FileName, RegisterRecord::layout(), values, 0);

    // The focus is left in txtDovuto. The clicks do not take it away, so the shown amounts are not
    // normalised by a leave.
    edit("txtDovuto")->setFocus();
    click("cmdPrimo");
    QCOMPARE(edit("txtDovuto")->text(), QStringLiteral("120"));
    QCOMPARE(edit("txtAcconto")->text(), QStringLiteral("12,5"));
    QVERIFY(edit("txtSaldo")->text().isEmpty());
    QVERIFY(edit("txtData")->text().isEmpty());
    // Label 4 is Desc02.
    QCOMPARE(m_card->attachmentLabels[4]->text(), QStringLiteral("Ricevuta"));
    QVERIFY(m_card->chkDaSaldare->isChecked());
    click("cmdAvanti");
    QCOMPARE(edit("txtCliente")->text(), QStringLiteral("Senza flag"));
    QVERIFY(m_card->chkDaSaldare->isChecked()); // an empty flag leaves the box
    QCOMPARE(m_card->lblPosizione->text(), QStringLiteral("2"));

    // What the list windows call.
    values[RegisterRecord::Cliente] = QStringLiteral("Dalla lista");
    values[RegisterRecord::DaSaldare] = QStringLiteral("No");
    // Shows the given values at the given position without reading the file; the focus stays where
    // it was.
    m_card->ShowRegisterCard(values, 7);
    QCOMPARE(edit("txtCliente")->text(), QStringLiteral("Dalla lista"));
    QVERIFY(!m_card->chkDaSaldare->isChecked());
    QCOMPARE(m_card->lblPosizione->text(), QStringLiteral("7"));
    QCOMPARE(QApplication::focusWidget(), edit("txtDovuto"));
    QVERIFY(m_ui->messages.isEmpty());
}

void RegistroTest::unreachableArchive()
{
    saveCards(2);
    click("cmdPrimo");
    edit("txtNote")->setText(QStringLiteral("non salvata"));

    // A folder stands where the register file was.
    QVERIFY(QFile::rename(m_folder->file(kFile), m_folder->file(QStringLiteral("copia"))));
    QVERIFY(QDir(m_folder->path()).mkdir(kFile));
    // Each command reports kAccessError as an Error and leaves the card untouched: its unsaved
    // note and position 1.
    for (const char *command : {"cmdSalva", "cmdAvanti", "cmdUltimo", "cmdPrimo", "cmdIndietro"}) {
        click(command);
        QCOMPARE(m_ui->messages.size(), 1);
        QCOMPARE(m_ui->messages.first().kind, Interaction::Kind::Error);
        QCOMPARE(m_ui->messages.first().text, kAccessError);
        m_ui->messages.clear();
        QCOMPARE(edit("txtNote")->text(), QStringLiteral("non salvata"));
        QCOMPARE(m_card->lblPosizione->text(), QStringLiteral("1"));
    }
    // From position 2, Indietro must read the file too and fails the same way.
    m_card->lblPosizione->setText(QStringLiteral("2"));
    click("cmdIndietro");
    QCOMPARE(m_ui->takeTexts(), QStringList{kAccessError});

    // Duplicate reports it as a warning, and the card is already new.
    m_card->attachmentLabels[0]->setText(QStringLiteral("a.pdf"));
    click("cmdDuplica");
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->messages.first().kind, Interaction::Kind::Warning);
    QCOMPARE(m_ui->messages.first().text, kAccessError);
    m_ui->messages.clear();
    QVERIFY(m_card->lblPosizione->text().isEmpty());
    QVERIFY(m_card->attachmentLabels[0]->text().isEmpty());
    // The duplicate keeps the fields but loses the position and the attachments, even though the
    // check of the archive failed.
    QCOMPARE(edit("txtCliente")->text(), QStringLiteral("Cliente 1"));
    // copia still holds both records, untouched.
    QCOMPARE(QFileInfo(m_folder->file(QStringLiteral("copia"))).size(), 2 * 2373);

    // Next from a new card keeps the card new when the file fails.
    click("cmdAvanti");
    QCOMPARE(m_ui->takeTexts(), QStringList{kAccessError});
    QVERIFY(m_card->lblPosizione->text().isEmpty());
}

void RegistroTest::datePicker()
{
    edit("txtData")->setText(QStringLiteral("10/10/2001"));
    QString marker;
    bool centred = false;
    bool noTitleButtons = false;
    QDate startedAt;
    // Stands in for running the picker: it records the caller marker, the starting date, whether
    // any title-bar button is allowed and whether the picker is centred on the card. It then picks
    // 5 March 2022 and presses Importa.
    m_ui->onModal = [&](QDialog *dialog) {
        auto *picker = qobject_cast<TfrmCalendario *>(dialog);
        if (!picker)
            return int(QDialog::Rejected);
        marker = picker->lblMemory->text();
        startedAt = picker->calAppuntamenti->selectedDate();
        const Qt::WindowFlags flags = picker->windowFlags();
        noTitleButtons = !(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                                    | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint));
        picker->show();
        // A tolerance of 2 pixels for rounding between the two frame centres.
        centred = (picker->frameGeometry().center() - m_card->frameGeometry().center()).manhattanLength() <= 2;
        picker->calAppuntamenti->setSelectedDate(QDate(2022, 3, 5));
        picker->btnImportaData->click();
        return picker->result();
    };

    edit("txtDataDoc")->setFocus();
    // Any key in a date field opens the picker; the marker tells the picker which field to fill.
    QTest::keyClick(edit("txtDataDoc"), Qt::Key_X);
    QCOMPARE(m_ui->modalWindows, QStringList{QStringLiteral("frmCalendario")});
    QCOMPARE(marker, QStringLiteral("registro_datadoc"));
    // An empty issue date starts the calendar on today.
    QCOMPARE(startedAt, QDate::currentDate());
    QVERIFY(noTitleButtons);
    QVERIFY(centred);
    QCOMPARE(edit("txtDataDoc")->text(), QStringLiteral("05/03/2022"));
    // Only the field named by the marker was filled.
    QCOMPARE(edit("txtData")->text(), QStringLiteral("10/10/2001"));

    // From txtData, showing a date of another year: the calendar opens on it.
    edit("txtData")->setFocus();
    QTest::keyClick(edit("txtData"), Qt::Key_5);
    QCOMPARE(marker, QStringLiteral("registro_data"));
    // A field holding a date starts the calendar on that date, here 2001.
    QCOMPARE(startedAt, QDate(2001, 10, 10));
    QCOMPARE(edit("txtData")->text(), QStringLiteral("05/03/2022"));

    // "Annulla" writes nothing, not even into an empty field.
    QTest::keyClick(edit("txtDataDoc"), Qt::Key_Delete);
    QVERIFY(edit("txtDataDoc")->text().isEmpty());
    m_ui->onModal = [](QDialog *dialog) {
        auto *picker = static_cast<TfrmCalendario *>(dialog);
        picker->calAppuntamenti->setSelectedDate(QDate(2020, 1, 1));
        picker->btnAnnulla->click();
        return picker->result();
    };
    edit("txtDataDoc")->setFocus();
    QTest::keyClick(edit("txtDataDoc"), Qt::Key_Space);
    QVERIFY(edit("txtDataDoc")->text().isEmpty());
    QCOMPARE(edit("txtData")->text(), QStringLiteral("05/03/2022"));
    // Three pickers opened in all; Annulla wrote nothing.
    QCOMPARE(m_ui->modalWindows.size(), 3);
    QVERIFY(m_ui->messages.isEmpty());
}

void RegistroTest::datePickerMarkerMustMatch()
{
    edit("txtData")->setText(QStringLiteral("01/01/2021"));
    TfrmCalendario picker(m_card);
    QCOMPARE(picker.windowTitle(), QStringLiteral(" Importazione data"));
    QCOMPARE(picker.btnImportaData->text(), QStringLiteral("Importa"));
    QCOMPARE(picker.btnAnnulla->text(), QStringLiteral("Annulla"));
    QCOMPARE(picker.findChild<QLabel *>(QStringLiteral("lblCampo001"))->text(), QStringLiteral("Importare una data:"));
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    // A marker that differs at all (a trailing blank, another case, the label's name, empty) makes
    // Importa do nothing, and the picker stays open.
    for (const char *wrong : {"registro_data ", "Registro_data", "lblMemory", ""}) {
        picker.lblMemory->setText(QLatin1String(wrong));
        picker.btnImportaData->click();
        QVERIFY(picker.isVisible());
    }
    QCOMPARE(edit("txtData")->text(), QStringLiteral("01/01/2021"));
    QVERIFY(edit("txtDataDoc")->text().isEmpty());
    // Annulla closes it and rejects.
    picker.btnAnnulla->click();
    QVERIFY(!picker.isVisible());
    QCOMPARE(picker.result(), int(QDialog::Rejected));
}

void RegistroTest::datePickerKeys_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("imports");
    QTest::newRow("Enter on the calendar") << "enter-calendar" << true;
    QTest::newRow("Enter on Importa") << "enter-importa" << true;
    QTest::newRow("double-click on a day") << "double-click" << true;
    QTest::newRow("Escape on the calendar") << "escape-calendar" << false;
    QTest::newRow("Escape on Importa") << "escape-importa" << false;
    QTest::newRow("Enter on Annulla") << "enter-annulla" << false;
}

// The picker works from the keyboard: Enter (on the calendar or on
// "Importa") and a double-click on a day import the date, Escape is
// "Annulla".
void RegistroTest::datePickerKeys()
{
    QFETCH(QString, how);
    QFETCH(bool, imports);
    edit("txtData")->setText(QStringLiteral("01/01/2021"));
    TfrmCalendario picker(m_card);
    // The marker of txtData, so Importa fills that field.
    picker.lblMemory->setText(CallerMarker::text(Caller::RegistroData));
    picker.show();
    picker.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    const QDate day(2022, 3, 5);
    picker.calAppuntamenti->setSelectedDate(day);

    // The day's cell in the calendar's table: the selected one.
    auto *table = picker.calAppuntamenti->findChild<QTableView *>();
    QVERIFY(table);
    // After setSelectedDate the table's current cell is the selected day, which shows 5.
    const QModelIndex cell = table->currentIndex();
    QCOMPARE(table->model()->data(cell).toString(), QStringLiteral("5"));
    QVERIFY(cell.isValid());

    if (how == QLatin1String("enter-calendar")) {
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Return);
    } else if (how == QLatin1String("enter-importa")) {
        picker.btnImportaData->setFocus();
        QTest::keyClick(picker.btnImportaData, Qt::Key_Return);
    } else if (how == QLatin1String("double-click")) {
        const QPoint centre = table->visualRect(cell).center();
        // A single click first, then the double-click on the same cell.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    } else if (how == QLatin1String("escape-calendar")) {
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Escape);
    } else if (how == QLatin1String("escape-importa")) {
        picker.btnImportaData->setFocus();
        QTest::keyClick(picker.btnImportaData, Qt::Key_Escape);
    } else {
        picker.btnAnnulla->setFocus();
        QTest::keyClick(picker.btnAnnulla, Qt::Key_Return);
    }
    // Every way closes the picker; only the three import ways accept and write the date.
    QVERIFY(!picker.isVisible());
    QCOMPARE(picker.result(), int(imports ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(edit("txtData")->text(), imports ? QStringLiteral("05/03/2022") : QStringLiteral("01/01/2021"));
}

void RegistroTest::dateFieldKeys()
{
    QLineEdit *date = edit("txtData");
    date->setFocus();
    // Backspace and Delete empty a date field without opening the picker.
    QTest::keyClick(date, Qt::Key_Backspace);
    QVERIFY(date->text().isEmpty());
    date->setText(kToday);
    QTest::keyClick(date, Qt::Key_Delete);
    QVERIFY(date->text().isEmpty());
    QVERIFY(m_ui->modalWindows.isEmpty());
    // Typing never writes into a date field: every other key opens the
    // picker; a modifier alone does not, and Tab leaves the field.
    QTest::keyClicks(date, QStringLiteral("12"));
    QVERIFY(date->text().isEmpty());
    // Two keys typed open two pickers, and the text stays empty.
    QCOMPARE(m_ui->modalWindows.size(), 2);
    QTest::keyClick(date, Qt::Key_Shift);
    QCOMPARE(m_ui->modalWindows.size(), 2);
    QTest::keyClick(date, Qt::Key_Tab);
    // Tab leaves txtData for txtCodice, the next edit, and opens no picker; Shift+Tab comes back
    // without one.
    QCOMPARE(QApplication::focusWidget(), edit("txtCodice"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), date);
    QCOMPARE(m_ui->modalWindows.size(), 2);
}

void RegistroTest::enterInDateField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QDate>("opensOn");
    QTest::addColumn<QString>("next");
    // A valid date opens the calendar on itself, 29 February 2024 included. An empty field or
    // 31/02/2022, no real day, opens on today.
    QTest::newRow("issue date") << "txtDataDoc" << "05/03/2022" << QDate(2022, 3, 5) << "txtCliente";
    QTest::newRow("operation date") << "txtData" << "29/02/2024" << QDate(2024, 2, 29) << "txtCodice";
    QTest::newRow("empty: today") << "txtDataDoc" << "" << QDate::currentDate() << "txtCliente";
    QTest::newRow("damaged: today") << "txtData" << "31/02/2022" << QDate::currentDate() << "txtCodice";
}

// Enter opens the calendar on the field's own date, a second Enter takes
// that date and the focus goes on: Enter never puts today over a date.
void RegistroTest::enterInDateField()
{
    QFETCH(QString, field);
    QFETCH(QString, shown);
    QFETCH(QDate, opensOn);
    QFETCH(QString, next);
    QLineEdit *date = edit(field.toLatin1().constData());
    date->setText(shown);
    QDate startedAt;
    // Enter on the calendar table accepts the picker.
    m_ui->onModal = [&](QDialog *dialog) {
        auto *picker = qobject_cast<TfrmCalendario *>(dialog);
        picker->show();
        startedAt = picker->calAppuntamenti->selectedDate();
        auto *table = picker->calAppuntamenti->findChild<QTableView *>();
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Return);
        return picker->result();
    };
    date->setFocus();
    QTest::keyClick(date, Qt::Key_Return);
    QCOMPARE(startedAt, opensOn);
    // The date taken is the one the calendar opened on, so for a valid date the field's text is
    // unchanged.
    QCOMPARE(date->text(), opensOn.toString(QStringLiteral("dd/MM/yyyy")));
    // Accepting moves the focus on: txtDataDoc to txtCliente, txtData to txtCodice.
    QCOMPARE(QApplication::focusWidget(), edit(next.toLatin1().constData()));
    QVERIFY(m_ui->messages.isEmpty());
}

// Whatever is typed into the open calendar, the date taken is a real day
// written "dd/mm/yyyy".
void RegistroTest::typingIntoThePicker()
{
    // Two digits, two digits and four digits, separated by slashes.
    const QRegularExpression shape(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d\\d\\d$"));
    const QStringList typings = {QStringLiteral("00"), QStringLiteral("2511"), QStringLiteral("25112025"),
                                 QStringLiteral("99999999"), QStringLiteral("0000000000"), QStringLiteral("-471"),
                                 QStringLiteral("31022025")};
    for (const QString &typed : typings) {
        edit("txtData")->setText(QStringLiteral("01/01/2021"));
        QDate shownAfterTyping;
        m_ui->onModal = [&](QDialog *dialog) {
            auto *picker = qobject_cast<TfrmCalendario *>(dialog);
            picker->show();
            auto *table = picker->calAppuntamenti->findChild<QTableView *>();
            table->setFocus();
            // Typed into the calendar's table before Enter.
            QTest::keyClicks(table, typed);
            shownAfterTyping = picker->calAppuntamenti->selectedDate();
            QTest::keyClick(table, Qt::Key_Return);
            // If Enter did not close the picker, Importa takes the date instead.
            if (picker->isVisible())
                picker->btnImportaData->click();
            return picker->result();
        };
        edit("txtData")->setFocus();
        QTest::keyClick(edit("txtData"), Qt::Key_Space);
        const QString text = edit("txtData")->text();
        QVERIFY2(shape.match(text).hasMatch() && Formats::parseDate(text).isValid(), qPrintable(typed + " " + text));
        // None of the typings changed the selection: the date stays the field's own.
        QCOMPARE(text, QStringLiteral("01/01/2021"));
        QCOMPARE(shownAfterTyping, QDate(2021, 1, 1));
    }
    // The years of the calendar stop at four digits either way.
    TfrmCalendario picker(m_card);
    // Years from 1000 to 9999, so every year has four digits.
    QCOMPARE(picker.calAppuntamenti->minimumDate(), QDate(1000, 1, 1));
    QCOMPARE(picker.calAppuntamenti->maximumDate(), QDate(9999, 12, 31));
}

void RegistroTest::unrealDates_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    // Each text has the shape of a date but is no real day: a year of three digits, 31 February,
    // month 13 and day 0. name is the field as the warning calls it.
    QTest::newRow("issue date of a year of three digits") << "txtDataDoc" << "25/11/-471" << "Data emissione";
    QTest::newRow("issue date 31 February") << "txtDataDoc" << "31/02/2022" << "Data emissione";
    QTest::newRow("operation date of month 13") << "txtData" << "01/13/2025" << "Data operazione";
    QTest::newRow("operation date of day 0") << "txtData" << "00/11/2025" << "Data operazione";
}

// A damaged card shows its dates as stored; Save refuses a date that is no
// day of the calendar, naming the field, and writes nothing.
void RegistroTest::unrealDates()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, name);
    // One card saved and shown, so a successful Save would rewrite record 1.
    saveCards(1);
    click("cmdPrimo");
    const QByteArray before = m_folder->read(kFile);
    QLineEdit *date = edit(field.toLatin1().constData());
    date->setText(text);
    click("cmdSalva");
    QCOMPARE(m_ui->lastKind(), Interaction::Kind::Warning);
    QCOMPARE(m_ui->takeTexts(), QStringList{QStringLiteral(
        "Attenzione: il campo %1 non contiene una data valida (\"%2\").\n\r\n\r"
        "Premere Invio nel campo per scegliere la data dal calendario, oppure Canc per cancellarla.")
        .arg(name, text)});
    QCOMPARE(QApplication::focusWidget(), date);
    // The refused save left the file byte for byte as it was.
    QCOMPARE(m_folder->read(kFile), before);
    // An empty issue date is no fault.
    if (field == QLatin1String("txtDataDoc")) {
        // Emptied with Delete, the issue date is accepted and the card is rewritten.
        QTest::keyClick(date, Qt::Key_Delete);
        click("cmdSalva");
        QCOMPARE(m_ui->takeTexts(), QStringList{kUpdated});
    }
}

void RegistroTest::typedAmounts_data()
{
    QTest::addColumn<QString>("enter"); // how the field is entered
    QTest::addColumn<QString>("keys");  // typed; "^A" is Ctrl+A, "#" Shift+End, "<" Left
    QTest::addColumn<QString>("shown"); // after leaving the field
    QTest::newRow("click, over 0,00") << "click" << "200" << "200,00";
    QTest::newRow("Enter, over 0,00") << "enter" << "200" << "200,00";
    QTest::newRow("Tab, over 0,00") << "tab" << "200" << "200,00";
    // The second comma is refused, and the leave rounds to 1,50.
    QTest::newRow("second comma refused") << "click" << "1,50,00" << "1,50";
    QTest::newRow("thousands dots") << "click" << "1.000,50" << "1000,50";
    QTest::newRow("two groups") << "click" << "1.250.000" << "1250000,00";
    QTest::newRow("dot after the comma refused") << "click" << "12,5.0" << "12,50";
    QTest::newRow("dot at the start refused") << "click" << ".5" << "5,00";
    // 12.5 could still become a thousands group while typing, so the dot is let in. On leaving it
    // cannot be read, so the text stays and the field is marked.
    QTest::newRow("misgrouped: kept and marked") << "click" << "12.5" << "12.5";
    // Left clears the selection made on entering, then Ctrl+A selects all again, so 7 replaces
    // 0,00.
    QTest::newRow("Ctrl+A selects") << "click" << "<^A7" << "7,00";
    // Left clears the selection, Shift+End selects from the start to the end, and 9 replaces it.
    QTest::newRow("Shift+End selects") << "click" << "<<<<<#9" << "9,00";
}

// Entering an amount selects it, so typing replaces it; the key filter lets
// in one comma and dots only where they may group thousands.
void RegistroTest::typedAmounts()
{
    QFETCH(QString, enter);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QLineEdit *due = edit("txtDovuto");
    QCOMPARE(due->text(), QStringLiteral("0,00"));
    if (enter == QLatin1String("click")) {
        edit("txtNote")->setFocus();
        QTest::mouseClick(due, Qt::LeftButton, Qt::NoModifier, QPoint(4, due->height() / 2));
    } else {
        edit("txtDettagli")->setFocus();
        // Tab and Enter from txtDettagli both land on txtDovuto.
        QTest::keyClick(edit("txtDettagli"), enter == QLatin1String("tab") ? Qt::Key_Tab : Qt::Key_Return);
    }
    // Every way of entering selects the 0,00, so typing replaces it.
    QCOMPARE(QApplication::focusWidget(), due);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys.at(i) == QLatin1Char('^')) {
            // The letter after ^ is consumed with it.
            QTest::keyClick(due, Qt::Key_A, Qt::ControlModifier);
            ++i;
        } else if (keys.at(i) == QLatin1Char('#')) {
            QTest::keyClick(due, Qt::Key_End, Qt::ShiftModifier);
        } else if (keys.at(i) == QLatin1Char('<')) {
            QTest::keyClick(due, Qt::Key_Left);
        } else {
            QTest::keyClicks(due, QString(keys.at(i)));
        }
    }
    edit("txtNote")->setFocus();
    QCOMPARE(due->text(), shown);
    // The unreadable property is set exactly when a dot survives, which only the misgrouped row
    // does.
    QCOMPARE(due->property("unreadable").toBool(), shown.contains(QLatin1Char('.')));
    QVERIFY(m_ui->messages.isEmpty());
}

void RegistroTest::unreadableAmounts_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("how");     // pasted, or stored in a damaged card
    QTest::addColumn<QString>("command"); // leave, btnCalcola, cmdSalva
    QTest::addColumn<QString>("name");
    QTest::newRow("pasted second comma, Save") << "txtDovuto" << "1,50,00" << "paste" << "cmdSalva" << "Totale dovuto";
    QTest::newRow("pasted misgrouped, Calcola") << "txtAcconto" << "1.00,50" << "paste" << "btnCalcola" << "Acconto";
    QTest::newRow("pasted, left") << "txtDovuto" << "1,2,3" << "paste" << "leave" << "Totale dovuto";
    QTest::newRow("damaged card, Save") << "txtDovuto" << "12abc" << "stored" << "cmdSalva" << "Totale dovuto";
    QTest::newRow("damaged card, Calcola") << "txtAcconto" << "1,2,3" << "stored" << "btnCalcola" << "Acconto";
}

// An amount that cannot be read keeps its text and is marked; Calcola and
// Save stop with a warning naming the field, and the archive stays as it was.
void RegistroTest::unreadableAmounts()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, how);
    QFETCH(QString, command);
    QFETCH(QString, name);
    saveCards(2);
    // The offset of the field in record 1.
    const int offset = field == QLatin1String("txtDovuto") ? 565 : 581;
    if (how == QLatin1String("stored")) {
        QByteArray file = m_folder->read(kFile);
        // Overwrites the length byte and text of the field in record 1 with the damaged text; the
        // file keeps its size. For example 12abc is written at 565 as 6 bytes, length byte 5 then
        // the text.
        file.replace(offset, 1 + int(text.size()), char(text.size()) + text.toLatin1());
        m_folder->write(kFile, file);
    }
    click("cmdPrimo");
    const QByteArray before = m_folder->read(kFile);
    QLineEdit *amount = edit(field.toLatin1().constData());
    QLineEdit *other = edit(field == QLatin1String("txtDovuto") ? "txtAcconto" : "txtDovuto");
    // The other amount must come through the refused command unchanged.
    const QString otherText = other->text();
    if (how == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(text);
        amount->setFocus();
        QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(amount, Qt::Key_V, Qt::ControlModifier);
        // A paste bypasses the key filter, so the text stays whole.
        QCOMPARE(amount->text(), text);
        edit("txtNote")->setFocus();
    }
    QCOMPARE(amount->text(), text);
    // A stored damaged amount shows as stored and is marked at once.
    QVERIFY(amount->property("unreadable").toBool());
    if (command != QLatin1String("leave")) {
        click(command.toLatin1().constData());
        QCOMPARE(m_ui->lastKind(), Interaction::Kind::Warning);
        QCOMPARE(m_ui->takeTexts(), QStringList{QStringLiteral(
            "Attenzione: l'importo del campo %1 non \u00E8 un numero valido (\"%2\").\n\r\n\r"
            "Scrivere l'importo con la virgola prima dei centesimi e, se si vuole, con il punto tra le migliaia "
            "(ad esempio 1250,50 oppure 1.250,50).").arg(name, text)});
        QCOMPARE(QApplication::focusWidget(), amount);
    }
    QVERIFY(m_ui->messages.isEmpty());
    // Neither leaving nor a refused command changes the text, the other amount, the file or the
    // position.
    QCOMPARE(amount->text(), text);
    QCOMPARE(other->text(), otherText);
    QCOMPARE(m_folder->read(kFile), before);
    QCOMPARE(m_card->lblPosizione->text(), QStringLiteral("1"));

    // Once it reads, the mark goes and the card saves.
    amount->setText(QStringLiteral("1.250,5"));
    QVERIFY(!amount->property("unreadable").toBool());
    click("cmdSalva");
    QCOMPARE(m_ui->takeTexts(), QStringList{kUpdated});
    QCOMPARE(amount->text(), QStringLiteral("1250,50"));
    QCOMPARE(m_folder->read(kFile).mid(offset, 8), QByteArray("\x07" "1250,50"));
}

void RegistroTest::unsavedEdits_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<bool>("saved");
    // Yes saves and goes on, No goes on without saving, Cancel stays on the card.
    const auto rows = [](const char *command) {
        const QString c = QLatin1String(command);
        QTest::addRow("%s, Yes", command) << c << int(Interaction::Answer::Yes) << true << true;
        QTest::addRow("%s, No", command) << c << int(Interaction::Answer::No) << true << false;
        QTest::addRow("%s, Cancel", command) << c << int(Interaction::Answer::Cancel) << false << false;
    };
    // Six ways to leave the card: New, Next, Esci, closing the window, a list showing another
    // card, and a list showing this same card.
    rows("cmdNuovo");
    rows("cmdAvanti");
    rows("cmdEsci");
    rows("close");
    rows("list");
    rows("list of this card");
}

// A card with edits not saved is never replaced or closed without asking.
void RegistroTest::unsavedEdits()
{
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(bool, goesOn);
    QFETCH(bool, saved);
    saveCards(2);
    click("cmdPrimo");
    // Nothing typed (an amount normalised by leaving it is no edit): no question.
    edit("txtDovuto")->setFocus();
    // Leaving an amount rewrites it, but that must not count as an edit.
    edit("txtNote")->setFocus();
    click("cmdAvanti");
    click("cmdPrimo");
    // Moving between saved cards without typing asks nothing.
    QVERIFY(m_ui->questions.isEmpty());
    const QByteArray before = m_folder->read(kFile);

    // A typed note is an edit.
    type("txtNote", QStringLiteral("Da richiamare"));
    // The reply to the three-answer question.
    m_ui->questionAnswers = {Interaction::Answer(answer)};
    if (command == QLatin1String("close")) {
        m_card->close();
    } else if (command == QLatin1String("list")) {
        // read takes a 0-based record index while ShowRegisterCard takes the 1-based position:
        // index 1 is position 2.
        m_card->ShowRegisterCard(CardStore::read(kFile, RegisterRecord::layout(), 1), 2);
    } else if (command == QLatin1String("list of this card")) {
        // The list read the card before the question saved it.
        m_card->ShowRegisterCard(CardStore::read(kFile, RegisterRecord::layout(), 0), 1);
    } else {
        click(command.toLatin1().constData());
    }
    // Every way asks the same question exactly once.
    QCOMPARE(m_ui->questions, QStringList{QStringLiteral(
        "La scheda corrente contiene modifiche che non sono state salvate in archivio.\n\r\n\r"
        "Si vogliono salvare prima di proseguire?\n\r\n\r"
        "S\u00EC: salva la scheda e prosegue; No: prosegue senza salvare le modifiche; "
        "Annulla: torna alla scheda.")});
    const QByteArray after = m_folder->read(kFile);
    if (saved) {
        QCOMPARE(m_ui->takeTexts(), QStringList{kUpdated});
        // A Yes rewrites record 1 in place, with the typed note.
        QCOMPARE(after.size(), before.size());
        QCOMPARE(RegisterRecord::layout().decode(after.left(RegisterRecord::Size)).at(RegisterRecord::Note),
                 QStringLiteral("Da richiamare"));
    } else {
        QVERIFY(m_ui->messages.isEmpty());
        QCOMPARE(after, before);
    }
    const bool leaves = command == QLatin1String("cmdEsci") || command == QLatin1String("close");
    // Esci and close hide the card and show the start window only when the answer lets them go on.
    QCOMPARE(m_card->isVisible(), !(leaves && goesOn));
    QCOMPARE(m_windows->frmAvvio->isVisible(), leaves && goesOn);
    if (!goesOn) {
        // Cancel keeps the card and its typed note.
        QCOMPARE(m_card->lblPosizione->text(), QStringLiteral("1"));
        QCOMPARE(edit("txtNote")->text(), QStringLiteral("Da richiamare"));
    } else if (!leaves) {
        const bool sameCard = command == QLatin1String("list of this card");
        // Going on shows a new card after cmdNuovo, record 1 after the list of this card, and
        // record 2 otherwise.
        QCOMPARE(m_card->lblPosizione->text(), command == QLatin1String("cmdNuovo") ? QString()
                                               : sameCard                            ? QStringLiteral("1")
                                                                                     : QStringLiteral("2"));
        // After a Yes, the list of this card shows the saved note, not the copy read before the
        // save; after a No it shows that copy's empty note.
        QCOMPARE(edit("txtNote")->text(), sameCard && saved ? QStringLiteral("Da richiamare") : QString());
    }
}

void RegistroTest::lettersOutsideTheCodePage_data()
{
    QTest::addColumn<QString>("customer");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored"); // empty: nothing written
    const QString head = QStringLiteral(
        "Attenzione: l'archivio non pu\u00F2 contenere alcuni caratteri della scheda.\n\r\n\r");
    const QString offer = QStringLiteral(
        "\n\r\n\rSi vuole salvare la scheda con le lettere indicate al loro posto?\n\r"
        "Rispondendo No si torna alla scheda senza salvare.");
    const QString polish = QStringLiteral("Wa\u0142\u0119sa \u0141ukasz");
    const QString polishLine = QStringLiteral("Cliente: \u0142 \u2192 l, \u0119 \u2192 e, \u0141 \u2192 L");
    // Each letter has a nearest letter in the code page: ł to l, ę to e, Ł to L. Yes stores the
    // replaced name, while No goes back to the card and writes nothing.
    QTest::newRow("nearest letters taken") << polish << int(Interaction::Answer::Yes) << head + polishLine + offer
                                           << "Walesa Lukasz";
    QTest::newRow("back to the card") << polish << int(Interaction::Answer::No) << head + polishLine + offer << "";
    // The Cyrillic letters have no nearest letter, so the warning lists them and nothing is saved,
    // even with Yes.
    QTest::newRow("Cyrillic: no nearest letters")
        << QStringLiteral("\u0418\u0432\u0430\u043D Rossi") << int(Interaction::Answer::Yes)
        << head + QStringLiteral("Cliente: \u0418, \u0432, \u0430, \u043D")
               + QStringLiteral("\n\r\n\rI caratteri senza una lettera corrispondente vanno sostituiti a mano "
                                "prima di salvare la scheda.")
        << "";
}

// Letters that Windows-1252 lacks never become "?" without a word.
void RegistroTest::lettersOutsideTheCodePage()
{
    QFETCH(QString, customer);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    // One card saved and shown, so a save would rewrite record 1.
    saveCards(1);
    click("cmdPrimo");
    const QByteArray before = m_folder->read(kFile);
    edit("txtCliente")->setText(customer);
    edit("txtNote")->setFocus();
    // The reply to the yes-or-no offer about the replaced letters.
    m_ui->answers = {Interaction::Answer(answer)};
    click("cmdSalva");
    QStringList texts = m_ui->takeTexts();
    QVERIFY(!texts.isEmpty());
    QCOMPARE(texts.takeFirst(), message);
    if (stored.isEmpty()) {
        QVERIFY(texts.isEmpty());
        QCOMPARE(m_folder->read(kFile), before);
        QCOMPARE(edit("txtCliente")->text(), customer);
        QCOMPARE(QApplication::focusWidget(), edit("txtCliente"));
    } else {
        QCOMPARE(texts, QStringList{kUpdated});
        QCOMPARE(edit("txtCliente")->text(), stored);
        // The customer at offset 32, with its length byte.
        QCOMPARE(m_folder->read(kFile).mid(32, 1 + stored.size()), char(stored.size()) + stored.toLatin1());
    }
}

void RegistroTest::statusLineHints()
{
    auto move = [](QWidget *w) {
        // A synthetic mouse move at point (5, 5) of the widget, sent straight to it.
        QMouseEvent event(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    };
    const char *hints[][2] = {
        {"cmdNuovo", "Prepara la schermata per la registrazione di una nuova scheda. (Ctrl+N)"},
        {"cmdDuplica", "Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti."},
        {"cmdSalva", "Salva la scheda corrente in archivio. (Ctrl+S)"},
        {"cmdTrova", "Trova una scheda in archivio. (Ctrl+F)"},
        {"cmdFile", "Allega file alla scheda corrente."},
        {"cmdStampa", "Stampa la scheda corrente. (Ctrl+P)"},
        {"cmdPrimo", "Visualizza la prima scheda in archivio. (Ctrl+Inizio)"},
        {"cmdIndietro", "Visualizza la scheda precedente in archivio. (Pag su)"},
        {"cmdAvanti", "Visualizza la scheda successiva in archivio. (Pag gi\u00F9)"},
        {"cmdUltimo", "Visualizza l'ultima scheda in archivio. (Ctrl+Fine)"},
        {"cmdEsporta", "Esporta le schede in archivio in un file di Microsoft Excel."},
        {"cmdListino", "Visualizza il riepilogo dei conti da saldare."},
        {"cmdGuida", "Visualizza la pagina della guida sensibile al contesto. (F1)"},
        {"cmdEsci", "Esci da questa schermata di lavoro."},
        {"btnImpEsame", "Importa i dati dall'archivio anagrafico dei clienti."},
        {"btnCalcola", "Calcola il saldo sottraendo l'acconto al totale dovuto."},
        {"chkDaSaldare", "Spunta questa casella per annotare che il conto deve essere ancora saldato."},
        {"txtDataDoc", "Fai clic su questo campo e premi un tasto qualsiasi per importare una data dal calendario."},
        {"txtData", "Fai clic su questo campo e premi un tasto qualsiasi per importare una data dal calendario."},
    };
    for (const auto &hint : hints) {
        QWidget *control = m_card->findChild<QWidget *>(QLatin1String(hint[0]));
        QVERIFY2(control, hint[0]);
        // Moving over a control shows its hint on the status line.
        move(control);
        QCOMPARE(m_card->panInfo->text(), QString::fromUtf8(hint[1]));
        // Other edits and the captions' picture keep the line.
        move(edit("txtCliente"));
        move(m_card->findChild<QWidget *>(QStringLiteral("icoCampi")));
        QCOMPARE(m_card->panInfo->text(), QString::fromUtf8(hint[1]));
        // The card's panel clears the line.
        move(m_card->findChild<QWidget *>(QStringLiteral("panScheda")));
        QCOMPARE(m_card->panInfo->text(), QString());
    }
    move(m_card->findChild<QWidget *>(QStringLiteral("cmdEsci")));
    // The card itself clears the line as well.
    move(m_card);
    QCOMPARE(m_card->panInfo->text(), QString());
}

void RegistroTest::exitAndMainMenu()
{
    saveCards(1);
    click("cmdUltimo");
    QCOMPARE(m_card->lblPosizione->text(), QStringLiteral("1"));
    // Esci hides the card without asking, since nothing was typed, and shows the start window.
    click("cmdEsci");
    QVERIFY(!m_card->isVisible());
    QVERIFY(m_windows->frmAvvio->isVisible());
    QVERIFY(m_ui->messages.isEmpty());

    // Opening the register from the start window shows the card maximised with a new card: no
    // position, empty customer, today's date.
    m_windows->frmAvvio->imgRegistroClick();
    QVERIFY(m_card->isVisible());
    QVERIFY(m_card->windowState() & Qt::WindowMaximized);
    QVERIFY(!m_windows->frmAvvio->isVisible());
    QVERIFY(m_card->lblPosizione->text().isEmpty());
    QVERIFY(edit("txtCliente")->text().isEmpty());
    QCOMPARE(edit("txtData")->text(), kToday);
}

// Maximised on a 1366 x 768 screen, the whole window shows.
void RegistroTest::fitsCommonScreen()
{
    const QSize least = m_card->minimumSizeHint();
    // The card's least size must fit within 1366 × 768.
    QVERIFY2(least.width() <= 1366 && least.height() <= 768,
             qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
}

// A full QApplication, because the tests show windows and use the clipboard.
QTEST_MAIN(RegistroTest)
#include "tst_registro.moc"
