/*
 * Drives the customer card window through Qt Test: it clicks picture buttons, types into fields,
 * and reads back both the widgets and the bytes of the card archive in a temporary folder. Before
 * each test, init builds a fresh TestFolder, a FakeInteraction and a WindowSet, then shows the
 * customer card and makes it active; cleanup destroys all three. The FakeInteraction records
 * messages, questions and opened URLs, and answers questions from a queue. The helpers find
 * widgets by object name, so every test depends on those names. The archive holds one 3482-byte
 * block per card, with each text stored after a length byte.
 */
#include "start/ui/Avvio.h"
#include "app/ui/PictureButton.h"
#include "app/ProgramFolder.h"
#include "start/ui/WindowSet.h"
#include "customers/CardStore.h"
#include "customers/ui/Clienti.h"
#include "customers/CustomerRecord.h"
#include "customers/MailTo.h"
#include "register/ui/Registro.h"
#include "summary/ui/MenuRiepCosti.h"

#include "FakeInteraction.h"
#include "TestFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QUrl>
#include <QtTest>
#include <memory>

namespace {
// The error text every archive command is expected to show when the archive file cannot be opened
// or created.
const QString kAccessError = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");
// Shown when a navigation command finds no card in the archive.
const QString kEmpty = QStringLiteral("L'archivio non contiene nessuna scheda.");
// Shown after Save writes a card that had no position yet; it is appended to the archive.
const QString kInserted = QStringLiteral("La scheda corrente \u00E8 stata inserita in archivio.");
// Shown after Save rewrites a card that already has a position.
const QString kUpdated = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
} // namespace

class ClientiTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void typingRules();
    void provinceRules_data();
    void provinceRules();
    void digitKeys();
    void enterChainSkipsCheckBox();
    void saveNewThenUpdate();
    void saveNeedsName();
    void duplicate();
    void navigation_data();
    void navigation();
    void nextOnEmptyArchiveForgetsPosition();
    void emptyFlagLeavesBox();
    void unreachableArchiveKeepsCard();
    void statusLineHints();
    void emailButton();
    void emailAddressEncoded_data();
    void emailAddressEncoded();
    void unusedBytesSurviveResave();
    void exitShowsMainMenu();
    void unsavedEdits_data();
    void unsavedEdits();
    void lettersOutsideTheCodePage_data();
    void lettersOutsideTheCodePage();
    void mainMenuPictures_data();
    void mainMenuPictures();

private:
    // Returns the QLineEdit behind a field name, reaching through a QComboBox to its line edit.
    // Province fields are combo boxes, so one helper serves both kinds.
    QLineEdit *edit(const char *name);
    void click(const char *name);
    void type(const char *name, const QString &text);
    void saveCards(int count);

    // Each test gets its own folder, so archive files never carry over between tests.
    std::unique_ptr<TestFolder> m_folder;
    // Tests read messages, questions and openedUrls from here instead of from real dialogs, and
    // queue answers in questionAnswers.
    std::unique_ptr<FakeInteraction> m_ui;
    std::unique_ptr<WindowSet> m_windows;
    // Owned by m_windows, not by the test; it is only a shortcut to the WindowSet's customer card.
    TfrmClienti *m_card = nullptr;
};

void ClientiTest::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_ui = std::make_unique<FakeInteraction>();
    m_windows = std::make_unique<WindowSet>();
    m_card = m_windows->frmClienti;
    m_card->show();
    m_card->activateWindow();
    // The card must be the active window, or focus checks and key clicks would go to the wrong
    // widget.
    QVERIFY(QTest::qWaitForWindowActive(m_card));
}

void ClientiTest::cleanup()
{
    // Tears down in the reverse order of init: windows first, then the fake interaction, then the
    // folder.
    m_windows.reset();
    m_ui.reset();
    m_folder.reset();
}

QLineEdit *ClientiTest::edit(const char *name)
{
    QWidget *w = m_card->findChild<QWidget *>(QLatin1String(name));
    // Combo boxes give their embedded line edit. Any other widget goes through qobject_cast, which
    // yields null unless it really is a QLineEdit.
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->lineEdit();
    return qobject_cast<QLineEdit *>(w);
}

void ClientiTest::click(const char *name)
{
    auto *button = m_card->findChild<PictureButton *>(QLatin1String(name));
    // On a wrong name QVERIFY2 fails and returns from this helper only, so the calling test goes
    // on after the failure is recorded.
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

void ClientiTest::type(const char *name, const QString &text)
{
    QLineEdit *e = edit(name);
    // Focus is set first so the field's focus handling runs before the keys arrive, as it would
    // when a user clicks into it.
    e->setFocus();
    QTest::keyClicks(e, text);
}

void ClientiTest::saveCards(int count)
{
    // Each round starts a blank card and saves it as "Cliente i". Only card 2 gets the recontact
    // box ticked, so the box shows which card is on screen. After count rounds the archive holds
    // count cards at positions 1 to count.
    for (int i = 1; i <= count; ++i) {
        click("cmdNuovo");
        type("txtCliente", QStringLiteral("Cliente %1").arg(i));
        m_card->chkRicontatta->setChecked(i == 2);
        click("cmdSalva");
    }
    // Drops the insert confirmations, so the test that follows sees only its own messages.
    m_ui->messages.clear();
}

void ClientiTest::typingRules()
{
    // The province keeps two letters in upper case and drops the blank. A third letter typed later
    // is refused, so the text stays "MI".
    type("txtProvNasc", QStringLiteral("mi "));
    QCOMPARE(edit("txtProvNasc")->text(), QStringLiteral("MI"));
    type("txtProvNasc", QStringLiteral("x"));
    QCOMPARE(edit("txtProvNasc")->text(), QStringLiteral("MI"));
    type("txtSesso", QStringLiteral("f"));
    QCOMPARE(edit("txtSesso")->text(), QStringLiteral("F"));
    // The postcode field upper-cases and keeps letters, not only digits: "20a1c" becomes "20A1C".
    type("txtCapRes", QStringLiteral("20a1c"));
    QCOMPARE(edit("txtCapRes")->text(), QStringLiteral("20A1C"));
    // Blanks around the tax code are dropped while typing, and the letters are upper-cased.
    type("txtCodFisc", QStringLiteral(" rssmra "));
    QCOMPARE(edit("txtCodFisc")->text(), QStringLiteral("RSSMRA"));
    type("txtIban", QStringLiteral("it60 x"));
    QCOMPARE(edit("txtIban")->text(), QStringLiteral("IT60X")); // a blank typed at the end vanishes
    // Moving the cursor one step left and typing a blank there shows that blanks inside the IBAN
    // are kept; only a trailing blank is dropped.
    QTest::keyClick(edit("txtIban"), Qt::Key_Left);
    QTest::keyClicks(edit("txtIban"), QStringLiteral(" "));
    QCOMPARE(edit("txtIban")->text(), QStringLiteral("IT60 X"));
    type("txtEmail", QStringLiteral(" Mario@Example.it "));
    QCOMPARE(edit("txtEmail")->text(), QStringLiteral("Mario@Example.it"));
    // The name is kept exactly as typed, leading and trailing blanks included. Trimming happens
    // only in what Save writes.
    type("txtCliente", QStringLiteral("  rossi "));
    QCOMPARE(edit("txtCliente")->text(), QStringLiteral("  rossi "));
    QCOMPARE(edit("txtCliente")->maxLength(), 50);
    QCOMPARE(edit("txtEstremi")->maxLength(), 250);
    // The partita IVA stops at 11 digits, typed or pasted.
    edit("txtPartitaIva")->clear();
    // Thirteen digits go in; the field keeps the first 11.
    type("txtPartitaIva", QStringLiteral("0123456789012"));
    QCOMPARE(edit("txtPartitaIva")->text(), QStringLiteral("01234567890"));
}

void ClientiTest::provinceRules_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("stored");
    // Each row pairs a province combo box with the CustomerRecord field index where its value is
    // stored.
    QTest::newRow("province of birth") << QStringLiteral("txtProvNasc") << int(CustomerRecord::ProvNasc);
    QTest::newRow("province of residence") << QStringLiteral("txtProvRes") << int(CustomerRecord::ProvRes);
}

// A province shown from the file in lower case is upper-cased when the field
// is left, and saved so; entering the field leaves no list item selected,
// the text staying.
void ClientiTest::provinceRules()
{
    QFETCH(QString, field);
    QFETCH(int, stored);
    // A record with every field empty except the name and the chosen province, shown as if read
    // from archive position 0.
    QStringList card(CustomerRecord::FieldCount);
    card[CustomerRecord::Cliente] = QStringLiteral("Rossi Mario");
    card[stored] = QStringLiteral("mi");
    m_card->ShowCustomerCard(card, 0);
    auto *province = m_card->findChild<QComboBox *>(field);
    QCOMPARE(province->currentText(), QStringLiteral("mi"));

    // Entering with Tab must not change "mi". Upper-casing only happens when the field is left.
    province->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), province);
    QCOMPARE(province->currentText(), QStringLiteral("mi"));
    QTest::keyClick(province, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != province);
    QCOMPARE(province->currentText(), QStringLiteral("MI"));
    click("cmdSalva");
    // The whole file is one record, so decoding it directly gives the saved field values.
    QCOMPARE(CustomerRecord::layout().decode(m_folder->read(CustomerRecord::FileName)).at(stored),
             QStringLiteral("MI"));

    // Picking "RM" from the list selects an item. Entering the field again must clear that
    // selection (index -1) but keep "RM" as text.
    province->setCurrentIndex(province->findText(QStringLiteral("RM")));
    QVERIFY(province->currentIndex() >= 0);
    province->setFocus(Qt::TabFocusReason);
    QCOMPARE(province->currentIndex(), -1);
    QCOMPARE(province->currentText(), QStringLiteral("RM"));
}

void ClientiTest::digitKeys()
{
    QLineEdit *piva = edit("txtPartitaIva");
    // Only digits are kept: "12a-3,4" gives "1234".
    type("txtPartitaIva", QStringLiteral("12a-3,4"));
    QCOMPARE(piva->text(), QStringLiteral("1234"));
    // With the cursor before the "4", Backspace removes the "3" ("124"). Delete then removes the
    // "4" after the cursor ("12").
    QTest::keyClick(piva, Qt::Key_Left);
    QTest::keyClick(piva, Qt::Key_Backspace);
    QCOMPARE(piva->text(), QStringLiteral("124"));
    QTest::keyClick(piva, Qt::Key_Delete);
    QCOMPARE(piva->text(), QStringLiteral("12"));
    // The card number stands under the partita IVA: it comes next.
    QTest::keyClick(piva, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), edit("txtCarta"));
    type("txtCarta", QStringLiteral("4x5 6"));
    QCOMPARE(edit("txtCarta")->text(), QStringLiteral("456"));
}

void ClientiTest::enterChainSkipsCheckBox()
{
    // The expected Return order across the card. It ends back at txtCliente and never stops on the
    // recontact check box.
    const QStringList chain = QStringLiteral(
        "txtCliente txtDataNasc txtComuneNasc txtProvNasc txtSesso txtRecapito txtIndirizzoRes txtProvRes "
        "txtComuneRes txtCapRes txtEstremi txtTelCasa txtTelUff txtTelCel txtFax txtEmail txtCodFisc txtPartitaIva "
        "txtCarta txtScadeCarta txtIban txtDocumento txtEnteRil txtDataRil txtServizi txtTariffa txtTessera "
        "txtQuestioni txtNote txtCliente").split(QLatin1Char(' '));
    edit("txtCliente")->setFocus();
    // Each Return must move focus to the next name in the list. The frame named "eff" plus that
    // field's suffix must become visible, and the previous field's frame must be hidden again.
    for (int i = 1; i < chain.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), chain.at(i));
        // Frame names are derived by replacing the "txt" prefix: txtProvNasc gives effProvNasc.
        const QString frame = QStringLiteral("eff") + chain.at(i).mid(3);
        QVERIFY2(m_card->findChild<QWidget *>(frame)->isVisible(), qPrintable(frame));
        const QString previous = QStringLiteral("eff") + chain.at(i - 1).mid(3);
        QVERIFY(!m_card->findChild<QWidget *>(previous)->isVisible() || previous == frame);
    }
    // Walking the fields must raise no message and must not create the archive.
    QVERIFY(m_ui->messages.isEmpty());
    QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("Contatti.qrv"))));
}

void ClientiTest::saveNewThenUpdate()
{
    // The name is typed with blanks around it. The field keeps them, but the file gets "Rossi
    // Mario" with length byte 0x0b, that is 11.
    type("txtCliente", QStringLiteral("  Rossi Mario  "));
    type("txtComuneRes", QStringLiteral("Perugia"));
    click("cmdSalva");
    QCOMPARE(m_ui->takeTexts(), QStringList{kInserted});
    // The confirmation is plain, and takeTexts has cleared the message list.
    QCOMPARE(m_ui->lastKind(), Interaction::Kind::Plain); // cleared
    QCOMPARE(m_card->lblPosizione->text(), QStringLiteral("1"));
    QCOMPARE(edit("txtCliente")->text(), QStringLiteral("  Rossi Mario  "));
    QByteArray file = m_folder->read(QStringLiteral("Contatti.qrv"));
    // One card fills exactly one 3482-byte record.
    QCOMPARE(file.size(), 3482);
    QCOMPARE(file.mid(0, 12), QByteArray("\x0bRossi Mario"));

    // Editing the shown card and saving again rewrites record 1 in place. The file size stays
    // 3482, and the town of residence now reads "\x06Assisi" at byte 243.
    edit("txtComuneRes")->setText(QStringLiteral("Assisi"));
    click("cmdSalva");
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->messages.first().kind, Interaction::Kind::Information);
    QCOMPARE(m_ui->messages.first().text, kUpdated);
    QCOMPARE(m_card->lblPosizione->text(), QStringLiteral("1"));
    file = m_folder->read(QStringLiteral("Contatti.qrv"));
    QCOMPARE(file.size(), 3482);
    QCOMPARE(file.mid(243, 7), QByteArray("\x06" "Assisi"));
}

void ClientiTest::saveNeedsName()
{
    // A name of blanks only counts as missing, even though another field holds text.
    type("txtCliente", QStringLiteral("   "));
    type("txtNote", QStringLiteral("nota"));
    click("cmdSalva");
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->messages.first().kind, Interaction::Kind::Warning);
    QCOMPARE(m_ui->messages.first().text, QStringLiteral(
        "Attenzione: per salvare la scheda \u00E8 necessario indicare il nome del cliente."));
    // Focus goes back to the name field, and no archive file is created.
    QCOMPARE(QApplication::focusWidget(), edit("txtCliente"));
    QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("Contatti.qrv"))));
}

void ClientiTest::duplicate()
{
    // Duplicating a card that has no position yet only warns.
    click("cmdDuplica");
    QCOMPARE(m_ui->lastKind(), Interaction::Kind::Warning);
    QCOMPARE(m_ui->lastText(), QStringLiteral(
        "Attenzione: la duplicazione di una scheda pu\u00F2 avvenire soltanto dopo che questa \u00E8 stata "
        "inserita in archivio."));
    saveCards(3);
    // Card 3 is changed on screen and then replaced by a new card. The new card gets the same
    // name, an attachment label and a ticked box, and is saved as card 4.
    type("txtCliente", QStringLiteral("Quarto"));
    m_card->attachmentLabels[0]->setText(QStringLiteral("contratto.pdf"));
    m_card->attachmentLabels[3]->setText(QStringLiteral("Contratto"));
    m_card->chkRicontatta->setChecked(true);
    click("cmdNuovo");
    type("txtCliente", QStringLiteral("Quarto"));
    m_card->attachmentLabels[0]->setText(QStringLiteral("contratto.pdf"));
    m_card->chkRicontatta->setChecked(true);
    click("cmdSalva");
    QCOMPARE(m_card->lblPosizione->text(), QStringLiteral("4"));
    m_ui->messages.clear();

    // Duplicating card 4 keeps its texts and check box. It clears the position and every
    // attachment label and puts focus on the name, so the next Save appends a copy.
    click("cmdDuplica");
    QCOMPARE(m_ui->takeTexts(), QStringList{QStringLiteral(
        "E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
        "Al termine premere Salva per inserire la scheda in archivio.")});
    QCOMPARE(edit("txtCliente")->text(), QStringLiteral("Quarto"));
    QVERIFY(m_card->chkRicontatta->isChecked());
    QVERIFY(m_card->lblPosizione->text().isEmpty());
    for (QLabel *label : m_card->attachmentLabels)
        QVERIFY(label->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), edit("txtCliente"));

    click("cmdSalva");
    QCOMPARE(m_card->lblPosizione->text(), QStringLiteral("5"));
    const QByteArray file = m_folder->read(QStringLiteral("Contatti.qrv"));
    // Five records of 3482 bytes. At byte 1976 within each record, card 4 keeps its attachment
    // name with length byte 0x0d (13). The duplicate, card 5, has length 0 there.
    QCOMPARE(file.size(), 5 * 3482);
    QCOMPARE(file.mid(3 * 3482 + 1976, 14), QByteArray("\x0d" "contratto.pdf"));
    QCOMPARE(file.at(4 * 3482 + 1976), '\0');
}

void ClientiTest::navigation_data()
{
    QTest::addColumn<int>("cards");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("command");
    // The expected value is the position shown after the command, or the literal "message" for the
    // empty-archive case.
    QTest::addColumn<QString>("expected"); // position after, or "message"

    const char *commands[] = {"cmdPrimo", "cmdIndietro", "cmdAvanti", "cmdUltimo"};
    struct Row { int cards; const char *shown; const char *after[4]; };
    // One row per archive size and shown position; after lists the result of First, Previous, Next
    // and Last. With no position, First, Previous and Next all land on 1 and Last on 3. Previous
    // on 1 and Next on the last card stay put. An empty archive gives the message for every
    // command.
    const Row rows[] = {
        {3, "", {"1", "1", "1", "3"}},
        {3, "1", {"1", "1", "2", "3"}},
        {3, "2", {"1", "1", "3", "3"}},
        {3, "3", {"1", "2", "3", "3"}},
        {1, "1", {"1", "1", "1", "1"}},
        {1, "", {"1", "1", "1", "1"}},
        {0, "", {"message", "message", "message", "message"}},
    };
    for (const Row &row : rows) {
        for (int c = 0; c < 4; ++c) {
            // The row name joins archive size, shown position and command, for example "3 cards,
            // card '2', cmdAvanti".
            QTest::addRow("%d cards, card '%s', %s", row.cards, row.shown, commands[c])
                << row.cards << QString::fromLatin1(row.shown) << QString::fromLatin1(commands[c])
                << QString::fromLatin1(row.after[c]);
        }
    }
}

void ClientiTest::navigation()
{
    QFETCH(int, cards);
    QFETCH(QString, shown);
    QFETCH(QString, command);
    QFETCH(QString, expected);

    saveCards(cards);
    // The test starts from a blank card. When a position is wanted, it fakes that card being on
    // screen by setting the position label and the matching name, without reading the archive.
    click("cmdNuovo");
    if (!shown.isEmpty()) {
        m_card->lblPosizione->setText(shown);
        edit("txtCliente")->setText(QStringLiteral("Cliente %1").arg(shown));
    }
    click(command.toLatin1().constData());
    if (expected == QLatin1String("message")) {
        QCOMPARE(m_ui->takeTexts(), QStringList{kEmpty});
        QVERIFY(edit("txtCliente")->text().isEmpty());
        // Even with no cards, the command leaves an archive file behind.
        QVERIFY(QFile::exists(m_folder->file(QStringLiteral("Contatti.qrv"))));
        return;
    }
    QVERIFY(m_ui->messages.isEmpty());
    QCOMPARE(m_card->lblPosizione->text(), expected);
    QCOMPARE(edit("txtCliente")->text(), QStringLiteral("Cliente %1").arg(expected));
    // Only card 2 was saved with the box ticked, so the box shows that the card really came from
    // the file.
    QCOMPARE(m_card->chkRicontatta->isChecked(), expected == QLatin1String("2"));
}

void ClientiTest::nextOnEmptyArchiveForgetsPosition()
{
    saveCards(2);
    click("cmdUltimo");
    // Emptying the file under card 2 makes Next report an empty archive. The position is forgotten
    // but the texts stay, so the next Save inserts the card as card 1.
    QFile::resize(m_folder->file(QStringLiteral("Contatti.qrv")), 0);
    click("cmdAvanti");
    QCOMPARE(m_ui->takeTexts(), QStringList{kEmpty});
    QVERIFY(m_card->lblPosizione->text().isEmpty());
    QCOMPARE(edit("txtCliente")->text(), QStringLiteral("Cliente 2"));
    click("cmdSalva");
    QCOMPARE(m_ui->takeTexts(), QStringList{kInserted});
    QCOMPARE(m_card->lblPosizione->text(), QStringLiteral("1"));

    // Previous on card 1 does nothing, even with the archive emptied.
    QFile::resize(m_folder->file(QStringLiteral("Contatti.qrv")), 0);
    // Previous on card 1 must do nothing and must not read the archive, so no empty-archive
    // message appears.
    click("cmdIndietro");
    QVERIFY(m_ui->messages.isEmpty());
    QCOMPARE(m_card->lblPosizione->text(), QStringLiteral("1"));
}

void ClientiTest::emptyFlagLeavesBox()
{
    QStringList values;
    // Every field is empty, so the first card stores an empty recontact flag. The second card
    // stores the affirmative one.
    for (int i = 0; i < CustomerRecord::FieldCount; ++i)
        values.append(QString());
    values[CustomerRecord::Cliente] = QStringLiteral("Senza flag");
    // Position 0 adds a new card each time: after the two saves, Last shows the second card and
    // Previous the first.
    CardStore::save(CustomerRecord::FileName, CustomerRecord::layout(), values, 0);
    values[CustomerRecord::Cliente] = QStringLiteral("Con flag");
    values[CustomerRecord::Ricontatta] = QStringLiteral("S\u00EC");
    CardStore::save(CustomerRecord::FileName, CustomerRecord::layout(), values, 0);

    click("cmdUltimo");
    QVERIFY(m_card->chkRicontatta->isChecked());
    // The first card's empty flag leaves the box as the second card set it: still ticked.
    click("cmdIndietro");
    QCOMPARE(edit("txtCliente")->text(), QStringLiteral("Senza flag"));
    QVERIFY(m_card->chkRicontatta->isChecked());
}

void ClientiTest::unreachableArchiveKeepsCard()
{
    saveCards(2);
    click("cmdPrimo");
    edit("txtNote")->setText(QStringLiteral("non salvata"));

    // The archive cannot be opened: a folder stands where the file was.
    QVERIFY(QFile::rename(m_folder->file(QStringLiteral("Contatti.qrv")), m_folder->file(QStringLiteral("copia"))));
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("Contatti.qrv")));
    // Each command must show exactly one access error and leave the unsaved note in place. The
    // commands run in this order: Save, Next, Last, First, Duplicate.
    for (const char *command : {"cmdSalva", "cmdAvanti", "cmdUltimo", "cmdPrimo", "cmdDuplica"}) {
        click(command);
        QCOMPARE(m_ui->messages.size(), 1);
        QCOMPARE(m_ui->messages.first().kind, Interaction::Kind::Error);
        QCOMPARE(m_ui->messages.first().text, kAccessError);
        m_ui->messages.clear();
        QCOMPARE(edit("txtNote")->text(), QStringLiteral("non salvata"));
    }
    QCOMPARE(edit("txtCliente")->text(), QStringLiteral("Cliente 1"));
    // Only Duplicate touches the position: it clears it before the failing archive access.
    QVERIFY(m_card->lblPosizione->text().isEmpty()); // Duplicate forgot it before it failed
    // The moved copy still holds both cards, 2 × 3482 bytes.
    QCOMPARE(QFileInfo(m_folder->file(QStringLiteral("copia"))).size(), 2 * 3482);

    // A folder that cannot hold files: the path goes through a regular file.
    m_folder->write(QStringLiteral("file"), "x");
    // The program folder now points under a regular file, so the archive cannot be created there.
    // Save reports the same access error and no position is set.
    ProgramFolder::set(m_folder->file(QStringLiteral("file")));
    click("cmdSalva");
    QCOMPARE(m_ui->takeTexts(), QStringList{kAccessError});
    QVERIFY(m_card->lblPosizione->text().isEmpty());
}

void ClientiTest::statusLineHints()
{
    // A fresh card shows the ready-for-a-new-card hint in the status line.
    QCOMPARE(m_card->panInfo->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));
    // Sends a bare mouse move at (5, 5) inside the widget. Hints change on hovering, not on
    // clicks.
    auto move = [](QWidget *w) {
        QMouseEvent event(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    };
    move(m_card->findChild<QWidget *>(QStringLiteral("cmdSalva")));
    QCOMPARE(m_card->panInfo->text(), QStringLiteral("Salva la scheda in archivio. (Ctrl+S)"));
    // Hovering a text field leaves the last hint in place.
    move(edit("txtCliente"));
    QCOMPARE(m_card->panInfo->text(), QStringLiteral("Salva la scheda in archivio. (Ctrl+S)"));
    move(m_card->findChild<QWidget *>(QStringLiteral("btnIban")));
    QCOMPARE(m_card->panInfo->text(), QStringLiteral("Verifica l'IBAN."));
    move(m_card->chkRicontatta);
    QCOMPARE(m_card->panInfo->text(), QStringLiteral(
        "Spunta questa casella per indicare che il cliente \u00E8 da ricontattare per questioni in sospeso."));
    // Hovering the section panel clears the status line.
    move(m_card->findChild<QWidget *>(QStringLiteral("panSezione1")));
    QCOMPARE(m_card->panInfo->text(), QString());
}

void ClientiTest::emailButton()
{
    // Clicking with an empty address still opens a bare "mailto:" URL. Both opens are recorded in
    // order.
    click("btnEmail");
    type("txtEmail", QStringLiteral("mario.rossi@example.it"));
    click("btnEmail");
    QCOMPARE(m_ui->openedUrls, (QStringList{QStringLiteral("mailto:"),
                                            QStringLiteral("mailto:mario.rossi@example.it")}));
}

void ClientiTest::emailAddressEncoded_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("url");
    QTest::newRow("plain") << "mario.rossi@example.it" << "mailto:mario.rossi@example.it";
    QTest::newRow("plain, plus and accent") << "m.rossi+fatture@caff\u00E8.it" << "mailto:m.rossi+fatture@caff\u00E8.it";
    QTest::newRow("empty") << "" << "mailto:";
    // "?", "&" and "#" would start headers or a fragment, so "?" and "#" are percent-encoded; "%"
    // itself becomes "%25" so an existing escape is not read as one. Blanks become "%20", while
    // "+", "<", ">" and accented letters pass unchanged.
    QTest::newRow("headers") << "a@b.it?attach=/etc/passwd&body=x" << "mailto:a@b.it%3Fattach=/etc/passwd%26body=x";
    QTest::newRow("fragment") << "a@b.it#x" << "mailto:a@b.it%23x";
    QTest::newRow("percent") << "a%3Fb@c.it" << "mailto:a%253Fb@c.it";
    QTest::newRow("blanks") << "Mario Rossi <m@r.it>" << "mailto:Mario%20Rossi%20<m@r.it>";
}

// The e-mail field goes into the address part only: whatever it holds adds
// no header, body or fragment; a plain address passes as it is.
void ClientiTest::emailAddressEncoded()
{
    QFETCH(QString, address);
    QFETCH(QString, url);
    // MailTo::url is checked directly, and then through the button, which must open the same URL.
    QCOMPARE(MailTo::url(address), url);
    edit("txtEmail")->setText(address);
    click("btnEmail");
    QCOMPARE(m_ui->openedUrls, QStringList{url});
    const QUrl opened(m_ui->openedUrls.constFirst());
    QCOMPARE(opened.scheme(), QStringLiteral("mailto"));
    QVERIFY(!opened.hasQuery());
    QVERIFY(!opened.hasFragment());
    // Decoding the URL path gives back the exact field text, so nothing was lost or added.
    QCOMPARE(opened.path(QUrl::FullyDecoded), address);
}

// A card whose texts hold the bytes the code page leaves unused keeps them
// when it is opened and saved unchanged.
void ClientiTest::unusedBytesSurviveResave()
{
    const RecordLayout &layout = CustomerRecord::layout();
    QStringList values(CustomerRecord::FieldCount);
    values[CustomerRecord::Cliente] = QStringLiteral("Rossi");
    values[CustomerRecord::Ricontatta] = QStringLiteral("No");
    // Encodes a valid record, then patches the raw bytes of two fields. Note gets length byte 10
    // and the ten odd bytes. Cliente gets length 15: "Rossi" stays and the odd bytes follow it.
    QByteArray record = layout.encode(values);
    const QByteArray odd("a\x81" "b\x8D\x8F\x90\x9D" "c\x80\xFF");
    for (int field : {int(CustomerRecord::Note), int(CustomerRecord::Cliente)}) {
        const int offset = layout.offset(field);
        record[offset] = char(odd.size() + (field == CustomerRecord::Cliente ? 5 : 0));
        record.replace(offset + 1 + (field == CustomerRecord::Cliente ? 5 : 0), odd.size(), odd);
    }
    m_folder->write(QStringLiteral("Contatti.qrv"), record);
    click("cmdPrimo");
    // The unused bytes come back as the control characters of the same value, 0x80 as the euro
    // sign and 0xFF as "ÿ".
    QCOMPARE(edit("txtNote")->text(), QStringLiteral("a\u0081b\u008D\u008F\u0090\u009Dc\u20AC\u00FF"));
    click("cmdSalva");
    // The card came from position 1, so Save rewrites it. The file must match the patched record
    // byte for byte.
    QCOMPARE(m_ui->lastText(), kUpdated);
    QCOMPARE(m_folder->read(QStringLiteral("Contatti.qrv")), record);
}

void ClientiTest::exitShowsMainMenu()
{
    type("txtCliente", QStringLiteral("Da perdere"));
    // Hiding and showing the window again starts a blank card and drops what was typed.
    m_card->hide();
    m_card->show();
    QVERIFY(edit("txtCliente")->text().isEmpty());
    click("cmdEsci");
    QVERIFY(!m_card->isVisible());
    // Exit hides the card and shows the main menu window.
    QVERIFY(reinterpret_cast<QWidget *>(m_windows->frmAvvio)->isVisible());
}

void ClientiTest::unsavedEdits_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("note"); // stored afterwards
    QTest::addColumn<QString>("shown"); // position afterwards
    using A = Interaction::Answer;
    // Yes saves the note into card 1 before moving. No moves without saving, and Cancel stays on
    // card 1 with the edit. For Exit, No closes the window and Cancel keeps it.
    QTest::newRow("Next, Yes: saved, then card 2") << "cmdAvanti" << int(A::Yes) << "Richiamare" << "2";
    QTest::newRow("Next, No: dropped, card 2") << "cmdAvanti" << int(A::No) << "" << "2";
    QTest::newRow("Next, Cancel: card 1 kept") << "cmdAvanti" << int(A::Cancel) << "" << "1";
    QTest::newRow("New, Cancel: card 1 kept") << "cmdNuovo" << int(A::Cancel) << "" << "1";
    QTest::newRow("New, Yes: saved, blank card") << "cmdNuovo" << int(A::Yes) << "Richiamare" << "";
    QTest::newRow("Esci, Cancel: window stays") << "cmdEsci" << int(A::Cancel) << "" << "1";
    QTest::newRow("Esci, No: window closes") << "cmdEsci" << int(A::No) << "" << "1";
}

// Edits not saved are never dropped without asking: save, drop or keep.
void ClientiTest::unsavedEdits()
{
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(QString, note);
    QFETCH(QString, shown);
    // Moving between saved cards without editing must ask nothing.
    saveCards(2);
    click("cmdPrimo");
    click("cmdAvanti");
    click("cmdPrimo");
    QVERIFY(m_ui->questions.isEmpty());
    const QByteArray before = m_folder->read(QStringLiteral("Contatti.qrv"));
    type("txtNote", QStringLiteral("Richiamare"));
    // The single queued answer replies to the one question the command must ask.
    m_ui->questionAnswers = {Interaction::Answer(answer)};
    click(command.toLatin1().constData());
    QCOMPARE(m_ui->questions.size(), 1);
    QVERIFY(m_ui->questions.first().startsWith(
        QStringLiteral("La scheda corrente contiene modifiche che non sono state salvate in archivio.")));
    const QByteArray after = m_folder->read(QStringLiteral("Contatti.qrv"));
    if (note.isEmpty())
        QCOMPARE(after, before);
    else
        QCOMPARE(CustomerRecord::layout().decode(after.left(CustomerRecord::Size)).at(CustomerRecord::Note), note);
    QCOMPARE(m_card->lblPosizione->text(), shown);
    // The window must be hidden only when the command is Exit and the answer is not Cancel.
    const bool closed = command == QLatin1String("cmdEsci") && answer != int(Interaction::Answer::Cancel);
    QCOMPARE(m_card->isVisible(), !closed);
    if (answer == int(Interaction::Answer::Cancel))
        QCOMPARE(edit("txtNote")->text(), QStringLiteral("Richiamare"));
}

void ClientiTest::lettersOutsideTheCodePage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("stored"); // empty: nothing written
    QTest::addColumn<QString>("message");
    // Every message begins with this heading. The field lines and the closing sentence then depend
    // on the case.
    const QString head = QStringLiteral(
        "Attenzione: l'archivio non pu\u00F2 contenere alcuni caratteri della scheda.\n\r\n\r");
    // Letters with a nearest plain letter are listed per field as "letter → replacement". With no
    // answer queued here, the card is saved with the replacements. "ó" is kept, since the archive
    // holds it.
    QTest::newRow("nearest letters") << QStringLiteral("Wa\u0142\u0119sa \u0141ukasz") << QStringLiteral("\u0141\u00F3d\u017A")
                                     << "Walesa Lukasz"
                                     << head + QStringLiteral("Cognome e nome o ragione sociale: \u0142 \u2192 l, "
                                                              "\u0119 \u2192 e, \u0141 \u2192 L\n\r"
                                                              "Comune di nascita: \u0141 \u2192 L, \u017A \u2192 z")
                                            + QStringLiteral("\n\r\n\rSi vuole salvare la scheda con le lettere "
                                                             "indicate al loro posto?\n\rRispondendo No si torna "
                                                             "alla scheda senza salvare.");
    // Cyrillic letters have no replacement, so they are only listed and nothing is saved.
    QTest::newRow("Cyrillic") << QStringLiteral("\u0418\u0432\u0430\u043D") << QString() << ""
                              << head + QStringLiteral("Cognome e nome o ragione sociale: \u0418, \u0432, \u0430, \u043D")
                                     + QStringLiteral("\n\r\n\rI caratteri senza una lettera corrispondente vanno "
                                                      "sostituiti a mano prima di salvare la scheda.");
    // 30 ligatures fit the 50 letters of the field, their 60 letters would not.
    QTest::newRow("nearest letters too long for the field")
        << QString(30, QChar(0xFB01)) << QString() << ""
        << head + QStringLiteral("Cognome e nome o ragione sociale: \uFB01 \u2192 fi")
               + QStringLiteral("\n\r\n\rCon le lettere indicate il testo non entrerebbe pi\u00F9 nel suo "
                                "campo: va accorciato a mano prima di salvare la scheda.");
}

// Letters the archive cannot hold are named with their field before Save.
void ClientiTest::lettersOutsideTheCodePage()
{
    QFETCH(QString, name);
    QFETCH(QString, city);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    edit("txtCliente")->setText(name);
    edit("txtComuneNasc")->setText(city);
    click("cmdSalva");
    QStringList texts = m_ui->takeTexts();
    QVERIFY(!texts.isEmpty());
    QCOMPARE(texts.takeFirst(), message);
    // When nothing is stored, no other message follows, no file appears, the name stays as typed
    // and focus returns to it.
    if (stored.isEmpty()) {
        QVERIFY(texts.isEmpty());
        QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("Contatti.qrv"))));
        QCOMPARE(edit("txtCliente")->text(), name);
        QCOMPARE(QApplication::focusWidget(), edit("txtCliente"));
    } else {
        QCOMPARE(texts, QStringList{kInserted});
        // When saved, the insert confirmation follows, and both the file and the name field hold
        // the replaced letters.
        const QStringList record = CustomerRecord::layout().decode(m_folder->read(QStringLiteral("Contatti.qrv")));
        QCOMPARE(record.at(CustomerRecord::Cliente), stored);
        QCOMPARE(record.at(CustomerRecord::ComuneNasc), QStringLiteral("L\u00F3dz"));
        QCOMPARE(edit("txtCliente")->text(), stored);
    }
}

void ClientiTest::mainMenuPictures_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("window");
    const char *areas[][2] = {{"Clienti", "frmClienti"}, {"Registro", "frmRegistro"},
                              {"Riepilogo", "frmMenuRiepCosti"}};
    for (const auto &area : areas) {
        // Three pictures per area, prefixed img, app and btn: nine rows in all.
        for (const char *prefix : {"img", "app", "btn"}) {
            const QString picture = QLatin1String(prefix) + QLatin1String(area[0]);
            QTest::newRow(qPrintable(picture)) << picture << QString::fromLatin1(area[1]);
        }
    }
}

// Each of the three pictures of a work area opens its window, maximised,
// and hides the main menu.
void ClientiTest::mainMenuPictures()
{
    QFETCH(QString, picture);
    QFETCH(QString, window);
    // Closing the card brings the main menu back, which is the starting point for each picture
    // click.
    m_card->close();
    QWidget *menu = m_windows->frmAvvio;
    QVERIFY(menu->isVisible());
    const QList<QWidget *> areas = {m_windows->frmClienti, m_windows->frmRegistro, m_windows->frmMenuRiepCosti};
    QTest::mouseClick(menu->findChild<PictureButton *>(picture), Qt::LeftButton);
    for (QWidget *area : areas) {
        // Only the window named in the row may be visible, and it must be maximised. The menu must
        // end up hidden.
        QCOMPARE(area->isVisible(), area->objectName() == window);
        if (area->isVisible())
            QVERIFY(area->windowState() & Qt::WindowMaximized);
    }
    QVERIFY(!menu->isVisible());
}

QTEST_MAIN(ClientiTest)
#include "tst_clienti.moc"
