#include "app/ui/PictureButton.h"
#include "app/ui/Translations.h"
#include "start/ui/WindowSet.h"
#include "checks/ui/Carta.h"
#include "checks/ui/PartitaIVA.h"
#include "customers/ui/Clienti.h"
#include "customers/CustomerRecord.h"
#include "lists/ui/TrovaClienti.h"
#include "register/RegisterRecord.h"
#include "register/ui/Registro.h"
#include "summary/ui/MenuRiepCosti.h"

#include "FakeInteraction.h"
#include "TestFolder.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Opens the field's right-click menu as a user does and hands it to use
// while it is up; the menu is closed afterwards.
bool useContextMenu(QLineEdit *field, const std::function<void(QMenu *)> &use)
{
    bool used = false;
    const auto act = [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (used || !menu)
            return;
        used = true;
        use(menu);
        menu->close();
    };
    // A menu that runs its own event loop is reached from inside it.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, act);
    timer.start(0);
    const QPoint centre = field->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, centre, field->mapToGlobal(centre));
    QApplication::sendEvent(field, &event);
    act();
    return used;
}

// "Incolla" from the right-click menu, with the clipboard holding text.
void pasteFromMenu(QLineEdit *field, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    // The entry is known by its shortcut, in any language.
    const QString pasteKeys = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    const bool opened = useContextMenu(field, [&pasteKeys](QMenu *menu) {
        for (QAction *action : menu->actions()) {
            if (action->text().endsWith(QLatin1Char('\t') + pasteKeys)) {
                QVERIFY(action->isEnabled());
                action->trigger();
                return;
            }
        }
        QFAIL("no paste entry in the menu");
    });
    QVERIFY(opened);
}

// Text dragged from another program and dropped on the field.
void drop(QLineEdit *field, const QString &text)
{
    QMimeData data;
    data.setText(text);
    // A drop goes to the field the drag entered.
    QDragEnterEvent enter(field->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    QDropEvent event(QPointF(field->rect().center()), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &event);
}

QStringList menuTexts(QLineEdit *field)
{
    QStringList texts;
    useContextMenu(field, [&texts](QMenu *menu) {
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                texts.append(action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0));
        }
    });
    return texts;
}

// The x at which the field draws its cursor, once it has painted.
int cursorX(QLineEdit *field)
{
    field->repaint();
    return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
}

} // namespace

class InputTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pasteIntoFilteringFields_data();
    void pasteIntoFilteringFields();
    void refusedAmountKeepsDeposit();
    void pasteCleanValues_data();
    void pasteCleanValues();
    void selectAllEverywhere();
    void programTextStaysWhole();
    void pastedLineBreaksBecomeBlanks();
    void fieldsShowTheirStart();
    void contextMenuInItalian();

private:
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<FakeInteraction> m_ui;
    std::unique_ptr<WindowSet> m_windows;
};

void InputTest::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_ui = std::make_unique<FakeInteraction>();
    m_windows = std::make_unique<WindowSet>();
}

void InputTest::cleanup()
{
    m_windows.reset();
    m_ui.reset();
    m_folder.reset();
}

void InputTest::pasteIntoFilteringFields_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("refused");
    // Empty when the field takes nothing but its list's items.
    QTest::addColumn<QString>("accepted");

    QTest::newRow("Totale dovuto") << "frmRegistro" << "txtDovuto" << "\u20AC 10" << "1.000,50";
    QTest::newRow("Acconto") << "frmRegistro" << "txtAcconto" << "-20" << "20,5";
    QTest::newRow("Saldo") << "frmRegistro" << "txtSaldo" << "12 50" << "1250";
    QTest::newRow("carta di credito") << "frmClienti" << "txtCarta" << "4111-1111" << "41111111";
    QTest::newRow("partita IVA") << "frmClienti" << "txtPartitaIva" << "IT0123456789" << "01234567890";
    QTest::newRow("controllo partita IVA") << "frmPartitaIva" << "txtPartitaIva" << "0123456789a" << "0123";
    QTest::newRow("controllo carta") << "frmCarta" << "txtNumero" << "4111-1111" << "4111";
    QTest::newRow("anno") << "frmMenuRiepCosti" << "txtAnno" << "2O24" << "2024";
    QTest::newRow("giorno") << "frmMenuRiepCosti" << "txtGiornoInizio" << "05" << "";
    QTest::newRow("mese") << "frmMenuRiepCosti" << "txtMeseFine" << "Marzo" << "";
}

// A field that filters keys takes by paste or drop only what its keys let
// through: anything else is refused whole and the field stays as it was.
void InputTest::pasteIntoFilteringFields()
{
    QFETCH(QString, window);
    QFETCH(QString, field);
    QFETCH(QString, refused);
    QFETCH(QString, accepted);

    std::unique_ptr<QWidget> dialog;
    QWidget *host = nullptr;
    if (window == QLatin1String("frmPartitaIva"))
        host = (dialog = std::make_unique<TfrmPartitaIva>(m_windows->frmClienti)).get();
    else if (window == QLatin1String("frmCarta"))
        host = (dialog = std::make_unique<TfrmCarta>(m_windows->frmClienti)).get();
    else if (window == QLatin1String("frmClienti"))
        host = m_windows->frmClienti;
    else if (window == QLatin1String("frmRegistro"))
        host = m_windows->frmRegistro;
    else
        host = m_windows->frmMenuRiepCosti;
    QVERIFY(host && host->objectName() == window);
    host->show();
    QVERIFY(QTest::qWaitForWindowExposed(host));

    QLineEdit *edit = host->findChild<QLineEdit *>(field);
    if (!edit) {
        auto *combo = host->findChild<QComboBox *>(field);
        QVERIFY2(combo, qPrintable(field));
        edit = combo->lineEdit();
    }
    const QString before = edit->text();

    edit->selectAll();
    pasteFromMenu(edit, refused);
    QCOMPARE(edit->text(), before);
    edit->clear();
    drop(edit, refused);
    QCOMPARE(edit->text(), QString());

    edit->clear();
    pasteFromMenu(edit, accepted.isEmpty() ? QStringLiteral("12") : accepted);
    QCOMPARE(edit->text(), accepted);
    edit->clear();
    drop(edit, accepted.isEmpty() ? QStringLiteral("12") : accepted);
    QCOMPARE(edit->text(), accepted);
}

// The case that lost a deposit: "1.000,50" pasted into the amount due is
// read as a thousand euros and fifty cents, and Save keeps the deposit typed
// before.
void InputTest::refusedAmountKeepsDeposit()
{
    TfrmRegistro *card = m_windows->frmRegistro;
    card->show();
    QVERIFY(QTest::qWaitForWindowExposed(card));
    using namespace RegisterRecord;
    card->setFieldText(Cliente, QStringLiteral("Rossi Mario"));
    card->setFieldText(CodFisc, QStringLiteral("RSSMRA80A01H501U"));
    card->setFieldText(Codice, QStringLiteral("P01"));
    card->setFieldText(Servizi, QStringLiteral("Consulenza"));
    QLineEdit *deposit = card->fieldEditor(Acconto);
    deposit->setFocus();
    deposit->selectAll();
    QTest::keyClicks(deposit, QStringLiteral("100"));
    card->fieldEditor(Dovuto)->selectAll();
    pasteFromMenu(card->fieldEditor(Dovuto), QStringLiteral("1.000,50"));
    QCOMPARE(card->fieldText(Dovuto), QStringLiteral("1.000,50"));

    card->cmdSalvaClick();
    QCOMPARE(card->fieldText(Acconto), QStringLiteral("100"));
    const QStringList stored = layout().decode(m_folder->read(FileName).left(Size));
    QCOMPARE(stored.value(Dovuto), QStringLiteral("1000,50"));
    QCOMPARE(stored.value(Acconto), QStringLiteral("100"));
    QCOMPARE(stored.value(Saldo), QStringLiteral("900,50"));
}

void InputTest::pasteCleanValues_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("how"); // keys (Ctrl+V) or menu
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown"); // empty: refused whole
    QTest::newRow("partita IVA, digits, Ctrl+V") << "txtPartitaIva" << "keys" << "01234567890" << "01234567890";
    QTest::newRow("partita IVA in groups") << "txtPartitaIva" << "menu" << "012 345 678 90" << "01234567890";
    QTest::newRow("partita IVA too long") << "txtPartitaIva" << "keys" << "0123456789012" << "";
    QTest::newRow("card number in groups, Ctrl+V") << "txtCarta" << "keys" << "4111 1111 1111 1111"
                                                  << "4111111111111111";
    QTest::newRow("IBAN in groups") << "txtIban" << "menu" << "IT60 X054 2811 1010 0000 0123 456"
                                    << "IT60X0542811101000000123456";
    QTest::newRow("IBAN in groups, lower case, Ctrl+V") << "txtIban" << "keys" << "it60 x054 2811 1010 0000 0123 456"
                                                        << "IT60X0542811101000000123456";
}

// Numbers and codes copied from a document arrive whole: the blanks between
// their groups go before the field's characters and capacity are checked.
void InputTest::pasteCleanValues()
{
    QFETCH(QString, field);
    QFETCH(QString, how);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    TfrmClienti *card = m_windows->frmClienti;
    card->show();
    QVERIFY(QTest::qWaitForWindowExposed(card));
    auto *edit = card->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    edit->setFocus();
    if (how == QLatin1String("menu")) {
        pasteFromMenu(edit, pasted);
    } else {
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(edit->text(), shown);
    // Typing still stops at the capacity.
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("1234567890123456789012345678901234"));
    QCOMPARE(edit->text().size(), qsizetype(CustomerRecord::layout().capacity(
                                      CustomerRecord::layout().indexOf(field.mid(3)))));
}

// Ctrl+A selects the whole text in every field of both card windows.
void InputTest::selectAllEverywhere()
{
    for (QWidget *card : {static_cast<QWidget *>(m_windows->frmClienti), static_cast<QWidget *>(m_windows->frmRegistro)}) {
        card->show();
        QVERIFY(QTest::qWaitForWindowExposed(card));
        card->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(card));
        for (QLineEdit *edit : card->findChildren<QLineEdit *>()) {
            if (!edit->isVisible())
                continue;
            edit->setText(QStringLiteral("12"));
            edit->setFocus();
            edit->deselect();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QVERIFY2(edit->selectedText() == edit->text() && !edit->text().isEmpty(),
                     qPrintable(card->objectName() + QLatin1Char(' ') + edit->objectName()));
        }
        card->hide();
    }
    QVERIFY(m_ui->modalWindows.isEmpty());
}

// What the program puts into a filtered field (a stored card, the value
// handed to a check) is shown whole; the user can still delete from it.
void InputTest::programTextStaysWhole()
{
    TfrmClienti *card = m_windows->frmClienti;
    card->show();
    QVERIFY(QTest::qWaitForWindowExposed(card));
    auto *number = qobject_cast<QLineEdit *>(card->fieldEditor(CustomerRecord::Carta));
    QVERIFY(number);
    number->setText(QStringLiteral("4111 1111 1111 1111"));
    QCOMPARE(number->text(), QStringLiteral("4111 1111 1111 1111"));
    number->setFocus();
    number->end(false);
    QTest::keyClick(number, Qt::Key_Backspace);
    QCOMPARE(number->text(), QStringLiteral("4111 1111 1111 111"));
    pasteFromMenu(number, QStringLiteral("1a"));
    QCOMPARE(number->text(), QStringLiteral("4111 1111 1111 111"));
    pasteFromMenu(number, QStringLiteral(" 1"));
    QCOMPARE(number->text(), QStringLiteral("4111 1111 1111 1111"));

    // A check dialog caps typing, not what the card hands it.
    TfrmPartitaIva check(card);
    check.txtPartitaIva->setText(QStringLiteral("0123456789012345"));
    check.show();
    QVERIFY(QTest::qWaitForWindowExposed(&check));
    QCOMPARE(check.txtPartitaIva->text(), QStringLiteral("0123456789012345"));
    check.txtPartitaIva->setFocus();
    check.txtPartitaIva->end(false);
    QTest::keyClick(check.txtPartitaIva, Qt::Key_0);
    QCOMPARE(check.txtPartitaIva->text(), QStringLiteral("0123456789012345"));
    QTest::keyClick(check.txtPartitaIva, Qt::Key_Backspace);
    QCOMPARE(check.txtPartitaIva->text(), QStringLiteral("012345678901234"));
    check.txtPartitaIva->clear();
    QTest::keyClicks(check.txtPartitaIva, QStringLiteral("0123456789012"));
    QCOMPARE(check.txtPartitaIva->text(), QStringLiteral("01234567890"));
}

// Tabs and line breaks pasted into one-line fields become blanks: the
// card stores them so, and its list line stays one line with the town and
// the notes.
void InputTest::pastedLineBreaksBecomeBlanks()
{
    using namespace CustomerRecord;
    TfrmClienti *card = m_windows->frmClienti;
    card->show();
    QVERIFY(QTest::qWaitForWindowExposed(card));
    const QString pasted = QStringLiteral("Riga uno\tcon tab\nRiga due");
    const QString blanks = QStringLiteral("Riga uno con tab Riga due");

    auto *name = qobject_cast<QLineEdit *>(card->fieldEditor(Cliente));
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Rossi Mario"));
    pasteFromMenu(qobject_cast<QLineEdit *>(card->fieldEditor(ComuneRes)), pasted);
    drop(qobject_cast<QLineEdit *>(card->fieldEditor(Note)), pasted);
    QCOMPARE(card->fieldText(ComuneRes), blanks);
    QCOMPARE(card->fieldText(Note), blanks);
    // The program's own texts follow the same rule.
    card->setFieldText(Servizi, QStringLiteral("uno\r\ndue"));
    QCOMPARE(card->fieldText(Servizi), QStringLiteral("uno  due"));

    card->cmdSalvaClick();
    const QByteArray record = m_folder->read(FileName);
    QCOMPARE(record.size(), Size);
    const QStringList stored = layout().decode(record);
    QCOMPARE(stored.value(ComuneRes), blanks);
    QCOMPARE(stored.value(Note), blanks);
    for (const QString &value : stored) {
        for (QChar c : value)
            QVERIFY2(c.unicode() >= 32, qPrintable(value));
    }

    TfrmTrovaClienti search(card);
    search.show();
    search.btnCercaClick();
    const QStringList lines = search.lines();
    QCOMPARE(lines.size(), 1);
    QVERIFY(!lines.first().contains(QLatin1Char('\n')) && !lines.first().contains(QLatin1Char('\t')));
    QVERIFY(lines.first().contains(QStringLiteral("Citt\u00E0: Riga uno con tab Riga due")));
    QVERIFY(lines.first().endsWith(QStringLiteral("  Riga uno con tab Riga due")));
}

// A field shown from a record or a list starts at its first character,
// even when the card before left it scrolled to the end of a long text.
void InputTest::fieldsShowTheirStart()
{
    using namespace RegisterRecord;
    const QString longText = QStringLiteral("Pagamento con carta accettati solo in negozio, ").repeated(4);
    QStringList values;
    for (int i = 0; i < FieldCount; ++i)
        values.append(QString());
    values[Cliente] = QStringLiteral("Cliente con un nome molto lungo, ") + longText;
    values[Dettagli] = longText + QStringLiteral("fine");
    values[DaSaldare] = QStringLiteral("No");
    m_folder->write(FileName, layout().encode(values) + layout().encode(values));

    TfrmRegistro *card = m_windows->frmRegistro;
    card->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(card));
    QLineEdit *details = card->fieldEditor(Dettagli);
    details->setFocus();
    QTest::keyClicks(details, longText);
    const int left = details->contentsRect().left();
    QVERIFY(cursorX(details) > details->width() / 2);

    card->cmdPrimoClick();
    QCOMPARE(card->fieldText(Dettagli), values[Dettagli]);
    for (Field field : {Cliente, Dettagli}) {
        QLineEdit *edit = card->fieldEditor(field);
        QCOMPARE(edit->cursorPosition(), 0);
        QVERIFY2(cursorX(edit) < left + 12, qPrintable(edit->objectName()));
    }
    // Moving on to a card with the same texts, from a field scrolled to its end.
    details->end(false);
    QVERIFY(cursorX(details) > details->width() / 2);
    card->cmdAvantiClick();
    QCOMPARE(card->lblPosizione->text(), QStringLiteral("2"));
    QCOMPARE(details->cursorPosition(), 0);
    QVERIFY(cursorX(details) < left + 12);

    // A customer taken from the customer search into the register card.
    QStringList customer;
    for (int i = 0; i < CustomerRecord::FieldCount; ++i)
        customer.append(QString());
    customer[CustomerRecord::Cliente] = QStringLiteral("Societa' Cooperativa Agricola dei Produttori Riuniti");
    customer[CustomerRecord::CodFisc] = QStringLiteral("01234567890");
    m_folder->write(CustomerRecord::FileName, CustomerRecord::layout().encode(customer));
    QLineEdit *name = card->fieldEditor(Cliente);
    name->setFocus();
    name->end(false);
    QVERIFY(cursorX(name) > name->width() / 2);
    TfrmTrovaClienti search(card);
    search.lblMemory->setText(QStringLiteral("registro"));
    search.show();
    search.btnCercaClick();
    search.selectRow(0);
    search.lstRecordsDblClick();
    QCOMPARE(card->fieldText(Cliente), customer[CustomerRecord::Cliente].left(50));
    QCOMPARE(name->cursorPosition(), 0);
    QVERIFY(cursorX(name) < left + 12);
}

// With Qt's translations loaded the right-click menu of a field, like
// every dialog of Qt, speaks Italian.
void InputTest::contextMenuInItalian()
{
    QVERIFY(Translations::installItalian());
    TfrmClienti *card = m_windows->frmClienti;
    card->show();
    QVERIFY(QTest::qWaitForWindowExposed(card));
    QGuiApplication::clipboard()->setText(QStringLiteral("testo"));
    const QStringList texts = menuTexts(qobject_cast<QLineEdit *>(card->fieldEditor(CustomerRecord::Cliente)));
    QVERIFY2(texts.contains(QStringLiteral("Incolla")), qPrintable(texts.join(QLatin1Char('|'))));
    QVERIFY2(texts.contains(QStringLiteral("Copia")), qPrintable(texts.join(QLatin1Char('|'))));
    QVERIFY2(!texts.contains(QStringLiteral("Paste")), qPrintable(texts.join(QLatin1Char('|'))));
}

QTEST_MAIN(InputTest)
#include "tst_input.moc"
