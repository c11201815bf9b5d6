#include "export/Spreadsheet.h"

#include "app/AtomicFile.h"
#include "app/Text.h"
#include "register/ExactAmount.h"

#include <QDate>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Spreadsheet {

namespace {

// Everything before the header row; the sheet name goes between the halves.
const char kHead[] =
    "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
    "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
    "xmlns=\"http://www.w3.org/TR/REC-html40\">"
    "<head>"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
    "<!--[if gte mso 9]><xml>"
    "<x:ExcelWorkbook>"
    "<x:ExcelWorksheets>"
    "<x:ExcelWorksheet>"
    "<x:Name>";
const char kAfterName[] =
    "</x:Name>"
    "<x:WorksheetOptions>"
    "<x:Selected/>"
    "<x:Panes>"
    "<x:Pane>"
    "<x:Number>1</x:Number>"
    "<x:ActiveRow>3</x:ActiveRow>"
    "</x:Pane>"
    "</x:Panes>"
    "<x:ProtectContents>False</x:ProtectContents>"
    "<x:ProtectObjects>False</x:ProtectObjects>"
    "<x:ProtectScenarios>False</x:ProtectScenarios>"
    "</x:WorksheetOptions>"
    "</x:ExcelWorksheet>"
    "</x:ExcelWorksheets>"
    "</x:ExcelWorkbook>"
    "</xml><![endif]-->"
    "</head>"
    "<body>"
    "<table x:str>";
const char kTail[] = "</table></body></html>";

const char kHeaderCell[] = "<td style=\"text-align: left; font-weight: bold;\" width=";
// A text cell: Excel reads the text format from mso-number-format,
// LibreOffice from sdnum (Italian, text format).
const char kDataCell[] = "<td style=\"text-align: left; mso-number-format:'\\@';\" sdnum=\"1040;0;@\">";
// A value cell: Excel takes the value from x:num, LibreOffice from sdval;
// both values are written with a decimal point, which sdnum's first part
// (1033, English) tells LibreOffice, and its format is Italian (1040).
const char kAmountCell[] = "<td style=\"text-align: right; mso-number-format:'\\#\\,\\#\\#0\\.";
const char kDateCell[] = "<td style=\"text-align: right; mso-number-format:'dd\\/mm\\/yyyy';\" x:num=\"";
const char kCellEnd[] = "</td>";

// Collects the file in pieces and hands them to the device in large blocks.
// A cell goes from its text straight into the block, trimmed, escaped and
// encoded in one pass, with no string of its own on the way: an export of a
// hundred thousand cards writes millions of cells.
class Buffer {
public:
    explicit Buffer(QIODevice &out)
        : m_out(out)
        , m_bytes(Block)
    {
    }

    template <size_t N>
    void add(const char (&text)[N])
    {
        add(text, N - 1);
    }
    void add(const QByteArray &bytes) { add(bytes.constData(), size_t(bytes.size())); }

    // The text (trimmed for a cell) with "&", "<" and ">" escaped, in
    // Windows-1252.
    void addText(const QString &text, bool trim = true)
    {
        const QChar *chars = text.constData();
        qsizetype begin = 0;
        qsizetype end = text.size();
        while (trim && begin < end && chars[begin].unicode() <= 32)
            ++begin;
        while (trim && end > begin && chars[end - 1].unicode() <= 32)
            --end;
        for (qsizetype i = begin; i < end; ++i) {
            if (m_used + MaxPerChar > Block)
                flush();
            const QChar c = chars[i];
            switch (c.unicode()) {
            case '&':
                put("&amp;", 5);
                break;
            case '<':
                put("&lt;", 4);
                break;
            case '>':
                put("&gt;", 4);
                break;
            default:
                if (c.unicode() < 0x80) {
                    m_bytes[m_used++] = char(c.unicode());
                    break;
                }
                // One character outside the code page, one "?".
                if (c.isHighSurrogate() && i + 1 < end && chars[i + 1].isLowSurrogate())
                    ++i;
                m_bytes[m_used++] = Text::cp1252Byte(c);
            }
        }
    }

    // The opening tag of an amount or date cell holding a value.
    void addValueCell(Kind kind, const QByteArray &value, int decimals)
    {
        if (kind == Kind::Date) {
            add(kDateCell);
            add(value);
            add("\" sdval=\"");
            add(value);
            add("\" sdnum=\"1033;1040;GG/MM/AAAA\">");
            return;
        }
        const QByteArray zeros(decimals, '0');
        add(kAmountCell);
        add(zeros);
        add("';\" x:num=\"");
        add(value);
        add("\" sdval=\"");
        add(value);
        add("\" sdnum=\"1033;1040;#.##0,");
        add(zeros);
        add("\">");
    }

    bool finish()
    {
        flush();
        return m_ok;
    }

private:
    static constexpr size_t Block = 1 << 16;
    static constexpr size_t MaxPerChar = 5; // "&amp;"

    void put(const char *text, size_t size)
    {
        std::memcpy(m_bytes.data() + m_used, text, size);
        m_used += size;
    }
    void add(const char *text, size_t size)
    {
        if (m_used + size > Block)
            flush();
        if (size > Block) {
            write(text, size);
            return;
        }
        put(text, size);
    }
    void flush()
    {
        write(m_bytes.data(), m_used);
        m_used = 0;
    }
    void write(const char *data, size_t size)
    {
        if (m_ok && size > 0 && m_out.write(data, qint64(size)) != qint64(size))
            m_ok = false;
    }

    QIODevice &m_out;
    std::vector<char> m_bytes;
    size_t m_used = 0;
    bool m_ok = true;
};

} // namespace

QString escaped(const QString &text)
{
    const auto special = [](QChar c) { return c == u'&' || c == u'<' || c == u'>'; };
    if (std::none_of(text.cbegin(), text.cend(), special))
        return text;
    QString result;
    result.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            result += QLatin1String("&amp;");
            break;
        case '<':
            result += QLatin1String("&lt;");
            break;
        case '>':
            result += QLatin1String("&gt;");
            break;
        default:
            result += c;
        }
    }
    return result;
}

bool amountValue(const QString &text, QByteArray *value, int *decimals)
{
    const QString trimmed = Text::trimmed(text);
    if (trimmed.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return false;
    ExactAmount::Units units = 0;
    if (!ExactAmount::read(trimmed, &units))
        return false;
    // The reader took the text as an amount written without an exponent:
    // its value is its sign and digits, the comma turned into a point.
    // Written from the text itself, which is much faster than from the
    // units on exports of hundreds of thousands of cards.
    QByteArray integer;
    QByteArray fraction;
    bool negative = false;
    bool inFraction = false;
    for (const QChar c : trimmed) {
        if (c == QLatin1Char('-'))
            negative = true;
        else if (c == QLatin1Char(','))
            inFraction = true;
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            (inFraction ? fraction : integer) += char(c.unicode());
    }
    // More decimals than the reader keeps would have been rounded away.
    if (fraction.size() > ExactAmount::Decimals)
        return false;
    while (integer.size() > 1 && integer.startsWith('0'))
        integer.remove(0, 1);
    if (integer.isEmpty())
        integer = "0";
    while (fraction.endsWith('0'))
        fraction.chop(1);
    // A spreadsheet keeps 15 significant digits.
    qsizetype significant = integer == "0" ? 0 : integer.size();
    if (significant == 0) {
        qsizetype zeros = 0;
        while (zeros < fraction.size() && fraction.at(zeros) == '0')
            ++zeros;
        significant = fraction.size() - zeros;
    } else {
        significant += fraction.size();
    }
    if (significant > 15)
        return false;
    QByteArray plain;
    if (negative && units != 0)
        plain += '-';
    plain += integer;
    if (!fraction.isEmpty())
        plain += '.' + fraction;
    *value = plain;
    *decimals = int(fraction.size());
    return true;
}

bool dateValue(const QString &text, qint64 *serial)
{
    // Read by hand: an export may hold hundreds of thousands of dates.
    const QString trimmed = Text::trimmed(text);
    if (trimmed.size() != 10 || trimmed.at(2) != QLatin1Char('/') || trimmed.at(5) != QLatin1Char('/'))
        return false;
    auto number = [&trimmed](int from, int count, int *value) {
        *value = 0;
        for (int i = from; i < from + count; ++i) {
            const QChar c = trimmed.at(i);
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            *value = *value * 10 + (c.unicode() - '0');
        }
        return true;
    };
    int day = 0;
    int month = 0;
    int year = 0;
    if (!number(0, 2, &day) || !number(3, 2, &month) || !number(6, 4, &year))
        return false;
    const QDate date(year, month, day);
    if (!date.isValid() || date < QDate(1900, 3, 1))
        return false;
    *serial = QDate(1899, 12, 30).daysTo(date);
    return true;
}

bool write(QIODevice &out, const QString &sheetName, const QList<Column> &columns,
           const QList<QStringList> &rows)
{
    Buffer buffer(out);
    buffer.add(kHead);
    buffer.addText(sheetName, false);
    buffer.add(kAfterName);

    buffer.add("<tr>");
    for (const Column &column : columns) {
        buffer.add(kHeaderCell);
        buffer.add(QByteArray::number(column.width));
        buffer.add(">");
        buffer.addText(column.title);
        buffer.add(kCellEnd);
    }
    buffer.add("</tr>");

    QByteArray value;
    for (const QStringList &row : rows) {
        buffer.add("<tr>");
        for (int c = 0; c < columns.size(); ++c) {
            const QString cell = c < row.size() ? row.at(c) : QString();
            const Kind kind = columns.at(c).kind;
            bool typed = false;
            if (kind == Kind::Amount) {
                int decimals = 0;
                typed = amountValue(cell, &value, &decimals);
                if (typed)
                    buffer.addValueCell(kind, value, qMax(2, decimals));
            } else if (kind == Kind::Date) {
                qint64 serial = 0;
                typed = dateValue(cell, &serial);
                if (typed)
                    buffer.addValueCell(kind, QByteArray::number(serial), 0);
            }
            if (!typed)
                buffer.add(kDataCell);
            buffer.addText(cell);
            buffer.add(kCellEnd);
        }
        buffer.add("</tr>");
    }
    buffer.add(kTail);
    return buffer.finish();
}

bool save(const QString &path, const QString &sheetName, const QList<Column> &columns,
          const QList<QStringList> &rows)
{
    return bool(AtomicFile::replace(path, [&](QIODevice &out) {
        return write(out, sheetName, columns, rows);
    }));
}

} // namespace Spreadsheet
