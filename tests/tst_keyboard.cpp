// The whole program by keyboard, driven through the real windows: the keys
// of the commands, the picture commands reached with Tab and pressed with
// Space or Enter, and the Tab and Enter order of the card windows and the
// main menu.
#include "app/ui/PictureButton.h"
#include "customers/CustomerRecord.h"
#include "customers/ui/AllegaCartella.h"
#include "customers/ui/Clienti.h"
#include "register/RegisterRecord.h"
#include "register/ui/Registro.h"
#include "start/ui/Avvio.h"
#include "start/ui/WindowSet.h"

#include "FakeInteraction.h"
#include "TestFolder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace {

// The control that has the focus, by name; the line edit inside a combo
// edit stands for its combo.
QString focusName()
{
    // Returns an empty name when no widget has the focus. Only one level is climbed, so an unnamed
    // widget whose parent is also unnamed gives an empty name too.
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return QString();
    if (focus->objectName().isEmpty() && focus->parentWidget())
        focus = focus->parentWidget();
    return focus->objectName();
}

} // namespace

// Each test slot works on its own folder, fake interaction and window set, built by init and
// dropped by cleanup. Results are read from what m_ui records (modal windows opened, texts shown,
// print dialogs, messages), not from real dialogs.
class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init before every test function, and before every data row of a data-driven one,
    // so archives and windows never carry over.
    void init();
    void cleanup();

    void commandKeys_data();
    void commandKeys();
    void picturesActOnSpaceAndEnter_data();
    void picturesActOnSpaceAndEnter();
    void focusShowsTheHintWithItsKey();
    void tabOrder_data();
    void tabOrder();
    void enterChainOfTaxData();
    void mainMenuByKeyboard();

private:
    QWidget *window(const QString &name) const;
    void showActive(QWidget *window);
    void writeArchives();

    // Declared in the order init builds them. cleanup resets them in reverse, so the windows go
    // before the interaction and the folder made ahead of them.
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<FakeInteraction> m_ui;
    std::unique_ptr<WindowSet> m_windows;
};

void KeyboardTest::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_ui = std::make_unique<FakeInteraction>();
    // Print dialogs are answered as not accepted, so a test that opens one only sees it counted in
    // printDialogs.
    m_ui->acceptPrintDialog = false;
    m_windows = std::make_unique<WindowSet>();
}

void KeyboardTest::cleanup()
{
    m_windows.reset();
    m_ui.reset();
    m_folder.reset();
}

// Any name other than the two cards falls through to the main menu. tabOrder relies on that for
// "frmAllegaCartella" and then replaces the window with its own dialog.
QWidget *KeyboardTest::window(const QString &name) const
{
    if (name == QLatin1String("frmClienti"))
        return m_windows->frmClienti;
    if (name == QLatin1String("frmRegistro"))
        return m_windows->frmRegistro;
    return m_windows->frmAvvio;
}

// Key clicks are sent to QApplication::focusWidget(), so the window must be active before a test
// types into it.
void KeyboardTest::showActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Three cards in each archive.
void KeyboardTest::writeArchives()
{
    // Each encode yields one record, and appending three gives each archive three cards named
    // "Cliente 1" to "Cliente 3". No other field is filled.
    QByteArray customers;
    QByteArray takings;
    for (int i = 1; i <= 3; ++i) {
        // QStringList(FieldCount) holds FieldCount empty strings, so indexing by field number is
        // in range.
        QStringList customer(CustomerRecord::FieldCount);
        customer[CustomerRecord::Cliente] = QStringLiteral("Cliente %1").arg(i);
        customers += CustomerRecord::layout().encode(customer);
        QStringList taking(RegisterRecord::FieldCount);
        taking[RegisterRecord::Cliente] = QStringLiteral("Cliente %1").arg(i);
        takings += RegisterRecord::layout().encode(taking);
    }
    m_folder->write(CustomerRecord::FileName, customers);
    m_folder->write(RegisterRecord::FileName, takings);
}

// Nine rows for each card window, then two rows for a province field and an amount field, where
// Ctrl+End and Ctrl+Home must still move between cards rather than stay inside the field.
void KeyboardTest::commandKeys_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("focus");        // the field the key is pressed in
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("position");     // the card shown afterwards (the window starts on card 2)
    QTest::addColumn<QString>("opened");       // the modal window opened, if any
    QTest::addColumn<QString>("message");      // the message shown, if any
    QTest::addColumn<int>("printDialogs");

    const QString customerSaved = QStringLiteral(
        "Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
    const QString takingRefused = QStringLiteral(
        "Attenzione: per salvare la scheda \u00E8 necessario indicare il codice fiscale del cliente.");
    for (const char *name : {"frmClienti", "frmRegistro"}) {
        const QString w = QLatin1String(name);
        const bool customers = w == QLatin1String("frmClienti");
        // A plain text field of each card, to show that the command keys reach the window while
        // the user is typing.
        const QString field = customers ? QStringLiteral("txtCliente") : QStringLiteral("txtNote");
        // The row's name lives until the end of the statement that names it.
        const auto row = [&](const char *what) { return (w + QLatin1Char(' ') + QLatin1String(what)).toUtf8(); };
        // A new card leaves the position label empty and opens nothing.
        QTest::newRow(row("Ctrl+N new").constData()) << w << field << QKeySequence(Qt::CTRL | Qt::Key_N) << "" << ""
                                         << "" << 0;
        // On the customer card Ctrl+S saves and reports it. On the register card it is refused,
        // because writeArchives filled only Cliente and left the codice fiscale empty. Either way
        // the card stays on 2.
        QTest::newRow(row("Ctrl+S save").constData()) << w << field << QKeySequence(Qt::CTRL | Qt::Key_S) << "2" << ""
                                          << (customers ? customerSaved : takingRefused) << 0;
        QTest::newRow(row("Ctrl+F find").constData()) << w << field << QKeySequence(Qt::CTRL | Qt::Key_F) << "2"
                                          << (customers ? "frmTrovaClienti" : "frmTrovaRegistro") << "" << 0;
        // The customer card counts one print dialog and opens no window. The register card opens
        // frmStampaRegistro and no print dialog.
        QTest::newRow(row("Ctrl+P print").constData()) << w << field << QKeySequence(Qt::CTRL | Qt::Key_P) << "2"
                                           << (customers ? "" : "frmStampaRegistro") << "" << (customers ? 1 : 0);
        // From card 2, Page Up and Page Down reach cards 1 and 3. Ctrl+Home and Ctrl+End reach the
        // first and last of the three.
        QTest::newRow(row("Page Up previous").constData()) << w << field << QKeySequence(Qt::Key_PageUp) << "1" << "" << ""
                                               << 0;
        QTest::newRow(row("Page Down next").constData()) << w << field << QKeySequence(Qt::Key_PageDown) << "3" << "" << ""
                                             << 0;
        QTest::newRow(row("Ctrl+Home first, in a field").constData()) << w << field << QKeySequence(Qt::CTRL | Qt::Key_Home)
                                                          << "1" << "" << "" << 0;
        QTest::newRow(row("Ctrl+End last, in a field").constData()) << w << field << QKeySequence(Qt::CTRL | Qt::Key_End)
                                                        << "3" << "" << "" << 0;
        QTest::newRow(row("F1 help").constData()) << w << field << QKeySequence(Qt::Key_F1) << "2" << "frmGuida" << "" << 0;
    }
    QTest::newRow("frmClienti Ctrl+End in a province field")
        << "frmClienti" << "txtProvRes" << QKeySequence(Qt::CTRL | Qt::Key_End) << "3" << "" << "" << 0;
    QTest::newRow("frmRegistro Ctrl+Home in an amount field")
        << "frmRegistro" << "txtDovuto" << QKeySequence(Qt::CTRL | Qt::Key_Home) << "1" << "" << "" << 0;
}

void KeyboardTest::commandKeys()
{
    QFETCH(QString, window);
    QFETCH(QString, focus);
    QFETCH(QKeySequence, key);
    QFETCH(QString, position);
    QFETCH(QString, opened);
    QFETCH(QString, message);
    QFETCH(int, printDialogs);
    writeArchives();
    QWidget *card = this->window(window);
    showActive(card);
    auto *next = card->findChild<PictureButton *>(QStringLiteral("cmdAvanti"));
    // Two clicks on cmdAvanti must leave the position at 2, checked just below, so Page Up and
    // Page Down both have a card to go to.
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);
    auto *shown = card->findChild<QLabel *>(QStringLiteral("lblPosizione"));
    QCOMPARE(shown->text(), QStringLiteral("2"));

    QWidget *field = card->findChild<QWidget *>(focus);
    QVERIFY(field);
    // TabFocusReason gives the field the focus as the keyboard would.
    field->setFocus(Qt::TabFocusReason);
    // Only the first combination of the sequence is sent; every row holds a single key.
    const QKeyCombination pressed = key[0];
    // The key goes to the widget that really has the focus, which for a combo is its inner line
    // edit rather than the named control.
    QTest::keyClick(QApplication::focusWidget(), pressed.key(), pressed.keyboardModifiers());

    QCOMPARE(shown->text(), position);
    // modalWindows lists every modal window opened since init, so each row expects at most one, or
    // none when opened is empty.
    QCOMPARE(m_ui->modalWindows, opened.isEmpty() ? QStringList() : QStringList{opened});
    QCOMPARE(m_ui->takeTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(m_ui->printDialogs, printDialogs);
}

// Return, keypad Enter (on btnIban) and Space are all covered, on both cards and the main menu.
void KeyboardTest::picturesActOnSpaceAndEnter_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("command");
    // The key is stored as an int and cast back to Qt::Key when it is pressed.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("opened");
    QTest::newRow("customer card, help, Space") << "frmClienti" << "cmdGuida" << int(Qt::Key_Space) << "frmGuida";
    QTest::newRow("customer card, find, Enter") << "frmClienti" << "cmdTrova" << int(Qt::Key_Return)
                                                << "frmTrovaClienti";
    QTest::newRow("customer card, check button, Enter") << "frmClienti" << "btnIban" << int(Qt::Key_Enter)
                                                        << "frmIban";
    QTest::newRow("customer card, folder, Space") << "frmClienti" << "cmdFile" << int(Qt::Key_Space)
                                                  << "frmAllegaCartella";
    QTest::newRow("register card, settle list, Enter") << "frmRegistro" << "cmdListino" << int(Qt::Key_Return)
                                                       << "frmSospese";
    QTest::newRow("register card, import, Space") << "frmRegistro" << "btnImpEsame" << int(Qt::Key_Space)
                                                  << "frmTrovaClienti";
    QTest::newRow("main menu, help, Enter") << "frmAvvio" << "imgGuida" << int(Qt::Key_Return) << "frmGuida";
    QTest::newRow("main menu, information, Space") << "frmAvvio" << "imgInfo" << int(Qt::Key_Space) << "frmInfo";
}

// A picture command takes the focus from the keyboard only (a click leaves
// it in the field being typed in) and acts on Space and Enter.
void KeyboardTest::picturesActOnSpaceAndEnter()
{
    QFETCH(QString, window);
    QFETCH(QString, command);
    QFETCH(int, key);
    QFETCH(QString, opened);
    QWidget *shown = this->window(window);
    showActive(shown);
    auto *picture = shown->findChild<PictureButton *>(command);
    QVERIFY(picture);
    // The policy is compared exactly, so a policy that also takes focus on click, such as
    // StrongFocus, fails here.
    QCOMPARE(picture->focusPolicy(), Qt::TabFocus);
    picture->setFocus(Qt::TabFocusReason);
    QVERIFY(picture->hasFocus());
    QTest::keyClick(picture, Qt::Key(key));
    QCOMPARE(m_ui->modalWindows, QStringList{opened});
}

// Focus on a picture command shows its hint in panInfo, with the command's key in brackets.
// cmdDuplica has no key, so its hint has none.
void KeyboardTest::focusShowsTheHintWithItsKey()
{
    TfrmClienti *card = m_windows->frmClienti;
    showActive(card);
    QLineEdit *name = static_cast<QLineEdit *>(card->fieldEditor(CustomerRecord::Cliente));
    name->setFocus(Qt::TabFocusReason);
    // A click on a picture leaves the focus in the field.
    QTest::mouseClick(card->findChild<PictureButton *>(QStringLiteral("cmdDuplica")), Qt::LeftButton);
    QVERIFY(name->hasFocus());
    // Drops the texts recorded by the duplicate command.
    m_ui->takeTexts();

    const struct {
        const char *command;
        const char *hint;
    } hints[] = {
        {"cmdSalva", "Salva la scheda in archivio. (Ctrl+S)"},
        {"cmdAvanti", "Visualizza la scheda successiva in archivio. (Pag gi\u00F9)"},
        {"cmdPrimo", "Visualizza la prima scheda in archivio. (Ctrl+Inizio)"},
        {"cmdGuida", "Visualizza la guida in linea. (F1)"},
        {"cmdDuplica", "Prepara la schermata per la registrazione di una nuova scheda duplicando i dati correnti."},
    };
    for (const auto &h : hints) {
        card->findChild<QWidget *>(QLatin1String(h.command))->setFocus(Qt::TabFocusReason);
        QCOMPARE(card->panInfo->text(), QString::fromUtf8(h.hint));
    }
}

// Each row lists consecutive Tab stops. Rows that end on a stop from the start check the wrap: the
// customer card returns from cmdUltimo to txtCliente, and the main menu from imgEsci to
// imgClienti.
void KeyboardTest::tabOrder_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("order");  // from the first, each Tab moves to the next
    QTest::newRow("customer card, tax and payment data")
        << "frmClienti"
        << QStringList{"txtEmail", "btnEmail", "txtCodFisc", "btnCodFisc", "btnCalcolaCF", "txtPartitaIva", "btnPartitaIva",
                       "txtCarta", "btnCarta", "txtScadeCarta", "txtIban", "btnIban", "txtDocumento"};
    QTest::newRow("customer card, from the last fields round the commands")
        << "frmClienti"
        << QStringList{"txtTessera", "txtQuestioni", "chkRicontatta", "cmdAssocia", "txtNote", "cmdNuovo",
                       "cmdDuplica", "cmdFile", "cmdSalva", "cmdTrova", "cmdAnteprima", "cmdStampa", "cmdPDF",
                       "cmdRicontatta", "cmdEsporta", "cmdGuida", "cmdEsci", "cmdPrimo", "cmdIndietro",
                       "cmdAvanti", "cmdUltimo", "txtCliente", "txtDataNasc"};
    QTest::newRow("register card, the pictures beside their fields")
        << "frmRegistro"
        << QStringList{"txtCliente", "txtCodFisc", "btnImpEsame", "txtData", "txtCodice"};
    QTest::newRow("register card, from the last fields round the command bar")
        << "frmRegistro"
        << QStringList{"txtAcconto", "txtSaldo", "btnCalcola", "txtNote", "chkDaSaldare", "cmdNuovo",
                       "cmdDuplica", "cmdSalva", "cmdTrova", "cmdFile", "cmdStampa", "cmdPrimo", "cmdIndietro",
                       "cmdAvanti", "cmdUltimo", "cmdEsporta", "cmdListino", "cmdGuida", "cmdEsci", "txtNumDoc",
                       "txtDataDoc"};
    // The attachment dialog is not part of the window set; tabOrder builds and fills it.
    QTest::newRow("attachments, the delete picture beside its name")
        << "frmAllegaCartella"
        << QStringList{"txtFile01", "imgCancella01", "btnSfoglia01", "btnApri01", "txtDesc01", "txtFile02",
                       "imgCancella02"};
    QTest::newRow("main menu, one stop per command")
        << "frmAvvio"
        << QStringList{"imgClienti", "imgRegistro", "imgRiepilogo", "imgSito", "imgGuida", "imgInfo",
                       "imgCopyright", "imgBackup", "imgEsci", "imgClienti"};
}

void KeyboardTest::tabOrder()
{
    QFETCH(QString, window);
    QFETCH(QStringList, order);
    // Declared before the loop so the dialog lives through it. Being parented to frmClienti, it
    // also leaves that window's children when the unique_ptr deletes it at the end of the test,
    // before cleanup destroys the window set.
    std::unique_ptr<TfrmAllegaCartella> attachments;
    QWidget *shown = this->window(window);
    if (window == QLatin1String("frmAllegaCartella")) {
        attachments = std::make_unique<TfrmAllegaCartella>(m_windows->frmClienti);
        // Filled before it is shown, because the order walks the controls of rows 01 and 02.
        attachments->fill(QStringLiteral("clienti"), {QStringLiteral("uno.pdf")});
        shown = attachments.get();
    }
    showActive(shown);
    QWidget *first = shown->findChild<QWidget *>(order.first());
    QVERIFY(first);
    // The first stop is reached with setFocus and every later one only with Tab. focusName reports
    // combo edits under their combo's name.
    first->setFocus(Qt::TabFocusReason);
    QCOMPARE(focusName(), order.first());
    for (int i = 1; i < order.size(); ++i) {
        // Sent each time to the current focus widget, since every Tab moves the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusName(), order.at(i));
    }
}

// Enter follows the reading order too, skipping the buttons.
void KeyboardTest::enterChainOfTaxData()
{
    // Compared with the Tab order above, the check buttons btnCodFisc, btnPartitaIva, btnCarta and
    // btnIban, and btnCalcolaCF, are all passed over. Pressing Return must not raise any message
    // either.
    TfrmClienti *card = m_windows->frmClienti;
    showActive(card);
    card->fieldEditor(CustomerRecord::Email)->setFocus(Qt::TabFocusReason);
    const QStringList chain = {"txtCodFisc", "txtPartitaIva", "txtCarta", "txtScadeCarta", "txtIban",
                               "txtDocumento"};
    for (const QString &next : chain) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(focusName(), next);
    }
    QVERIFY(m_ui->messages.isEmpty());
}

// The menu opens on the customer area: Enter opens it, F1 the help.
void KeyboardTest::mainMenuByKeyboard()
{
    // F1 opens the help while imgClienti holds the focus, and panInfo is still empty then. Giving
    // imgGuida the focus shows its hint with the key. Return on imgClienti then shows the customer
    // card and hides the menu.
    TfrmAvvio *menu = m_windows->frmAvvio;
    showActive(menu);
    QCOMPARE(focusName(), QStringLiteral("imgClienti"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QCOMPARE(m_ui->modalWindows, QStringList{QStringLiteral("frmGuida")});
    QCOMPARE(menu->panInfo->text(), QString());
    menu->findChild<QWidget *>(QStringLiteral("imgGuida"))->setFocus(Qt::TabFocusReason);
    QCOMPARE(menu->panInfo->text(), QStringLiteral("Visualizza la guida in linea. (F1)"));
    menu->findChild<QWidget *>(QStringLiteral("imgClienti"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(m_windows->frmClienti->isVisible());
    QVERIFY(!menu->isVisible());
}

// QTEST_MAIN creates the application object and runs the private slots in declaration order. The
// .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
