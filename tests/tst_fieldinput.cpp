/*
 * Table-driven tests for FieldInput's plain string functions, with no widgets involved. They cover
 * which characters each kind of field accepts, how control characters are flattened, how the
 * inserted part of an edit is found, whether an edit is admitted, and how blanks in pasted text
 * are dropped. Each Accepts kind travels through the data table as an int and is cast back in the
 * test. QTEST_APPLESS_MAIN runs them without an application object.
 */
#include "app/FieldInput.h"

#include <QtTest>

using FieldInput::Accepts;

class FieldInputTest : public QObject {
    Q_OBJECT
private slots:
    void acceptedCharacters_data();
    void acceptedCharacters();
    void controlCharactersBecomeBlanks();
    void insertedPart_data();
    void insertedPart();
    void admits_data();
    void admits();
    void pastedBlanks_data();
    void pastedBlanks();
};

void FieldInputTest::acceptedCharacters_data()
{
    QTest::addColumn<int>("what");
    QTest::addColumn<QString>("allowed");
    QTest::newRow("anything") << int(Accepts::Anything) << QStringLiteral("0123456789,.-aZ \u00E8\u20AC");
    QTest::newRow("digits") << int(Accepts::Digits) << QStringLiteral("0123456789");
    QTest::newRow("amount") << int(Accepts::Amount) << QStringLiteral("0123456789,.");
    QTest::newRow("nothing") << int(Accepts::Nothing) << QString();
}

// Every character from code 0 to 255, and a few beyond, both ways.
void FieldInputTest::acceptedCharacters()
{
    QFETCH(int, what);
    QFETCH(QString, allowed);
    // The probe covers codes 0 to 255 plus a euro sign, a Cyrillic letter, a CJK character and the
    // line separator U+2028. Anything must accept every one of them, including control characters,
    // while the other kinds accept only their allowed set.
    const auto accepts = Accepts(what);
    QString probe;
    for (int code = 0; code < 256; ++code)
        probe.append(QChar(code));
    probe += QStringLiteral("\u20AC\u0416\u65E5\u2028");
    for (QChar c : probe) {
        const bool expected = accepts == Accepts::Anything || allowed.contains(c);
        QVERIFY2(FieldInput::accepts(accepts, c) == expected, qPrintable(QString::number(c.unicode())));
    }
}

void FieldInputTest::controlCharactersBecomeBlanks()
{
    QString every;
    for (int code = 0; code < 128; ++code)
        every.append(QChar(code));
    const QString line = FieldInput::oneLine(every);
    // Only codes below 32 become blanks, and code 127 is kept. The length stays the same, so
    // positions map one to one, and a trailing "\r" turns into a trailing blank rather than being
    // removed.
    QCOMPARE(line.size(), every.size());
    for (int code = 0; code < 128; ++code)
        QCOMPARE(line.at(code), code < 32 ? QLatin1Char(' ') : QChar(code));
    QCOMPARE(FieldInput::oneLine(QStringLiteral("Riga uno\tcon tab\nRiga due\r")),
             QStringLiteral("Riga uno con tab Riga due "));
    QCOMPARE(FieldInput::oneLine(QStringLiteral("Citt\u00E0 \u20AC")), QStringLiteral("Citt\u00E0 \u20AC"));
}

void FieldInputTest::insertedPart_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("inserted");
    // The inserted part is what lies between the longest common prefix and suffix. For "0,00" to
    // "1.000,50" there is no common prefix and the suffix is "0", which leaves "1.000,5". In "11"
    // to "111", the prefix and suffix must not overlap, so only "1" counts.
    QTest::newRow("typed at the end") << "12" << "123" << "3";
    QTest::newRow("pasted in the middle") << "1250" << "12a,b50" << "a,b";
    QTest::newRow("into an empty field") << "" << "1.000,50" << "1.000,50";
    QTest::newRow("replacing the whole") << "0,00" << "1.000,50" << "1.000,5";
    QTest::newRow("deleted") << "12,50" << "1250" << "";
    QTest::newRow("same") << "abc" << "abc" << "";
    QTest::newRow("repeated character") << "11" << "111" << "1";
    QTest::newRow("selection replaced") << "1b1" << "1a1" << "a";
}

void FieldInputTest::insertedPart()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, inserted);
    QCOMPARE(FieldInput::inserted(before, after), inserted);
}

void FieldInputTest::admits_data()
{
    QTest::addColumn<int>("what");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("admitted");
    // Only the inserted part is checked against the kind. Deleting from "1234 5678" is admitted
    // even though a blank is present, since nothing was inserted. In "12 34" to "12 345", only "5"
    // is inserted. A field of kind Nothing can be emptied but not typed into.
    QTest::newRow("amount with a minus") << int(Accepts::Amount) << "0,00" << "-1.000,50" << false;
    QTest::newRow("amount with a blank") << int(Accepts::Amount) << "0,00" << "1 000,50" << false;
    QTest::newRow("amount") << int(Accepts::Amount) << "" << "1.000,50" << true;
    QTest::newRow("digits with a blank") << int(Accepts::Digits) << "" << "1234 5678" << false;
    QTest::newRow("digits with a comma") << int(Accepts::Digits) << "" << "12,5" << false;
    QTest::newRow("digits") << int(Accepts::Digits) << "12" << "12345" << true;
    QTest::newRow("deleting from a text the program put in")
        << int(Accepts::Digits) << "1234 5678" << "1234 567" << true;
    QTest::newRow("adding digits beside one") << int(Accepts::Digits) << "12 34" << "12 345" << true;
    QTest::newRow("list only") << int(Accepts::Nothing) << "" << "05" << false;
    QTest::newRow("list only, emptied") << int(Accepts::Nothing) << "05" << "" << true;
    QTest::newRow("free text") << int(Accepts::Anything) << "" << "a.b-c" << true;
}

void FieldInputTest::admits()
{
    QFETCH(int, what);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, admitted);
    QCOMPARE(FieldInput::admits(Accepts(what), before, after), admitted);
}

void FieldInputTest::pastedBlanks_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("kept");
    // Blanks inside a pasted run, including no-break blanks, are dropped. In the card-number row,
    // the prefix is "12" and the suffix is "34", so "4111 1111" shrinks to "41111111". A single
    // typed blank stays, and so do blanks outside the inserted part.
    QTest::newRow("IBAN pasted in groups") << "" << "IT60 X054 2811 1010 0000 0123 456" << "IT60X0542811101000000123456";
    QTest::newRow("card number pasted into the middle") << "1234" << "124111 111134" << "124111111134";
    QTest::newRow("no-break blanks") << "" << QStringLiteral("0123\u00A04567") << "01234567";
    QTest::newRow("a blank typed") << "IT60" << "IT60 " << "IT60 ";
    QTest::newRow("a blank typed inside") << "IT60X" << "IT60 X" << "IT60 X";
    QTest::newRow("blanks the program put in stay") << "4111 1111" << "4111 111" << "4111 111";
}

void FieldInputTest::pastedBlanks()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, kept);
    QCOMPARE(FieldInput::withoutPastedBlanks(before, after), kept);
}

QTEST_APPLESS_MAIN(FieldInputTest)
#include "tst_fieldinput.moc"
