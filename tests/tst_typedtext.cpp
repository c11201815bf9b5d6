/*
 * Checks TypedText::cursorAfterRule, which takes a text before and after an input rule changed it,
 * plus the cursor position in the old text, and returns where the cursor belongs in the new text.
 * Each data row gives the four values, and the test slot compares the call's result with the
 * expected position.
 */
#include "app/TypedText.h"

#include <QtTest>

class TypedTextTest : public QObject {
    Q_OBJECT
private slots:
    void cursorAfterRule_data();
    void cursorAfterRule();
};

void TypedTextTest::cursorAfterRule_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("expected");

    // "|" marks the cursor: before the rule, then after it.
    QTest::newRow("upper-casing: a|bc -> A|BC") << "abc" << 1 << "ABC" << 1;
    // The blank before the cursor is dropped, so the cursor moves back one place, from 1 to 0.
    QTest::newRow("blank typed first: _|ab -> |ab") << " ab" << 1 << "ab" << 0;
    QTest::newRow("blank typed last: ab_| -> ab|") << "ab " << 3 << "ab" << 2;
    QTest::newRow("blanks cut in front: __ab|c -> ab|c") << "  abc" << 4 << "abc" << 2;
    QTest::newRow("blanks cut behind the cursor: ab|__ -> ab|") << "ab  " << 2 << "ab" << 2;
    // This is the same text as the row above, with the cursor one blank further on; it still lands
    // at 2, just after the kept letters.
    QTest::newRow("blank left behind a deletion: ab_|_ -> ab|") << "ab  " << 3 << "ab" << 2;
    QTest::newRow("both ends pasted: _x_y_| -> x_y|") << " x y " << 5 << "x y" << 3;
    QTest::newRow("upper-casing keeps leading blanks: _a|b -> _A|B") << " ab" << 2 << " AB" << 2;
    // The tab is removed like a space even though the rest of the text is also upper-cased, so the
    // cursor goes from 1 to 0.
    QTest::newRow("a code below 32 is a blank: \\t|ab -> |AB") << "\tab" << 1 << "AB" << 0;
    QTest::newRow("all blanks: __| -> |") << "  " << 2 << "" << 0;
    QTest::newRow("cursor at the start stays: |_ab -> |ab") << " ab" << 0 << "ab" << 0;
}

void TypedTextTest::cursorAfterRule()
{
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, after);
    QFETCH(int, expected);
    QCOMPARE(TypedText::cursorAfterRule(before, cursor, after), expected);
}

QTEST_MAIN(TypedTextTest)
#include "tst_typedtext.moc"
