#include "export/Spreadsheet.h"

#include "app/AtomicFile.h"
#include "app/Text.h"

#include <QIODevice>

#include <algorithm>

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
// Excel reads the table's x:str; LibreOffice reads sdnum, Italian text format.
const char kDataCell[] = "<td style=\"text-align: left;\" sdnum=\"1040;0;@\">";
const char kCellEnd[] = "</td>";

// Collects the file in pieces and hands them to the device in large blocks.
class Buffer {
public:
    explicit Buffer(QIODevice &out)
        : m_out(out)
    {
        m_bytes.reserve(Block + 4096);
    }

    void add(const char *text) { m_bytes.append(text); spill(); }
    void add(const QByteArray &bytes) { m_bytes.append(bytes); spill(); }
    void addCell(const QString &text) { add(Text::toCp1252(escaped(Text::trimmed(text)))); }

    bool finish()
    {
        flush();
        return m_ok;
    }

private:
    static constexpr int Block = 1 << 16;

    void spill()
    {
        if (m_bytes.size() >= Block)
            flush();
    }
    void flush()
    {
        if (m_ok && !m_bytes.isEmpty() && m_out.write(m_bytes) != m_bytes.size())
            m_ok = false;
        m_bytes.clear();
    }

    QIODevice &m_out;
    QByteArray m_bytes;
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

bool write(QIODevice &out, const QString &sheetName, const QList<Column> &columns,
           const QList<QStringList> &rows)
{
    Buffer buffer(out);
    buffer.add(kHead);
    buffer.add(Text::toCp1252(escaped(sheetName)));
    buffer.add(kAfterName);

    buffer.add("<tr>");
    for (const Column &column : columns) {
        buffer.add(kHeaderCell);
        buffer.add(QByteArray::number(column.width));
        buffer.add(">");
        buffer.addCell(column.title);
        buffer.add(kCellEnd);
    }
    buffer.add("</tr>");

    for (const QStringList &row : rows) {
        buffer.add("<tr>");
        for (int c = 0; c < columns.size(); ++c) {
            buffer.add(kDataCell);
            buffer.addCell(c < row.size() ? row.at(c) : QString());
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
