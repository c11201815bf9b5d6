// The four check dialogs driven as a person would: typing, Enter, the
// buttons, and the customer card that opens them.
#include "app/ui/PictureButton.h"
#include "start/ui/WindowSet.h"
#include "checks/ui/Carta.h"
#include "checks/ui/CodFisc.h"
#include "checks/ui/Iban.h"
#include "checks/ui/PartitaIVA.h"
#include "customers/ui/Clienti.h"
#include "customers/CustomerRecord.h"

#include "FakeInteraction.h"
#include "TestFolder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using Kind = Interaction::Kind;

// Registering Kind as a metatype lets check_data() use it as a data column and lets check() QFETCH
// it.
Q_DECLARE_METATYPE(Interaction::Kind)

namespace {

// The expected messages are the full texts. Every test compares whole strings, so any change to
// the program's wording must be repeated here.
const QString kCodFiscLength = QStringLiteral(
    "Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici.");
const QString kCodFiscValid = QStringLiteral("Il codice fiscale digitato \u00E8 VALIDO.");
const QString kCodFiscWrong = QStringLiteral("Attenzione: il codice fiscale digitato \u00E8 ERRATO.");

const QString kIvaLength = QStringLiteral(
    "Attenzione: la partita IVA deve essere composta da 11 caratteri numerici.");
const QString kIvaWrong = QStringLiteral(
    "Attenzione: il numero di partita IVA digitato risulta ERRATO!\r\n\r\n"
    "Non \u00E8 quindi possibile fornire informazioni relative all'Ufficio IVA che lo ha rilasciato.");
// The valid-number message ends with the name of the office the number was issued by, followed by
// a period.
QString ivaValid(const QString &office)
{
    return QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.\r\n\r\n"
                          "E' stato rilasciato dall'Ufficio IVA del Comune di ")
        + office + QLatin1Char('.');
}
// The text used when the check digit is right but the three office digits, passed as `code`, are
// not assigned.
QString ivaUnknownOffice(const QString &code)
{
    return QStringLiteral("Attenzione: la cifra di controllo del numero di partita IVA digitato \u00E8 esatta, "
                          "ma il codice ufficio ")
        + code
        + QStringLiteral(" (ottava, nona e decima cifra) non \u00E8 assegnato a nessun Ufficio IVA.\r\n\r\n"
                         "Verificare il numero con il cliente.");
}
// A valid number whose office code is one of the codes for special cases, not a provincial office.
QString ivaSpecialOffice(const QString &code)
{
    return QStringLiteral("Il numero di partita IVA digitato risulta VALIDO.\r\n\r\nIl codice ufficio ") + code
        + QStringLiteral(" (ottava, nona e decima cifra) non indica un Ufficio IVA provinciale: \u00E8 un codice "
                         "usato per casi particolari.");
}

const QString kCartaEmpty = QStringLiteral(
    "Attenzione: immettere il numero di carta di credito prima di premere il pulsante di controllo.");
const QString kCartaWrong = QStringLiteral(
    "Attenzione: il numero digitato risulta ERRATO!\r\n\r\n"
    "Non \u00E8 quindi possibile fornire informazioni relative al tipo di carta di credito.");
// The number appears exactly as typed, blanks included, followed by the recognised issuer.
QString cartaValid(const QString &number, const QString &issuer)
{
    return QStringLiteral("Il numero di carta di credito ") + number
        + QStringLiteral(" risulta valido.\r\n\r\nLa carta di credito \u00E8 del tipo ") + issuer
        + QLatin1Char('.');
}
// A valid number whose issuer cannot be recognised.
QString cartaUnknownIssuer(const QString &number)
{
    return QStringLiteral("Il numero di carta di credito ") + number
        + QStringLiteral(" risulta valido.\r\n\r\nNon \u00E8 per\u00F2 possibile riconoscere il tipo "
                         "di carta di credito.");
}

const QString kIbanLength = QStringLiteral("Attenzione: l'IBAN deve essere composto da 27 caratteri alfanumerici.");
const QString kIbanValid = QStringLiteral("L'IBAN digitato \u00E8 VALIDO.");
const QString kIbanWrong = QStringLiteral("Attenzione: l'IBAN digitato \u00E8 ERRATO!");
// Builds the length warning for one country. For example "DE" and 22 give "...iniziano con DE
// devono essere composti da 22 caratteri alfanumerici."
QString ibanCountryLength(const char *country, int length)
{
    return QStringLiteral("Attenzione: gli IBAN che iniziano con %1 devono essere composti da %2 caratteri "
                          "alfanumerici.").arg(QLatin1String(country)).arg(length);
}

// Builds a dialog from its object name. Any name other than the first three gives TfrmIban, so a
// misspelt name silently tests the IBAN dialog.
std::unique_ptr<CheckDialog> makeDialog(const QString &which)
{
    if (which == QLatin1String("frmCodFisc"))
        return std::make_unique<TfrmCodFisc>();
    if (which == QLatin1String("frmPartitaIva"))
        return std::make_unique<TfrmPartitaIva>();
    if (which == QLatin1String("frmCarta"))
        return std::make_unique<TfrmCarta>();
    return std::make_unique<TfrmIban>();
}

// Maps a dialog's object name to the object name of its line edit, with the same IBAN fallback as
// makeDialog.
const char *fieldName(const QString &which)
{
    if (which == QLatin1String("frmCodFisc"))
        return "txtCodFisc";
    if (which == QLatin1String("frmPartitaIva"))
        return "txtPartitaIva";
    if (which == QLatin1String("frmCarta"))
        return "txtNumero";
    return "txtIban";
}

QLineEdit *fieldOf(QDialog *dialog)
{
    // The lookup goes through the dialog's own objectName, so it also works for dialogs the
    // customer card creates. It returns null when no child has that name.
    return dialog->findChild<QLineEdit *>(QLatin1String(fieldName(dialog->objectName())));
}

} // namespace

// Drives the four check dialogs with real key and mouse events, plus the customer card that opens
// them. Messages are read through FakeInteraction.
class CheckDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void shape_data();
    void shape();
    void enterRunsTheCheck_data();
    void enterRunsTheCheck();
    void chiudiCloses();
    void typedLimit_data();
    void typedLimit();
    void trimmedUpperWhileTyping_data();
    void trimmedUpperWhileTyping();
    void accentedLetterKeepsItsCase();
    void digitKeysOnly_data();
    void digitKeysOnly();
    void check_data();
    void check();

    void cardOpensDialog_data();
    void cardOpensDialog();
    void longDigitTaxCodeReachesPartitaIvaWhole();

private:
    // Focus, Enter and typing only reach the field once the window is really active, so every
    // caller QVERIFYs the result.
    bool open(QDialog *dialog);

    // A fresh FakeInteraction for each test, so the message lists start empty every time.
    std::unique_ptr<FakeInteraction> m_ui;
};

void CheckDialogsTest::init()
{
    m_ui = std::make_unique<FakeInteraction>();
}

void CheckDialogsTest::cleanup()
{
    m_ui.reset();
}

bool CheckDialogsTest::open(QDialog *dialog)
{
    dialog->show();
    dialog->activateWindow();
    return QTest::qWaitForWindowActive(dialog);
}

void CheckDialogsTest::shape_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("instruction");
    QTest::addColumn<int>("limit");
    // The limit is the number of characters the field accepts: 16, 11, 30 and 34.
    QTest::newRow("codice fiscale") << "frmCodFisc" << " Controllo codice fiscale"
                                    << "Immettere il codice fiscale e premere il pulsante di controllo." << 16;
    QTest::newRow("partita IVA") << "frmPartitaIva" << " Controllo partita IVA"
                                 << "Immettere il numero di partita IVA e premere il pulsante di controllo." << 11;
    QTest::newRow("carta") << "frmCarta" << " Controllo carta di credito"
                           << "Immettere il numero di carta di credito e premere il pulsante di controllo." << 30;
    QTest::newRow("IBAN") << "frmIban" << " Controllo IBAN"
                          << "Immettere l'IBAN e premere il pulsante di controllo." << 34;
}

void CheckDialogsTest::shape()
{
    QFETCH(QString, which);
    QFETCH(QString, caption);
    QFETCH(QString, instruction);
    QFETCH(int, limit);
    auto dialog = makeDialog(which);
    QCOMPARE(dialog->objectName(), which);
    QCOMPARE(dialog->windowTitle(), caption);
    QCOMPARE(dialog->findChild<QLabel *>("lblTitolo")->text(), instruction);
    QCOMPARE(dialog->typedLimit(), limit);
    QCOMPARE(dialog->findChild<QPushButton *>("btnControlla")->text(), QStringLiteral("Controlla"));
    QCOMPARE(dialog->findChild<QPushButton *>("btnChiudi")->text(), QStringLiteral("Chiudi"));

    // Only a title bar is allowed, with no close, minimise, maximise, system menu or help button,
    // so the user leaves only through Chiudi or a check.
    const Qt::WindowFlags flags = dialog->windowFlags();
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint
                       | Qt::WindowSystemMenuHint | Qt::WindowContextHelpButtonHint)));

    QVERIFY(open(dialog.get()));
    QLineEdit *field = fieldOf(dialog.get());
    QVERIFY(field);
    // The field has the focus as soon as the dialog opens, so the user can type at once.
    QVERIFY(field->hasFocus());
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    // Tab order: field, Controlla, Chiudi.
    QCOMPARE(field->nextInFocusChain(), dialog->btnControlla);
    QWidget *afterControlla = dialog->btnControlla->nextInFocusChain();
    QCOMPARE(afterControlla, dialog->btnChiudi);
    // The two buttons stand apart, side by side on one line.
    const QRect controlla = dialog->btnControlla->geometry();
    const QRect chiudi = dialog->btnChiudi->geometry();
    QCOMPARE(controlla.top(), chiudi.top());
    // QRect::right() is left + width - 1, hence the extra 1 when the gap is measured. For example,
    // a right of 99 and a left of 106 give a gap of 6, just enough.
    QVERIFY2(chiudi.left() - controlla.right() - 1 >= 6,
             qPrintable(QString::number(chiudi.left() - controlla.right() - 1)));
}

void CheckDialogsTest::enterRunsTheCheck_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // Each value is valid, so one Enter must give the valid-result message and close the dialog.
    QTest::newRow("codice fiscale") << "frmCodFisc" << "RSSMRA80A01H501U" << kCodFiscValid;
    QTest::newRow("partita IVA") << "frmPartitaIva" << "12345670587" << ivaValid("Roma 1");
    QTest::newRow("carta") << "frmCarta" << "42" << cartaValid("42", "Visa");
    QTest::newRow("IBAN") << "frmIban" << "IT60X0542811101000000123456" << kIbanValid;
}

void CheckDialogsTest::enterRunsTheCheck()
{
    QFETCH(QString, which);
    QFETCH(QString, value);
    QFETCH(QString, message);
    auto dialog = makeDialog(which);
    QLineEdit *field = fieldOf(dialog.get());
    // The value is set before the dialog opens, so the Enter acts on text already in the field.
    field->setText(value);
    QVERIFY(open(dialog.get()));

    // The first Enter runs the check.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(m_ui->takeTexts(), QStringList{message});
    // A valid result closes the dialog.
    QVERIFY(!dialog->isVisible());
}

void CheckDialogsTest::chiudiCloses()
{
    for (const char *which : {"frmCodFisc", "frmPartitaIva", "frmCarta", "frmIban"}) {
        auto dialog = makeDialog(QLatin1String(which));
        // "1" would fail every check, yet Chiudi must close without any message, so Chiudi never
        // runs the check.
        fieldOf(dialog.get())->setText(QStringLiteral("1"));
        QVERIFY(open(dialog.get()));
        QTest::mouseClick(dialog->btnChiudi, Qt::LeftButton);
        QVERIFY2(!dialog->isVisible(), which);
        QVERIFY(m_ui->messages.isEmpty());
    }
}

void CheckDialogsTest::typedLimit_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // One character past the limit is dropped. The "34 at most" row types 35 characters and keeps
    // the first 34, while the plain IBAN row is within the limit and kept whole.
    QTest::newRow("codice fiscale") << "frmCodFisc" << "RSSMRA80A01H501UX" << "RSSMRA80A01H501U";
    QTest::newRow("partita IVA") << "frmPartitaIva" << "123456705879" << "12345670587";
    QTest::newRow("carta") << "frmCarta" << QString(31, QLatin1Char('4')) << QString(30, QLatin1Char('4'));
    QTest::newRow("IBAN") << "frmIban" << "MT84MALT011000012345MTLCAST001SX" << "MT84MALT011000012345MTLCAST001SX";
    QTest::newRow("IBAN, 34 at most") << "frmIban" << "LC55HEMM000100010012001200023015XYZ"
                                      << "LC55HEMM000100010012001200023015XY";
}

void CheckDialogsTest::typedLimit()
{
    QFETCH(QString, which);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    auto dialog = makeDialog(which);
    QVERIFY(open(dialog.get()));
    QLineEdit *field = fieldOf(dialog.get());
    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), kept);
}

void CheckDialogsTest::trimmedUpperWhileTyping_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Blanks around the value disappear and lower-case letters become capitals as they are typed.
    QTest::newRow("codice fiscale") << "frmCodFisc" << "  rssmra80a01h501u " << "RSSMRA80A01H501U";
    QTest::newRow("IBAN") << "frmIban" << " it60x0542811101000000123456 " << "IT60X0542811101000000123456";
}

void CheckDialogsTest::trimmedUpperWhileTyping()
{
    QFETCH(QString, which);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    auto dialog = makeDialog(which);
    QLineEdit *field = fieldOf(dialog.get());
    // What the opener puts in is left alone until the user types.
    field->setText(QStringLiteral(" abc "));
    QVERIFY(open(dialog.get()));
    QCOMPARE(field->text(), QStringLiteral(" abc "));
    // The opener's text is cleared so that only what the user types is shaped.
    field->clear();
    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), shown);
}

// Only the ASCII letters change case.
void CheckDialogsTest::accentedLetterKeepsItsCase()
{
    TfrmCodFisc dialog;
    QVERIFY(open(&dialog));
    QTest::keyClicks(dialog.txtCodFisc, QStringLiteral("ab"));
    // The accented letter is sent with an explicit key and text. After "ab" became "AB", it must
    // stay lower case.
    QTest::sendKeyEvent(QTest::Click, dialog.txtCodFisc, Qt::Key_Agrave, QStringLiteral("\u00E0"), Qt::NoModifier);
    QCOMPARE(dialog.txtCodFisc->text(), QStringLiteral("AB\u00E0"));
}

void CheckDialogsTest::digitKeysOnly_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("partita IVA") << "frmPartitaIva";
    QTest::newRow("carta") << "frmCarta";
}

void CheckDialogsTest::digitKeysOnly()
{
    QFETCH(QString, which);
    auto dialog = makeDialog(which);
    QVERIFY(open(dialog.get()));
    QLineEdit *field = fieldOf(dialog.get());
    // Letters, blanks and punctuation typed between the digits are all dropped, leaving "12345".
    QTest::keyClicks(field, QStringLiteral("1a2 -3/B4,5"));
    QCOMPARE(field->text(), QStringLiteral("12345"));
    // Left puts the cursor before "5", and Backspace removes "4", giving "1235". Right returns to
    // the end, and "9" gives "12359", so editing keys still work in a digit-only field.
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Right);
    QTest::keyClicks(field, QStringLiteral("9"));
    QCOMPARE(field->text(), QStringLiteral("12359"));
    // Delete at the start must leave "12359" as it was, even though Backspace did remove a digit
    // above.
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_Delete);
    QCOMPARE(field->text(), QStringLiteral("12359"));
}

void CheckDialogsTest::check_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("value");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("staysOpen");

    // staysOpen is true only for length, empty and unknown-country results, which leave the dialog
    // open with the focus back in the field. Every other result, right or wrong, closes it.
    QTest::newRow("cf valid") << "frmCodFisc" << "RSSMRA80A01H501U" << Kind::Information << kCodFiscValid << false;
    // A lower-case code set from outside is accepted as valid, while the field keeps showing it as
    // set.
    QTest::newRow("cf placed in lower case") << "frmCodFisc" << "rssmra80a01h501u" << Kind::Information
                                             << kCodFiscValid << false;
    QTest::newRow("cf omocodia") << "frmCodFisc" << "RSSMRA80A01H5LMX" << Kind::Information << kCodFiscValid
                                 << false;
    QTest::newRow("cf last letter changed") << "frmCodFisc" << "RSSMRA80A01H501V" << Kind::Warning
                                            << kCodFiscWrong << false;
    // A hyphen, a blank or an accented letter inside a code of the right length gives the "wrong"
    // message, not the length one.
    QTest::newRow("cf hyphen") << "frmCodFisc" << "RSSMRA80A01H50-U" << Kind::Warning << kCodFiscWrong << false;
    QTest::newRow("cf blank inside") << "frmCodFisc" << "RSSMRA80A01H50 U" << Kind::Warning << kCodFiscWrong
                                     << false;
    QTest::newRow("cf accented letter") << "frmCodFisc" << "RSSMRA80A01H50\u00C8U" << Kind::Warning
                                        << kCodFiscWrong << false;
    QTest::newRow("cf 15 characters") << "frmCodFisc" << "RSSMRA80A01H501" << Kind::Warning << kCodFiscLength
                                      << true;
    QTest::newRow("cf empty") << "frmCodFisc" << "" << Kind::Warning << kCodFiscLength << true;

    // The office digits are the eighth to tenth. In 12345670587 they are 058, and each row names
    // the office the program must report for its code.
    QTest::newRow("iva Roma 1") << "frmPartitaIva" << "12345670587" << Kind::Information << ivaValid("Roma 1")
                                << false;
    QTest::newRow("iva 120") << "frmPartitaIva" << "12345671205" << Kind::Information << ivaValid("Bologna 2")
                             << false;
    QTest::newRow("iva 096") << "frmPartitaIva" << "12345670967" << Kind::Information
                             << ivaValid("Monza (Milano 2)") << false;
    QTest::newRow("iva unknown office") << "frmPartitaIva" << "12345671031" << Kind::Warning
                                        << ivaUnknownOffice("103") << false;
    // All zeros passes the check digit but has the unassigned office code 000.
    QTest::newRow("iva office 000") << "frmPartitaIva" << "00000000000" << Kind::Warning
                                    << ivaUnknownOffice("000") << false;
    QTest::newRow("iva office 888") << "frmPartitaIva" << "12345678887" << Kind::Information
                                    << ivaSpecialOffice("888") << false;
    QTest::newRow("iva office 999") << "frmPartitaIva" << "12345679992" << Kind::Information
                                    << ivaSpecialOffice("999") << false;
    QTest::newRow("iva wrong check digit") << "frmPartitaIva" << "12345670588" << Kind::Warning << kIvaWrong
                                           << false;
    // A letter among the digits can arrive from the customer card. It gives the "wrong" message,
    // not the length one.
    QTest::newRow("iva letters from the card") << "frmPartitaIva" << "1234567A587" << Kind::Warning << kIvaWrong
                                               << false;
    QTest::newRow("iva 10 digits") << "frmPartitaIva" << "1234567058" << Kind::Warning << kIvaLength << true;

    // An empty number gets its own warning and leaves the dialog open. Every other card result
    // closes it.
    QTest::newRow("card empty") << "frmCarta" << "" << Kind::Warning << kCartaEmpty << true;
    // The number is echoed exactly as typed, blanks included.
    QTest::newRow("card Visa as the card writes it")
        << "frmCarta" << "4111 1111 1111 1111" << Kind::Information << cartaValid("4111 1111 1111 1111", "Visa")
        << false;
    QTest::newRow("card one digit changed") << "frmCarta" << "4111 1111 1111 1121" << Kind::Warning << kCartaWrong
                                            << false;
    QTest::newRow("card American Express") << "frmCarta" << "370000000000002" << Kind::Information
                                           << cartaValid("370000000000002", "American Express") << false;
    QTest::newRow("card Diner's") << "frmCarta" << "36000000000008" << Kind::Information
                                  << cartaValid("36000000000008", "Diner's Club / Carte Blanche") << false;
    QTest::newRow("card JCB") << "frmCarta" << "3500000000000009" << Kind::Information
                              << cartaValid("3500000000000009", "JCB") << false;
    QTest::newRow("card MasterCard") << "frmCarta" << "5500000000000004" << Kind::Information
                                     << cartaValid("5500000000000004", "MasterCard") << false;
    QTest::newRow("card Discover") << "frmCarta" << "6011000000000004" << Kind::Information
                                   << cartaValid("6011000000000004", "Discover") << false;
    QTest::newRow("card starting with 2") << "frmCarta" << "2000000000000006" << Kind::Warning << kCartaWrong
                                          << false;
    QTest::newRow("card starting with 7") << "frmCarta" << "7000000000000005" << Kind::Warning << kCartaWrong
                                          << false;
    QTest::newRow("card 32 no issuer") << "frmCarta" << "3200000000000002" << Kind::Information
                                       << cartaUnknownIssuer("3200000000000002") << false;
    // With a blank in second place the number is still valid, but no issuer is recognised.
    QTest::newRow("card blank in second place") << "frmCarta" << "3 40000000000009" << Kind::Information
                                                << cartaUnknownIssuer("3 40000000000009") << false;
    // The same valid digits written with " - " separators are judged wrong.
    QTest::newRow("card digits beyond the 20th character")
        << "frmCarta" << "4111 - 1111 - 1111 - 1111" << Kind::Warning << kCartaWrong << false;

    QTest::newRow("iban valid") << "frmIban" << "IT60X0542811101000000123456" << Kind::Information << kIbanValid
                                << false;
    QTest::newRow("iban placed in lower case") << "frmIban" << "it60x0542811101000000123456" << Kind::Information
                                               << kIbanValid << false;
    QTest::newRow("iban digits swapped") << "frmIban" << "IT60X5042811101000000123456" << Kind::Warning
                                         << kIbanWrong << false;
    // A blank inside an Italian IBAN of 27 characters is wrong, while the German row "as printed"
    // with blanks is valid.
    QTest::newRow("iban blank inside") << "frmIban" << "IT60 X054281110100000012345" << Kind::Warning
                                       << kIbanWrong << false;
    QTest::newRow("iban hyphen") << "frmIban" << "IT60X0542811101000000-23456" << Kind::Warning << kIbanWrong
                                 << false;
    QTest::newRow("iban slash") << "frmIban" << "IT60X054281110/000000123456" << Kind::Warning << kIbanWrong
                                << false;
    QTest::newRow("iban 26 characters") << "frmIban" << "IT60X054281110100000012345" << Kind::Warning
                                        << kIbanLength << true;
    QTest::newRow("iban German") << "frmIban" << "DE89370400440532013000" << Kind::Information << kIbanValid
                                 << false;
    QTest::newRow("iban German as printed") << "frmIban" << "DE89 3704 0044 0532 0130 00" << Kind::Information
                                            << kIbanValid << false;
    QTest::newRow("iban Maltese, 31 characters") << "frmIban" << "MT84MALT011000012345MTLCAST001S"
                                                 << Kind::Information << kIbanValid << false;
    QTest::newRow("iban German digit changed") << "frmIban" << "DE89370400440532013001" << Kind::Warning
                                               << kIbanWrong << false;
    // A country with its own length gives that country's length warning and stays open: 21
    // characters against 22 for DE, and 16 against 15 for NO.
    QTest::newRow("iban German 21 characters") << "frmIban" << "DE8937040044053201300" << Kind::Warning
                                               << ibanCountryLength("DE", 22) << true;
    QTest::newRow("iban Norwegian 16 characters") << "frmIban" << "NO93860111179470" << Kind::Warning
                                                  << ibanCountryLength("NO", 15) << true;
    // A prefix that is no country's code is refused before any check digits, and the dialog stays
    // open.
    QTest::newRow("iban no such country") << "frmIban" << "XX60X0542811101000000123456" << Kind::Warning
                                          << QStringLiteral("Attenzione: l'IBAN digitato inizia con XX, che non "
                                                            "\u00E8 la sigla di alcun paese che adotta l'IBAN.")
                                          << true;
}

void CheckDialogsTest::check()
{
    QFETCH(QString, which);
    QFETCH(QString, value);
    QFETCH(Kind, kind);
    QFETCH(QString, message);
    QFETCH(bool, staysOpen);
    auto dialog = makeDialog(which);
    QLineEdit *field = fieldOf(dialog.get());
    field->setText(value);
    QVERIFY(open(dialog.get()));
    // The focus is moved to Controlla before the click, as a user's click would do, so the later
    // check that the focus returns to the field means something.
    dialog->btnControlla->setFocus();
    QTest::mouseClick(dialog->btnControlla, Qt::LeftButton);

    // Exactly one message per check, of the given kind and with the given text.
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->messages.first().kind, kind);
    QCOMPARE(m_ui->messages.first().text, message);
    QCOMPARE(dialog->isVisible(), staysOpen);
    if (staysOpen)
        QVERIFY(field->hasFocus());
    // The check never rewrites the field, whatever the result. A lower-case value, for example,
    // stays lower case.
    QCOMPARE(field->text(), value);
}

// The customer card's four buttons open the right dialog, owned by the
// card, with the card's value trimmed in its field; the card keeps its
// values whatever happens in the dialog.
void CheckDialogsTest::cardOpensDialog_data()
{
    QTest::addColumn<QString>("button");
    // The card field index comes from the CustomerRecord field constants, stored as int for the
    // data column.
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("shown");
    using namespace CustomerRecord;
    QTest::newRow("tax code of letters") << "btnCodFisc" << int(CodFisc) << "RSSMRA80A01H501U"
                                         << "frmCodFisc" << "RSSMRA80A01H501U";
    // A tax code made only of digits, once trimmed, goes to the partita IVA dialog. With a blank
    // inside it still goes to the codice fiscale dialog, with the blank kept.
    QTest::newRow("tax code of digits") << "btnCodFisc" << int(CodFisc) << " 12345670587 "
                                        << "frmPartitaIva" << "12345670587";
    // Short or blank values are trimmed and passed on, not refused: "   " arrives as an empty
    // field.
    QTest::newRow("short tax code, trimmed") << "btnCodFisc" << int(CodFisc) << " RSS " << "frmCodFisc" << "RSS";
    QTest::newRow("empty tax code") << "btnCodFisc" << int(CodFisc) << "" << "frmCodFisc" << "";
    QTest::newRow("blank tax code") << "btnCodFisc" << int(CodFisc) << "   " << "frmCodFisc" << "";
    QTest::newRow("digits with a blank inside") << "btnCodFisc" << int(CodFisc) << "1234567 0587"
                                                << "frmCodFisc" << "1234567 0587";
    QTest::newRow("partita IVA") << "btnPartitaIva" << int(PartitaIva) << "12345670587 "
                                 << "frmPartitaIva" << "12345670587";
    QTest::newRow("card with separators") << "btnCarta" << int(Carta) << " 4111 1111 1111 1111 "
                                          << "frmCarta" << "4111 1111 1111 1111";
    // The card passes the IBAN trimmed but with its case as is. Upper-casing happens only while
    // the user types.
    QTest::newRow("short IBAN, trimmed") << "btnIban" << int(Iban) << " it60 x05 " << "frmIban" << "it60 x05";
    QTest::newRow("IBAN") << "btnIban" << int(Iban) << "IT60X0542811101000000123456"
                          << "frmIban" << "IT60X0542811101000000123456";
}

void CheckDialogsTest::cardOpensDialog()
{
    QFETCH(QString, button);
    QFETCH(int, field);
    QFETCH(QString, value);
    QFETCH(QString, dialog);
    QFETCH(QString, shown);
    TestFolder folder;
    WindowSet windows;
    TfrmClienti *card = windows.frmClienti;
    // The card is shown and exposed so the picture buttons can receive real clicks.
    card->show();
    QVERIFY(QTest::qWaitForWindowExposed(card));
    card->setFieldText(field, value);
    // A snapshot of every card value, compared after the dialog to prove that nothing flowed back
    // into the card.
    const QStringList before = card->cardValues();

    QString opened;
    QString received;
    QWidget *owner = nullptr;
    // onModal records the dialog's name, its owner and the text it was given. It then overwrites
    // the field with "0" and runs the check through the slot name, so btnControllaClick must be
    // invokable by name, and finally it returns Rejected.
    m_ui->onModal = [&](QDialog *d) {
        opened = d->objectName();
        owner = d->parentWidget();
        QLineEdit *edit = fieldOf(d);
        received = edit ? edit->text() : QStringLiteral("<no field>");
        // Whatever the user does here stays in the dialog.
        edit->setText(QStringLiteral("0"));
        QMetaObject::invokeMethod(d, "btnControllaClick");
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(card->findChild<PictureButton *>(button), Qt::LeftButton);

    QCOMPARE(m_ui->modalWindows, QStringList{dialog});
    QCOMPARE(opened, dialog);
    QCOMPARE(received, shown);
    QCOMPARE(owner, card);
    // The card's values are unchanged even after the field was overwritten and checked in the
    // dialog.
    QCOMPARE(card->cardValues(), before);
}

// A tax code of more than eleven digits is not cut to a partita IVA that
// might pass: it arrives whole and gets the length warning.
void CheckDialogsTest::longDigitTaxCodeReachesPartitaIvaWhole()
{
    TestFolder folder;
    WindowSet windows;
    TfrmClienti *card = windows.frmClienti;
    // Thirteen digits: too many for a partita IVA, yet made only of digits. The card is never
    // shown, and the button's slot is called directly.
    card->setFieldText(CustomerRecord::CodFisc, QStringLiteral("1234567058712"));
    QString received;
    m_ui->onModal = [&](QDialog *d) {
        received = fieldOf(d)->text();
        // onModal receives a plain QDialog, so it is cast to CheckDialog to reach
        // btnControllaClick.
        static_cast<CheckDialog *>(d)->btnControllaClick();
        return int(QDialog::Rejected);
    };
    card->btnCodFiscClick();
    QCOMPARE(m_ui->modalWindows, QStringList{QStringLiteral("frmPartitaIva")});
    // The field receives all 13 digits, not the first 11.
    QCOMPARE(received, QStringLiteral("1234567058712"));
    // The only message is the length warning, so the over-long value was not checked as a number
    // that might pass.
    QCOMPARE(m_ui->takeTexts(), QStringList{kIvaLength});
}

QTEST_MAIN(CheckDialogsTest)
#include "tst_checkdialogs.moc"
