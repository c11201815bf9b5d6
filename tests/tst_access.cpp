/*
 * Tests the login and password-change windows and the two layers beneath them: the scrambling of
 * the stored password and the INI-style password file. Each test function, and each data row, gets
 * a fresh temporary folder, a `FakeInteraction` that records every message, and a new window set
 * started at the login window; `cleanup` tears them down in the reverse order. Messages are
 * compared as whole texts against the constants below, so any change of wording fails here.
 * `writeStored` goes through `Crypt::scramble`, so the window tests rely on the scramble group
 * having passed.
 */
#include "start/ui/Avvio.h"
#include "start/ui/CambiaPassword.h"
#include "app/Crypt.h"
#include "start/ui/Password.h"
#include "app/PasswordFile.h"
#include "start/ui/WindowSet.h"

#include "FakeInteraction.h"
#include "TestFolder.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {
// The exact texts the windows must show, compared whole with what the fake recorded.
const QString kWrong = QStringLiteral("Attenzione: password errata.");
const QString kWrongOld = QStringLiteral("Attenzione: vecchia password errata.");
const QString kNotConfirmed = QStringLiteral(
    "Attenzione: la nuova password non \u00E8 stata confermata correttamente. "
    "E' necessario reinserire entrambi i valori.");
const QString kChanged = QStringLiteral("Modifica della password completata con successo.");
// A missing or damaged password file is said as such, with the way back to
// the first password, never as a wrong password.
const QString kDamaged = QStringLiteral(
    "Attenzione: il file della password \"unins000.dll\" nella cartella del programma manca o \u00E8 "
    "danneggiato, per cui la password non pu\u00F2 essere verificata. Il file non \u00E8 stato modificato."
    "\n\r\n\r"
    "Per tornare alla password iniziale chiudere il programma, rinominare il file unins000.dll (ad esempio "
    "in unins000.vecchio) e installare di nuovo il programma nella stessa cartella: gli archivi restano "
    "come sono e la password torna \"benvenutonuovo\". La guida, alla voce sulla password, descrive "
    "anche come riprendere il file da una copia di sicurezza.");
// Shown when the new value cannot be written; the file must then stay exactly as it was (see
// `failedWriteKeepsOldPassword`).
const QString kChangeFailure = QStringLiteral(
    "Attenzione: si \u00E8 verificato un errore durante la procedura di modifica della password. "
    "Si consiglia di reinstallare il software.");
// Checked as a Warning, whereas `kWrong`, `kWrongOld`, `kNotConfirmed` and `kChanged` are checked
// as Plain messages.
const QString kNotStorable = QStringLiteral(
    "Attenzione: la nuova password non pu\u00F2 essere memorizzata. "
    "Sono ammessi al massimo 255 caratteri, scelti tra lettere, cifre e simboli "
    "dell'alfabeto latino (non sono ammessi, ad esempio, il simbolo dell'euro e le virgolette "
    "curve). La vecchia password resta valida. E' necessario reinserire entrambi i valori.");

// "BENVENUTONUOVO" scrambled: the value of a fresh installation.
const QByteArray kFirstValue = "A154E125347FA8A09CE0B4486655";

// The next control that the Tab key reaches.
QWidget *nextTab(QWidget *from)
{
    // Skips controls that take no Tab focus, such as labels. If no other control takes it, the
    // loop ends back at `from` and returns it.
    QWidget *w = from->nextInFocusChain();
    while (w != from && !(w->focusPolicy() & Qt::TabFocus))
        w = w->nextInFocusChain();
    return w;
}

QByteArray iniWith(const QByteArray &value)
{
    // CRLF line ends, the form in which `withValue` writes every line.
    return "[Accesso]\r\nValore=" + value + "\r\n";
}
} // namespace

class AccessTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // Scrambling.
    void scramble_data();
    void scramble();
    void unscramble_data();
    void unscramble();
    void unscrambleRejectsNonHex();
    void roundTrip();

    // The password file.
    void valueIn_data();
    void valueIn();
    void withValue_data();
    void withValue();
    void unreachableFile();
    void storable_data();
    void storable();

    // Login.
    void startsAtLogin();
    void okFollowsText();
    void login_data();
    void login();
    void wrongPasswordEmptiesField();
    void enterWithBlanksDoesNothing();
    void loginFailures_data();
    void loginFailures();

    // Change.
    void changeWindowReplacesLogin();
    void enterChainConfirmsOnTheLastField_data();
    void enterChainConfirmsOnTheLastField();
    void changeOkFollowsAllThree();
    void changeSucceeds();
    void wrongOldPassword();
    void notConfirmed_data();
    void notConfirmed();
    void notStorable_data();
    void notStorable();
    void changeFailures_data();
    void changeFailures();
    void failedWriteKeepsOldPassword();

private:
    void writeStored(const QString &clear);
    void typeLogin(const QString &text);
    void openChange();
    void fillChange(const QString &old, const QString &fresh, const QString &confirm);

    // Recreated by `init` for every test function and data row, so no state carries from one row
    // to the next.
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<FakeInteraction> m_ui;
    std::unique_ptr<WindowSet> m_windows;
    // Owned by `m_windows`; these pointers are stale once `cleanup` resets it.
    TfrmPassword *m_login = nullptr;
    TfrmCambiaPassword *m_change = nullptr;
};

void AccessTest::init()
{
    // The folder comes first, so the program folder already points at it before any window exists.
    // The fake is installed before the windows, so the first message they send is recorded.
    m_folder = std::make_unique<TestFolder>();
    m_ui = std::make_unique<FakeInteraction>();
    m_windows = std::make_unique<WindowSet>();
    m_login = m_windows->frmPassword;
    m_change = m_windows->frmCambiaPassword;
    // Leaves only the login window shown, as `startsAtLogin` checks.
    m_windows->start();
}

void AccessTest::cleanup()
{
    // Reverse of `init`: windows first, then the fake (which reinstalls the previous interaction),
    // then the folder.
    m_windows.reset();
    m_ui.reset();
    m_folder.reset();
}

void AccessTest::writeStored(const QString &clear)
{
    // Scrambled output is hex digits, so `toLatin1` loses nothing.
    m_folder->write(PasswordFile::FileName, iniWith(Crypt::scramble(clear).toLatin1()));
}

void AccessTest::typeLogin(const QString &text)
{
    // Cleared first, so two calls in one test never join their texts.
    m_login->txtPassword->clear();
    // Key clicks carry ASCII only; other characters are put in as typed text.
    for (QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClicks(m_login->txtPassword, QString(ch));
        else
            m_login->txtPassword->insert(QString(ch));
    }
}

void AccessTest::openChange()
{
    QTest::mouseClick(m_login->btnCambiaPassword, Qt::LeftButton);
    QVERIFY(m_change->isVisible());
}

void AccessTest::fillChange(const QString &old, const QString &fresh, const QString &confirm)
{
    // `keyClicks` types ASCII only; tests with other characters use `setText` instead.
    QTest::keyClicks(m_change->txtPasswordOld, old);
    QTest::keyClicks(m_change->txtPasswordNew, fresh);
    QTest::keyClicks(m_change->txtConferma, confirm);
}

// Worked by hand. Key 58306 = 0xE3C2, so the first byte is XORed with 0xE3:
// 'A' 0x41 ^ 0xE3 = 0xA2. Next key = ((0xA2 + 58306) * 41389 + 30517) mod
// 65536 = 2419962569 mod 65536 = 45769 = 0xB2C9: 'B' 0x42 ^ 0xB2 = 0xF0.
void AccessTest::scramble_data()
{
    QTest::addColumn<QString>("clear");
    QTest::addColumn<QString>("hex");
    // The empty text scrambles to the empty string, not to an error.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("A") << "A" << "A2";
    QTest::newRow("AB") << "AB" << "A2F0";
    QTest::newRow("abc") << "abc" << "821F0B";
    QTest::newRow("blank inside") << "PASSWORD 1" << "B36C0B3C8B52694549CF";
    QTest::newRow("first password") << "BENVENUTONUOVO" << QString::fromLatin1(kFirstValue);
    // A NUL inside the text is scrambled like any other character, not taken as the end.
    QTest::newRow("codes 224, 255, 0") << QStringLiteral("\u00E0\u00FF") + QChar(0) << "03B701";
    // Only the low 8 bits count: the euro sign U+20AC scrambles as 0xAC.
    QTest::newRow("above 255") << QStringLiteral("\u20AC") << "4F";
    // At most 255 characters are processed.
    QTest::newRow("256 characters") << QString(256, QLatin1Char('A'))
                                    << Crypt::scramble(QString(255, QLatin1Char('A')));
}

void AccessTest::scramble()
{
    QFETCH(QString, clear);
    QFETCH(QString, hex);
    QCOMPARE(Crypt::scramble(clear), hex);
    // Two hex digits per processed character, capped at 255 characters: 256 'A's give 510 digits.
    QCOMPARE(hex.size(), 2 * qMin<qsizetype>(clear.size(), 255));
}

void AccessTest::unscramble_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("clear");
    // Digits are read in pairs in either letter case. A final unpaired digit is dropped, so "A2F"
    // gives "A" and a lone "A" gives the empty text.
    QTest::newRow("upper case") << "A2F0" << "AB";
    QTest::newRow("lower case") << "a2f0" << "AB";
    QTest::newRow("odd digit ignored") << "A2F" << "A";
    QTest::newRow("single digit") << "A" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("first password") << QString::fromLatin1(kFirstValue) << "BENVENUTONUOVO";
}

void AccessTest::unscramble()
{
    QFETCH(QString, hex);
    QFETCH(QString, clear);
    QCOMPARE(Crypt::unscramble(hex), clear);
}

void AccessTest::unscrambleRejectsNonHex()
{
    // A character that is not hex inside a read pair throws. A leading blank counts as such, so
    // the input is not trimmed first.
    QVERIFY_THROWS_EXCEPTION(Crypt::Error, Crypt::unscramble(QStringLiteral("A2G0")));
    QVERIFY_THROWS_EXCEPTION(Crypt::Error, Crypt::unscramble(QStringLiteral(" A")));
    // The odd digit is never read, so it may be anything.
    QCOMPARE(Crypt::unscramble(QStringLiteral("A2F0Z")), QStringLiteral("AB"));
}

void AccessTest::roundTrip()
{
    QString every;
    // Codes 0 to 254, one of each: 255 characters, the most that scramble processes.
    for (int code = 0; code < 255; ++code)
        every.append(QChar(char16_t(code)));
    QCOMPARE(Crypt::unscramble(Crypt::scramble(every)), every);
    // Reversed, every character meets a different key, since each key is derived from the previous
    // output byte (see the worked example above `scramble_data`).
    QString reversed = every;
    std::reverse(reversed.begin(), reversed.end());
    QCOMPARE(Crypt::unscramble(Crypt::scramble(reversed)), reversed);

    // Fixed seed so a failure reproduces. Lengths 0..255 stay within the cap, so the hex is
    // exactly twice the length, and codes below 256 avoid the low-8-bit cut.
    QRandomGenerator random(20260101);
    for (int round = 0; round < 200; ++round) {
        QString text;
        const int length = random.bounded(256);
        for (int i = 0; i < length; ++i)
            text.append(QChar(char16_t(random.bounded(256))));
        const QString hex = Crypt::scramble(text);
        QCOMPARE(hex.size(), 2 * text.size());
        // Output is upper-case hex; unscramble must also accept the lower-case form.
        QCOMPARE(hex, hex.toUpper());
        QCOMPARE(Crypt::unscramble(hex), text);
        QCOMPARE(Crypt::unscramble(hex.toLower()), text);
    }
}

void AccessTest::valueIn_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("value");
    // The section and key are matched ignoring letter case and surrounding blanks, a quoted value
    // loses its quotes, ';' starts a comment line, the first Valore in [Accesso] wins, and a UTF-8
    // byte order mark is skipped. Any other file gives the empty string.
    QTest::newRow("plain") << iniWith("A2F0") << "A2F0";
    QTest::newRow("unix lines") << QByteArray("[Accesso]\nValore=A2F0\n") << "A2F0";
    QTest::newRow("empty file") << QByteArray() << "";
    QTest::newRow("no section") << QByteArray("Valore=A2F0\r\n") << "";
    QTest::newRow("other section") << QByteArray("[Altro]\r\nValore=A2F0\r\n") << "";
    QTest::newRow("no key") << QByteArray("[Accesso]\r\nAltro=A2F0\r\n") << "";
    QTest::newRow("letter case and blanks")
        << QByteArray("[ accesso ]\r\n  VALORE  =  A2F0  \r\n") << "A2F0";
    QTest::newRow("quoted") << QByteArray("[Accesso]\r\nValore=\"A2F0\"\r\n") << "A2F0";
    QTest::newRow("comment and later section")
        << QByteArray("; note\r\n[Altro]\r\nValore=11\r\n[Accesso]\r\n;Valore=22\r\nValore=A2F0\r\n")
        << "A2F0";
    QTest::newRow("first key wins") << QByteArray("[Accesso]\r\nValore=A2\r\nValore=F0\r\n") << "A2";
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[Accesso]\r\nValore=A2\r\n") << "A2";
}

void AccessTest::valueIn()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, value);
    QCOMPARE(PasswordFile::valueIn(ini), value);
}

void AccessTest::withValue_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // Rewriting turns every line end into CRLF and rewrites the key as "Valore=" while keeping
    // comments, other sections and other keys in place. A missing key goes after the section's
    // last key, before its blank line. A missing section goes at the end, after a blank line. A
    // new file holds just the section.
    QTest::newRow("new file") << QByteArray() << iniWith("B1");
    QTest::newRow("replaced") << iniWith("A2F0") << iniWith("B1");
    QTest::newRow("other lines kept")
        << QByteArray("; nota\n[Altro]\nValore=11\n[accesso]\nvalore = A2\nX=1\n")
        << QByteArray("; nota\r\n[Altro]\r\nValore=11\r\n[accesso]\r\nValore=B1\r\nX=1\r\n");
    QTest::newRow("key added to the section")
        << QByteArray("[Accesso]\r\nX=1\r\n\r\n[Altro]\r\nY=2\r\n")
        << QByteArray("[Accesso]\r\nX=1\r\nValore=B1\r\n\r\n[Altro]\r\nY=2\r\n");
    QTest::newRow("section added")
        << QByteArray("[Altro]\r\nY=2\r\n") << QByteArray("[Altro]\r\nY=2\r\n\r\n[Accesso]\r\nValore=B1\r\n");
}

void AccessTest::withValue()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QCOMPARE(PasswordFile::withValue(before, QStringLiteral("B1")), after);
    // Every rewritten file must also read back the new value.
    QCOMPARE(PasswordFile::valueIn(after), QStringLiteral("B1"));
}

void AccessTest::unreachableFile()
{
    // Missing: empty value, and a write creates the file.
    QCOMPARE(PasswordFile::readValue(), QString());
    // With no path given, both calls use the program folder, here the test folder.
    PasswordFile::writeValue(QStringLiteral("A2F0"));
    QCOMPARE(m_folder->read(PasswordFile::FileName), iniWith("A2F0"));

    // A folder of that name can be neither read nor replaced.
    const QString folder = m_folder->file(QStringLiteral("cartella"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY_THROWS_EXCEPTION(PasswordFile::Error, PasswordFile::readValue(folder));
    QVERIFY_THROWS_EXCEPTION(PasswordFile::Error, PasswordFile::writeValue(QStringLiteral("B1"), folder));
    // The failed replace did not remove the folder either.
    QVERIFY(QFileInfo(folder).isDir());

    // A path through a regular file: nothing to read, nothing can be written.
    const QString through = m_folder->file(PasswordFile::FileName + QStringLiteral("/unins000.dll"));
    // Unlike the folder case, a path through a file reads as empty rather than throwing.
    QCOMPARE(PasswordFile::readValue(through), QString());
    QVERIFY_THROWS_EXCEPTION(PasswordFile::Error, PasswordFile::writeValue(QStringLiteral("B1"), through));
    // The real file at the first part of that path is left untouched by the failed write.
    QCOMPARE(m_folder->read(PasswordFile::FileName), iniWith("A2F0"));
}

void AccessTest::storable_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("storable");
    // The limits match scramble: past 255 characters, or with a code above 255, the round trip
    // loses information, which the else branch confirms.
    QTest::newRow("255 characters") << QString(255, QLatin1Char('X')) << true;
    QTest::newRow("256 characters") << QString(256, QLatin1Char('X')) << false;
    QTest::newRow("accented") << QStringLiteral("PERCH\u00C9 \u00FF") << true;
    QTest::newRow("euro sign") << QStringLiteral("100\u20AC") << false;
    QTest::newRow("curly quote") << QStringLiteral("L\u2019ALBA") << false;
}

void AccessTest::storable()
{
    QFETCH(QString, password);
    QFETCH(bool, storable);
    QCOMPARE(PasswordFile::isStorable(password), storable);
    if (storable)
        QCOMPARE(Crypt::unscramble(Crypt::scramble(password)), password);
    else
        QVERIFY(Crypt::unscramble(Crypt::scramble(password)) != password);
}

void AccessTest::startsAtLogin()
{
    QVERIFY(m_login->isVisible());
    QVERIFY(!reinterpret_cast<QWidget *>(m_windows->frmAvvio)->isVisible());
    QVERIFY(!m_change->isVisible());
    QCOMPARE(m_login->windowTitle(), QStringLiteral(" Quorvia 3.0 - Autenticazione"));
    QCOMPARE(m_change->windowTitle(), QStringLiteral(" Cambia password"));
    QCOMPARE(m_login->lblRigo05->text(), QStringLiteral("Immetti la password e premi OK."));
    QCOMPARE(m_login->txtPassword->echoMode(), QLineEdit::Password);
    QCOMPARE(m_login->txtPassword->maxLength(), 32767); // no limit of its own
    QCOMPARE(m_login->cmdOK->text(), QStringLiteral("OK"));
    QCOMPARE(m_login->cmdEsci->text(), QStringLiteral("Esci"));
    QCOMPARE(m_login->btnCambiaPassword->text(), QStringLiteral("Cambia password"));
    QVERIFY(!m_login->cmdOK->isEnabled());
    QVERIFY(m_login->cmdEsci->isEnabled());
    QCOMPARE(m_login->focusWidget(), m_login->txtPassword);
    // No close button and no min/max buttons, and a fixed size, because the minimum size equals
    // the maximum.
    QVERIFY(!(m_login->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(m_login->windowFlags() & Qt::WindowMinMaxButtonsHint));
    QCOMPARE(m_login->minimumSize(), m_login->maximumSize());

    // Tab order: field, OK, Esci, Cambia password.
    QCOMPARE(nextTab(m_login->txtPassword), m_login->cmdOK);
    QCOMPARE(nextTab(m_login->cmdOK), m_login->cmdEsci);
    QCOMPARE(nextTab(m_login->cmdEsci), m_login->btnCambiaPassword);

    // The focus frame shows while the field has the focus.
    m_login->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_login));
    m_login->txtPassword->setFocus();
    QVERIFY(m_login->effPassword->isVisible());
    m_login->cmdEsci->setFocus();
    QVERIFY(!m_login->effPassword->isVisible());
}

void AccessTest::okFollowsText()
{
    // Blanks alone keep OK disabled: the button follows the trimmed text.
    typeLogin(QStringLiteral("  "));
    QVERIFY(!m_login->cmdOK->isEnabled());
    QTest::keyClicks(m_login->txtPassword, QStringLiteral("x"));
    QVERIFY(m_login->cmdOK->isEnabled());
    QTest::keyClick(m_login->txtPassword, Qt::Key_Backspace);
    QVERIFY(!m_login->cmdOK->isEnabled());
}

void AccessTest::login_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("right");
    // Typed text is trimmed and upper-cased before it is compared with the stored value, which is
    // itself trimmed. The case change does not reach accented letters: a typed è does not match a
    // stored È.
    QTest::newRow("first password") << "BENVENUTONUOVO" << "benvenutonuovo" << true;
    QTest::newRow("mixed case, outer blanks") << "BENVENUTONUOVO" << "  BenvenutoNuovo \t" << true;
    QTest::newRow("blank inside counts") << "BENVENUTONUOVO" << "benvenuto nuovo" << false;
    QTest::newRow("accented letter must match") << "CAF\u00C8" << "caf\u00E8" << false;
    QTest::newRow("accented letter matching") << "CAF\u00C8" << "caf\u00C8" << true;
    QTest::newRow("stored blanks trimmed") << "  SEGRETA  " << "segreta" << true;
    // A stored value in lower case can never match, since typed text is upper-cased.
    QTest::newRow("lower-case stored value") << "segreta" << "segreta" << false;
}

void AccessTest::login()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, right);
    writeStored(stored);
    typeLogin(typed);
    QTest::mouseClick(m_login->cmdOK, Qt::LeftButton);
    // A right password gives no message; a wrong one gives exactly `kWrong`.
    QCOMPARE(m_ui->takeTexts(), right ? QStringList() : QStringList{kWrong});
    QCOMPARE(m_login->isVisible(), !right);
    QCOMPARE(reinterpret_cast<QWidget *>(m_windows->frmAvvio)->isVisible(), right);
    if (right)
        QVERIFY(reinterpret_cast<QWidget *>(m_windows->frmAvvio)->windowState() & Qt::WindowMaximized);
}

void AccessTest::wrongPasswordEmptiesField()
{
    writeStored(QStringLiteral("BENVENUTONUOVO"));
    typeLogin(QStringLiteral("sbagliata"));
    // The focus is moved to Esci first, so the later check that it is back in the field shows the
    // error put it there.
    m_login->cmdEsci->setFocus();
    QTest::keyClick(m_login->txtPassword, Qt::Key_Return);
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->messages[0].kind, Interaction::Kind::Plain);
    QCOMPARE(m_ui->messages[0].text, kWrong);
    QVERIFY(m_login->txtPassword->text().isEmpty());
    QVERIFY(!m_login->cmdOK->isEnabled());
    QCOMPARE(m_login->focusWidget(), m_login->txtPassword);
    QVERIFY(m_login->isVisible());

    // Enter logs in with the right one.
    QTest::keyClicks(m_login->txtPassword, QStringLiteral("benvenutonuovo"));
    // Keypad Enter works as Return does.
    QTest::keyClick(m_login->txtPassword, Qt::Key_Enter);
    QVERIFY(!m_login->isVisible());
    QVERIFY(reinterpret_cast<QWidget *>(m_windows->frmAvvio)->isVisible());
}

void AccessTest::enterWithBlanksDoesNothing()
{
    // An empty password file would give `kDamaged` if a check ran, so the absence of any message
    // shows that Enter with only blanks runs no check.
    m_folder->write(PasswordFile::FileName, QByteArray());
    typeLogin(QStringLiteral("   "));
    QTest::keyClick(m_login->txtPassword, Qt::Key_Return);
    QVERIFY(m_ui->messages.isEmpty());
    QCOMPARE(m_login->txtPassword->text(), QStringLiteral("   "));
    QVERIFY(m_login->isVisible());
}

void AccessTest::loginFailures_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // A stored value that is absent, blank, not upper-case hex, or the scramble of blanks counts
    // as damage, never as a wrong password. A dropped odd digit is not damage: "A2F" holds "A", so
    // typing "a" logs in.
    QTest::newRow("missing file") << QByteArray() << false << "benvenutonuovo" << kDamaged;
    QTest::newRow("missing key") << QByteArray("[Accesso]\r\n") << false << "benvenutonuovo" << kDamaged;
    QTest::newRow("blank value") << iniWith("   ") << false << "benvenutonuovo" << kDamaged;
    QTest::newRow("lower case") << iniWith(Crypt::scramble(QStringLiteral("BENVENUTONUOVO")).toLower().toLatin1())
                                << false << "benvenutonuovo" << kDamaged;
    QTest::newRow("password of blanks") << iniWith(Crypt::scramble(QStringLiteral("   ")).toLatin1()) << false
                                        << "benvenutonuovo" << kDamaged;
    QTest::newRow("damaged value") << iniWith("A154E1ZZ") << false << "benvenutonuovo" << kDamaged;
    QTest::newRow("folder in its place") << QByteArray() << true << "benvenutonuovo" << kDamaged;
    QTest::newRow("odd digit dropped") << iniWith("A2F") << false << "a" << QString();
}

void AccessTest::loginFailures()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, folder);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    // An empty file column means no file is written at all; `folder` puts a directory in its place
    // instead.
    if (folder)
        QVERIFY(QDir().mkpath(m_folder->file(PasswordFile::FileName)));
    else if (!file.isEmpty())
        m_folder->write(PasswordFile::FileName, file);
    typeLogin(typed);
    QTest::mouseClick(m_login->cmdOK, Qt::LeftButton);
    QCOMPARE(m_ui->takeTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(m_login->isVisible(), !message.isEmpty());
    if (message == kDamaged) // the window does not change
        QCOMPARE(m_login->txtPassword->text(), typed);
    if (message == kWrong)
        QVERIFY(m_login->txtPassword->text().isEmpty());
    if (!folder)
        QCOMPARE(m_folder->read(PasswordFile::FileName), file); // never written by a login
}

void AccessTest::changeWindowReplacesLogin()
{
    // Text is typed into the login window first, so the later check of an empty login field shows
    // that closing the change window clears it.
    typeLogin(QStringLiteral("qualcosa"));
    openChange();
    QVERIFY(!m_login->isVisible());
    for (QLineEdit *edit : {m_change->txtPasswordOld, m_change->txtPasswordNew, m_change->txtConferma}) {
        QVERIFY(edit->text().isEmpty());
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
    }
    QCOMPARE(m_change->focusWidget(), m_change->txtPasswordOld);
    QCOMPARE(m_change->cmdEsci->text(), QStringLiteral("Chiudi"));
    QVERIFY(!m_change->cmdOK->isEnabled());
    QVERIFY(!(m_change->windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(nextTab(m_change->txtPasswordOld), m_change->txtPasswordNew);
    QCOMPARE(nextTab(m_change->txtPasswordNew), m_change->txtConferma);
    // OK comes before Chiudi, as they stand.
    QCOMPARE(nextTab(m_change->txtConferma), m_change->cmdOK);
    QCOMPARE(nextTab(m_change->cmdOK), m_change->cmdEsci);

    m_change->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_change));
    m_change->txtPasswordNew->setFocus();
    QVERIFY(m_change->effPasswordNew->isVisible());
    QVERIFY(!m_change->effPasswordOld->isVisible());
    QVERIFY(!m_change->effConferma->isVisible());

    // "Chiudi" gives back the login window with an empty field and the focus in it.
    fillChange(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
    QTest::mouseClick(m_change->cmdEsci, Qt::LeftButton);
    QVERIFY(!m_change->isVisible());
    QVERIFY(m_login->isVisible());
    QVERIFY(m_login->txtPassword->text().isEmpty());
    QCOMPARE(m_login->focusWidget(), m_login->txtPassword);
    QVERIFY(m_ui->messages.isEmpty());

    // Shown again, the fields start empty.
    openChange();
    QVERIFY(m_change->txtPasswordOld->text().isEmpty());
    QVERIFY(m_change->txtConferma->text().isEmpty());
}

void AccessTest::enterChainConfirmsOnTheLastField_data()
{
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("focusAfter");  // empty: the window has closed
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("all three filled: OK runs") << "benvenutonuovo" << "nuova" << "nuova" << QString()
                                               << QStringList{kChanged};
    QTest::newRow("new password empty: back to it") << "benvenutonuovo" << "" << "nuova"
                                                   << "txtPasswordNew" << QStringList();
    QTest::newRow("old password empty: back to it") << "" << "nuova" << "nuova" << "txtPasswordOld"
                                                   << QStringList();
}

void AccessTest::enterChainConfirmsOnTheLastField()
{
    QFETCH(QString, old);
    QFETCH(QString, fresh);
    QFETCH(QString, confirmation);
    QFETCH(QString, focusAfter);
    QFETCH(QStringList, texts);
    writeStored(QStringLiteral("BENVENUTONUOVO"));
    openChange();
    fillChange(old, fresh, confirmation);
    // Enter in the first two fields only moves on.
    m_change->txtPasswordOld->setFocus();
    QTest::keyClick(m_change->txtPasswordOld, Qt::Key_Return);
    QCOMPARE(m_change->focusWidget(), m_change->txtPasswordNew);
    QTest::keyClick(m_change->txtPasswordNew, Qt::Key_Enter);
    QCOMPARE(m_change->focusWidget(), m_change->txtConferma);
    QVERIFY(m_ui->messages.isEmpty());
    // Only Enter in the confirmation field acts as OK. With all three fields filled it changes the
    // password; with a field empty it sends the focus back to that field, with no message.
    QTest::keyClick(m_change->txtConferma, Qt::Key_Return);
    QCOMPARE(m_ui->takeTexts(), texts);
    if (focusAfter.isEmpty()) {
        QVERIFY(!m_change->isVisible());
        // Stored upper-cased: "nuova" is kept as the scramble of "NUOVA".
        QCOMPARE(m_folder->read(PasswordFile::FileName), iniWith(Crypt::scramble(QStringLiteral("NUOVA")).toLatin1()));
    } else {
        QCOMPARE(m_change->focusWidget()->objectName(), focusAfter);
        // A refused change leaves the first password in the file.
        QCOMPARE(m_folder->read(PasswordFile::FileName), iniWith(kFirstValue));
        QVERIFY(m_change->isVisible());
    }
}

void AccessTest::changeOkFollowsAllThree()
{
    openChange();
    QTest::keyClicks(m_change->txtPasswordOld, QStringLiteral("a"));
    QTest::keyClicks(m_change->txtPasswordNew, QStringLiteral("b"));
    QVERIFY(!m_change->cmdOK->isEnabled());
    // A blank alone in the confirmation does not count as filled.
    QTest::keyClicks(m_change->txtConferma, QStringLiteral(" "));
    QVERIFY(!m_change->cmdOK->isEnabled());
    QTest::keyClicks(m_change->txtConferma, QStringLiteral("b"));
    QVERIFY(m_change->cmdOK->isEnabled());
    m_change->txtPasswordOld->clear();
    QVERIFY(!m_change->cmdOK->isEnabled());
}

void AccessTest::changeSucceeds()
{
    // A comment line stands before the section to show that the change keeps the other lines of
    // the file.
    m_folder->write(PasswordFile::FileName, "; impostata dall'installazione\r\n" + iniWith(kFirstValue));
    openChange();
    // The old password matches despite its blanks and mixed case. The new one, trimmed to "Segreta
    // 1", equals the confirmation, so new and confirmation are compared after trimming but before
    // the upper-casing.
    fillChange(QStringLiteral(" BenvenutoNuovo "), QStringLiteral("  Segreta 1 "), QStringLiteral("Segreta 1"));
    QTest::mouseClick(m_change->cmdOK, Qt::LeftButton);
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->messages[0].kind, Interaction::Kind::Plain);
    QCOMPARE(m_ui->messages[0].text, kChanged);
    m_ui->messages.clear();
    // Stored upper-cased and trimmed; the other lines of the file stay.
    QCOMPARE(m_folder->read(PasswordFile::FileName),
             "; impostata dall'installazione\r\n" + iniWith(Crypt::scramble(QStringLiteral("SEGRETA 1")).toLatin1()));
    // No temporary or backup file is left beside the password file.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList{PasswordFile::FileName});
    QVERIFY(!m_change->isVisible());
    QVERIFY(m_login->isVisible());
    QVERIFY(m_login->txtPassword->text().isEmpty());
    QCOMPARE(m_login->focusWidget(), m_login->txtPassword);

    // Once changed, the old password is refused.
    typeLogin(QStringLiteral("benvenutonuovo"));
    QTest::mouseClick(m_login->cmdOK, Qt::LeftButton);
    QCOMPARE(m_ui->takeTexts(), QStringList{kWrong});
    typeLogin(QStringLiteral("SEGRETA 1"));
    QTest::mouseClick(m_login->cmdOK, Qt::LeftButton);
    QVERIFY(m_ui->messages.isEmpty());
    QVERIFY(reinterpret_cast<QWidget *>(m_windows->frmAvvio)->isVisible());
}

void AccessTest::wrongOldPassword()
{
    writeStored(QStringLiteral("BENVENUTONUOVO"));
    openChange();
    fillChange(QStringLiteral("benvenuto"), QStringLiteral("nuova"), QStringLiteral("nuova"));
    QTest::mouseClick(m_change->cmdOK, Qt::LeftButton);
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->messages[0].kind, Interaction::Kind::Plain);
    QCOMPARE(m_ui->messages[0].text, kWrongOld);
    // Only the old field is emptied and focused; the other two keep their text, and OK turns off
    // because one field is now empty.
    QVERIFY(m_change->txtPasswordOld->text().isEmpty());
    QCOMPARE(m_change->txtPasswordNew->text(), QStringLiteral("nuova"));
    QCOMPARE(m_change->txtConferma->text(), QStringLiteral("nuova"));
    QCOMPARE(m_change->focusWidget(), m_change->txtPasswordOld);
    QVERIFY(!m_change->cmdOK->isEnabled());
    QVERIFY(m_change->isVisible());
    QCOMPARE(m_folder->read(PasswordFile::FileName), iniWith(kFirstValue));
}

void AccessTest::notConfirmed_data()
{
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("confirm");
    QTest::newRow("different") << "nuova" << "altra";
    // New and confirmation are compared in their letter case, even though the stored value is
    // upper-cased afterwards.
    QTest::newRow("letter case only") << "nuova" << "Nuova";
    QTest::newRow("blank inside") << "nuova password" << "nuovapassword";
}

void AccessTest::notConfirmed()
{
    QFETCH(QString, fresh);
    QFETCH(QString, confirm);
    writeStored(QStringLiteral("BENVENUTONUOVO"));
    openChange();
    fillChange(QStringLiteral("benvenutonuovo"), fresh, confirm);
    QTest::mouseClick(m_change->cmdOK, Qt::LeftButton);
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->messages[0].kind, Interaction::Kind::Plain);
    QCOMPARE(m_ui->messages[0].text, kNotConfirmed);
    // The old password is kept; both new fields are emptied and the focus goes to the first of
    // them.
    QCOMPARE(m_change->txtPasswordOld->text(), QStringLiteral("benvenutonuovo"));
    QVERIFY(m_change->txtPasswordNew->text().isEmpty());
    QVERIFY(m_change->txtConferma->text().isEmpty());
    QCOMPARE(m_change->focusWidget(), m_change->txtPasswordNew);
    QCOMPARE(m_folder->read(PasswordFile::FileName), iniWith(kFirstValue));
}

void AccessTest::notStorable_data()
{
    QTest::addColumn<QString>("fresh");
    QTest::newRow("256 characters") << QString(256, QLatin1Char('x'));
    QTest::newRow("euro sign") << QStringLiteral("prezzo\u20AC");
}

void AccessTest::notStorable()
{
    QFETCH(QString, fresh);
    writeStored(QStringLiteral("BENVENUTONUOVO"));
    openChange();
    // `setText`, because `keyClicks` cannot type the euro sign.
    m_change->txtPasswordOld->setText(QStringLiteral("benvenutonuovo"));
    m_change->txtPasswordNew->setText(fresh);
    m_change->txtConferma->setText(fresh);
    QTest::mouseClick(m_change->cmdOK, Qt::LeftButton);
    QCOMPARE(m_ui->messages.size(), 1);
    QCOMPARE(m_ui->messages[0].kind, Interaction::Kind::Warning);
    QCOMPARE(m_ui->messages[0].text, kNotStorable);
    QVERIFY(m_change->txtPasswordNew->text().isEmpty());
    QVERIFY(m_change->txtConferma->text().isEmpty());
    QCOMPARE(m_change->focusWidget(), m_change->txtPasswordNew);
    QVERIFY(m_change->isVisible());
    QCOMPARE(m_folder->read(PasswordFile::FileName), iniWith(kFirstValue));

    // 255 characters are kept: with 255 blanks around them, still 255.
    m_change->txtPasswordNew->setText(QString(255, QLatin1Char('y')) + QStringLiteral("   "));
    m_change->txtConferma->setText(QString(255, QLatin1Char('y')));
    QTest::mouseClick(m_change->cmdOK, Qt::LeftButton);
    QCOMPARE(m_ui->messages.last().text, kChanged);
    // The stored value comes back as the upper-cased clear text: 255 'Y's, with the three trailing
    // blanks trimmed.
    QCOMPARE(PasswordFile::readPassword(), QString(255, QLatin1Char('Y')));
}

void AccessTest::changeFailures_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("message");
    // Each kind of damage is caught before anything is written, so the file, or the folder in its
    // place, is left exactly as it was.
    QTest::newRow("missing file") << QByteArray() << false << kDamaged;
    QTest::newRow("missing section") << QByteArray("[Altro]\r\nValore=A154\r\n") << false << kDamaged;
    QTest::newRow("lower case") << iniWith(Crypt::scramble(QStringLiteral("BENVENUTONUOVO")).toLower().toLatin1())
                                << false << kDamaged;
    QTest::newRow("damaged value") << iniWith("A1X4") << false << kDamaged;
    QTest::newRow("folder in its place") << QByteArray() << true << kDamaged;
}

void AccessTest::changeFailures()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, folder);
    QFETCH(QString, message);
    if (folder)
        QVERIFY(QDir().mkpath(m_folder->file(PasswordFile::FileName)));
    else if (!file.isEmpty())
        m_folder->write(PasswordFile::FileName, file);
    openChange();
    fillChange(QStringLiteral("benvenutonuovo"), QStringLiteral("nuova"), QStringLiteral("nuova"));
    QTest::mouseClick(m_change->cmdOK, Qt::LeftButton);
    QCOMPARE(m_ui->takeTexts(), QStringList{message});
    QVERIFY(m_change->isVisible());
    if (folder)
        QVERIFY(QFileInfo(m_folder->file(PasswordFile::FileName)).isDir());
    else
        QCOMPARE(m_folder->read(PasswordFile::FileName), file);
}

void AccessTest::failedWriteKeepsOldPassword()
{
    writeStored(QStringLiteral("BENVENUTONUOVO"));
    openChange();
    fillChange(QStringLiteral("benvenutonuovo"), QStringLiteral("nuova"), QStringLiteral("nuova"));

    // Root passes every file mode, so the write is stopped by a file size
    // limit instead: reading still works, no new file can hold the text.
    struct rlimit before {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Going past `RLIMIT_FSIZE` raises `SIGXFSZ`, which would end the test process; with the
    // signal ignored, the write fails with `EFBIG` instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = before;
    // 8 bytes is below any password file this test can write, since the "[Accesso]" header alone
    // is longer.
    tiny.rlim_cur = 8;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    QTest::mouseClick(m_change->cmdOK, Qt::LeftButton);
    // The limit and the handler are restored right after the click, before any check can leave the
    // function early with them still in force.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(m_ui->takeTexts(), QStringList{kChangeFailure});
    QVERIFY(m_change->isVisible());
    QCOMPARE(m_folder->read(PasswordFile::FileName), iniWith(kFirstValue));
    // The failed write leaves no partial or temporary file behind.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList{PasswordFile::FileName});

    // The old password still opens the program.
    QTest::mouseClick(m_change->cmdEsci, Qt::LeftButton);
    typeLogin(QStringLiteral("benvenutonuovo"));
    QTest::mouseClick(m_login->cmdOK, Qt::LeftButton);
    QVERIFY(m_ui->messages.isEmpty());
    QVERIFY(reinterpret_cast<QWidget *>(m_windows->frmAvvio)->isVisible());
}

// Creates the application object the widgets need and runs every private slot as a test.
QTEST_MAIN(AccessTest)
#include "tst_access.moc"
