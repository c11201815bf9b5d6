// The spreadsheet file written from cells of any text: the archives' own
// fields and whatever is typed into the grid.
//
// Input: the first byte gives the number of columns (1 to 8) and their
// kinds (text, amount, date); the rest is the cells' texts in UTF-8, separated by zero bytes, row after row. The
// same bytes are also read as a customer record whose export row is added.
#include "FuzzSupport.h"

#include "app/Text.h"
#include "export/ui/ExpClienti.h"
#include "export/Spreadsheet.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QList>
#include <QStringList>

namespace {

// A tag ("<" to the next ">") or a text between tags, as a part of the file.
struct Token {
    bool tag;
    QByteArrayView bytes;
};

bool tokens(const QByteArray &html, QList<Token> &out)
{
    qsizetype i = 0;
    while (i < html.size()) {
        if (html.at(i) == '<') {
            const qsizetype end = html.indexOf('>', i);
            if (end < 0)
                return false;
            out.append({true, QByteArrayView(html).sliced(i, end - i + 1)});
            i = end + 1;
        } else {
            qsizetype end = html.indexOf('<', i);
            if (end < 0)
                end = html.size();
            out.append({false, QByteArrayView(html).sliced(i, end - i)});
            i = end;
        }
    }
    return true;
}

QByteArray escapedReference(const QByteArray &bytes)
{
    QByteArray result;
    for (const char c : bytes) {
        if (c == '&')
            result += "&amp;";
        else if (c == '<')
            result += "&lt;";
        else if (c == '>')
            result += "&gt;";
        else
            result += c;
    }
    return result;
}

QByteArray written(const QList<Spreadsheet::Column> &columns, const QList<QStringList> &rows)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    FUZZ_CHECK(Spreadsheet::write(buffer, QStringLiteral("Foglio"), columns, rows));
    return buffer.data();
}

// The opening tag of a cell that holds a value: its value twice, for Excel
// and for LibreOffice, and nothing from the cell's text but that value.
bool isValueCell(QByteArrayView tag)
{
    if (!tag.startsWith("<td style=\"text-align: right; mso-number-format:'"))
        return false;
    const QByteArray bytes = tag.toByteArray();
    const qsizetype num = bytes.indexOf(" x:num=\"");
    const qsizetype val = bytes.indexOf("\" sdval=\"");
    if (num < 0 || val < num)
        return false;
    const QByteArray value = bytes.mid(num + 8, val - num - 8);
    for (const char c : value) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-'))
            return false;
    }
    return !value.isEmpty() && bytes.mid(val + 9).startsWith(value + "\" sdnum=\"1033;1040;");
}

// The texts of the data cells, in order: what stands between each data
// cell's opening tag and its "</td>".
QList<QByteArray> cellTexts(const QList<Token> &all, QByteArrayView dataCell)
{
    QList<QByteArray> texts;
    for (qsizetype k = 0; k < all.size(); ++k) {
        if (!all[k].tag || (all[k].bytes != dataCell && !isValueCell(all[k].bytes)))
            continue;
        QByteArray text;
        while (++k < all.size() && !all[k].tag)
            text.append(all[k].bytes);
        FUZZ_CHECK(k < all.size() && all[k].bytes == "</td>");
        texts.append(text);
    }
    return texts;
}

void check(const QList<Spreadsheet::Column> &columns, const QList<QStringList> &rows)
{
    // The same table with a plain word in every cell gives the markup.
    QList<QStringList> plain;
    for (const QStringList &row : rows)
        plain.append(QStringList(columns.size(), QStringLiteral("x")));
    const QByteArray plainFile = written(columns, plain);
    const QByteArray file = written(columns, rows);
    QList<Token> expected;
    QList<Token> actual;
    FUZZ_CHECK(tokens(plainFile, expected));
    FUZZ_CHECK(tokens(file, actual));

    // No markup comes from a cell: the tags are those of the plain table,
    // but for the cells of amount and date columns that hold a value.
    QByteArrayView plainCell; // the tag before the first "x" of the plain table
    for (qsizetype k = 1; k < expected.size() && plainCell.isEmpty(); ++k) {
        if (!expected[k].tag && expected[k].bytes == "x")
            plainCell = expected[k - 1].bytes;
    }
    qsizetype e = 0;
    for (const Token &t : actual) {
        if (!t.tag)
            continue;
        while (e < expected.size() && !expected[e].tag)
            ++e;
        FUZZ_CHECK(e < expected.size()
                   && (expected[e].bytes == t.bytes || (expected[e].bytes == plainCell && isValueCell(t.bytes))));
        ++e;
    }
    while (e < expected.size() && !expected[e].tag)
        ++e;
    FUZZ_CHECK(e == expected.size());

    // Each cell holds its text trimmed, in Windows-1252, with "&", "<" and
    // ">" written as entities.
    if (rows.isEmpty())
        return;
    FUZZ_CHECK(!plainCell.isEmpty());
    const QList<QByteArray> texts = cellTexts(actual, plainCell);
    FUZZ_CHECK(texts.size() == rows.size() * columns.size());
    qsizetype n = 0;
    for (const QStringList &row : rows) {
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const QString cell = c < row.size() ? row.at(c) : QString();
            FUZZ_CHECK(texts.at(n++) == escapedReference(Text::toCp1252(Fuzz::referenceTrimmed(cell))));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int columnCount = 1 + data[0] % 8;
    QList<Spreadsheet::Column> columns;
    for (int c = 0; c < columnCount; ++c)
        columns.append({QStringLiteral("Colonna %1").arg(c + 1), 100 + c, Spreadsheet::Kind((data[0] / 8 + c) % 3)});
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QList<QStringList> rows;
    QStringList row;
    for (const QByteArray &cell : rest.split('\0')) {
        row.append(QString::fromUtf8(cell));
        if (row.size() == columnCount) {
            rows.append(row);
            row.clear();
        }
    }
    if (!row.isEmpty())
        rows.append(row); // a short last row: its missing cells are empty
    check(columns, rows);

    // The customer export of the same bytes read as a record.
    check(TfrmExpClienti::fileColumns(), {TfrmExpClienti::rowOf(rest)});
    return 0;
}
