/*
 * Reads the first sheet of an .xlsx or .ods workbook out of its zip, one row per call. open()
 * picks the format by which entry the zip holds. startXlsx() loads the shared strings and the
 * table of date styles, then leaves the single QXmlStreamReader on the sheet entry; startOds()
 * leaves it just inside the first table of content.xml. Each next() pulls tokens from that same
 * parser until a row with content ends, so the parser's position is the state carried between
 * calls. openEntry() keeps one zip entry open at a time, and progress() measures how far into it
 * reading has gone.
 */
#include "import/WorkbookReader.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>

#include <quazip.h>
#include <quazipfile.h>

#include <algorithm>
#include <cmath>

namespace {

// Columns and rows beyond what any spreadsheet program makes: a damaged or
// hostile file cannot make a row or a sheet without end.
constexpr int MaxColumns = 16384;
// MaxRows is checked against m_rowsGiven, the rows given out, so empty rows that are passed over
// do not count toward it.
constexpr qint64 MaxRows = 1048576;

const QString Damaged = QStringLiteral("il foglio di calcolo \u00E8 danneggiato o incompleto");

// Reads the leading capital letters of a reference as a base-26 column, with A as 1, and returns
// it counted from 0. "AB12" gives 1, then 1*26+2 = 28, so 27. "XFD" gives exactly 16384, so 16383,
// the last allowed column. A reference starting with a digit or a lower-case letter leaves column
// at 0 and returns -1, as does one past MaxColumns; setRowCell() drops both.
int columnOfReference(const QString &reference)
{
    int column = 0;
    for (const QChar c : reference) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            break;
        column = column * 26 + (c.unicode() - 'A' + 1);
        if (column > MaxColumns)
            return -1;
    }
    return column - 1;
}

// Built-in number formats of Office Open XML that show a date.
bool builtInDateFormat(int id)
{
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

// A format code shows a date when it has day, month or year letters outside
// quotes and brackets (elapsed hours "[h]" and colours are not dates).
bool dateFormatCode(const QString &code)
{
    // Returns at the first date letter it meets. The result is true unless the whole code, quoted
    // text included, has an h and no d. So "h:mm" and "[h]:mm" count as times, while "dd/mm/yyyy"
    // and "dd/mm/yyyy hh:mm" count as dates.
    bool quoted = false;
    bool bracket = false;
    for (const QChar c : code) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('['))
            bracket = true;
        else if (!quoted && c == QLatin1Char(']'))
            bracket = false;
        else if (!quoted && !bracket
                 && (c == QLatin1Char('d') || c == QLatin1Char('y') || c == QLatin1Char('D')
                     || c == QLatin1Char('Y') || c == QLatin1Char('m') || c == QLatin1Char('M')))
            return !code.contains(QLatin1String("h"), Qt::CaseInsensitive)
                || code.contains(QLatin1Char('d'), Qt::CaseInsensitive);
    }
    return false;
}

// Resolves a relationship Target relative to the folder, or from the zip's root when it starts
// with "/". "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", and cleanPath folds "..", so
// "../x.xml" gives "x.xml".
QString relativeTo(const QString &folder, const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    return QDir::cleanPath(folder + QLatin1Char('/') + target);
}

// Pads the row with empty cells up to the column, so a cell keeps its place when earlier cells are
// missing: column 2 on an empty row gives ["", "", text]. Empty texts add nothing, so blank cells
// far to the right never grow the row.
void setRowCell(QStringList &row, int column, const QString &text)
{
    if (column < 0 || column >= MaxColumns || text.isEmpty())
        return;
    while (row.size() <= column)
        row.append(QString());
    row[column] = text;
}

} // namespace

WorkbookReader::WorkbookReader() = default;
// m_entry is closed here; being declared after m_zip, it is also destroyed before the zip it reads
// from.
WorkbookReader::~WorkbookReader()
{
    if (m_entry && m_entry->isOpen())
        m_entry->close();
}

// Whole values below 1e15 in size print as integers ("12.0" gives "12"). Others keep up to 15
// significant digits, with the point turned into a comma ("1234.5" gives "1234,5"). Text that is
// not a finite number comes back trimmed.
QString WorkbookReader::numberText(const QString &xmlNumber)
{
    bool ok = false;
    const double value = xmlNumber.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return xmlNumber.trimmed();
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    QString text = QString::number(value, 'g', 15);
    // When 15 digits need an exponent, fixed notation with 12 decimals is used and trailing zeros
    // and the point are dropped. For example, 0.00001 gives "0,00001" and 1e15 gives
    // "1000000000000000"; a tiny value such as 1e-13 ends as "0".
    if (text.contains(QLatin1Char('e'))) {
        text = QString::number(value, 'f', 12);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

// Counts whole days from the base date in the code; floor drops the fraction (a time of day), so
// 45000.75 counts as 45000 days. Serials that are not finite, below 1 or above the upper bound
// give an empty string, and the caller then shows the number instead.
QString WorkbookReader::serialDate(double serial)
{
    if (!std::isfinite(serial) || serial < 1 || serial > 2958465)
        return QString();
    const QDate date = QDate(1899, 12, 30).addDays(qint64(std::floor(serial)));
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString WorkbookReader::isoDate(const QString &text)
{
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// A zip holding both xl/workbook.xml and content.xml reads as .xlsx, since that entry is looked
// for first. The reader is returned only after the start step has left the parser on the sheet; on
// any failure the unique_ptr frees it.
std::unique_ptr<WorkbookReader> WorkbookReader::open(const QString &path, QString *error)
{
    std::unique_ptr<WorkbookReader> reader(new WorkbookReader);
    reader->m_zip = std::make_unique<QuaZip>(path);
    if (!reader->m_zip->open(QuaZip::mdUnzip)) {
        *error = Damaged;
        return nullptr;
    }
    const QStringList names = reader->m_zip->getFileNameList();
    if (names.contains(QStringLiteral("xl/workbook.xml"))) {
        reader->m_kind = Kind::Xlsx;
        if (!reader->startXlsx(error))
            return nullptr;
    } else if (names.contains(QStringLiteral("content.xml"))) {
        reader->m_kind = Kind::Ods;
        if (!reader->startOds(error))
            return nullptr;
    } else {
        *error = QStringLiteral("il file \u00E8 un archivio compresso ma non un foglio di calcolo (.xlsx o .ods)");
        return nullptr;
    }
    return reader;
}

// Closes the previous entry and clears the parser before choosing the new entry, so every entry is
// read from its start by a fresh parser. Returns false when the zip has no entry of that name or
// the entry cannot be opened.
bool WorkbookReader::openEntry(const QString &name)
{
    if (m_entry && m_entry->isOpen())
        m_entry->close();
    m_entry.reset();
    m_xml.clear();
    if (!m_zip->setCurrentFile(name))
        return false;
    QuaZipFileInfo64 info;
    m_entrySize = m_zip->getCurrentFileInfo(&info) ? qint64(info.uncompressedSize) : 0;
    m_entry = std::make_unique<QuaZipFile>(m_zip.get());
    if (!m_entry->open(QIODevice::ReadOnly))
        return false;
    m_xml.setDevice(m_entry.get());
    return true;
}

bool WorkbookReader::xmlFailed()
{
    return fail(Damaged + QStringLiteral(" (") + m_xml.errorString() + QLatin1Char(')'));
}

bool WorkbookReader::startXlsx(QString *error)
{
    // The first sheet: the workbook names it, its relationships locate it.
    QString firstSheetId;
    // workbook.xml is required. The loop stops at the first sheet element and takes the attribute
    // whose local name is id, the relationship id rather than sheetId.
    if (!openEntry(QStringLiteral("xl/workbook.xml"))) {
        *error = Damaged;
        return false;
    }
    while (!m_xml.atEnd() && !m_xml.hasError() && firstSheetId.isEmpty()) {
        if (m_xml.readNext() == QXmlStreamReader::StartElement && m_xml.name() == QLatin1String("sheet")) {
            for (const QXmlStreamAttribute &attribute : m_xml.attributes())
                if (attribute.name() == QLatin1String("id"))
                    firstSheetId = attribute.value().toString();
        }
    }
    QString sheetPath = QStringLiteral("xl/worksheets/sheet1.xml");
    if (!firstSheetId.isEmpty() && openEntry(QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        while (!m_xml.atEnd() && !m_xml.hasError()) {
            if (m_xml.readNext() == QXmlStreamReader::StartElement
                && m_xml.name() == QLatin1String("Relationship")
                && m_xml.attributes().value(QLatin1String("Id")) == firstSheetId) {
                sheetPath = relativeTo(QStringLiteral("xl"),
                                       m_xml.attributes().value(QLatin1String("Target")).toString());
                break;
            }
        }
    }
    // Shared strings are optional; without them, cells of type s read as empty. Each si is
    // appended in order, so a cell holding n reads the n-th one. Rich-text runs have their t texts
    // joined, while t texts nested in rPh are left out; phonetic counts how deep inside rPh the
    // parser is.
    if (openEntry(QStringLiteral("xl/sharedStrings.xml"))) {
        QString current;
        bool inItem = false;
        int phonetic = 0;
        while (!m_xml.atEnd() && !m_xml.hasError()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                if (m_xml.name() == QLatin1String("si")) {
                    inItem = true;
                    current.clear();
                } else if (m_xml.name() == QLatin1String("rPh")) {
                    ++phonetic;
                } else if (inItem && phonetic == 0 && m_xml.name() == QLatin1String("t")) {
                    current += m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
                }
            } else if (token == QXmlStreamReader::EndElement) {
                if (m_xml.name() == QLatin1String("si")) {
                    m_sharedStrings.push_back(current);
                    inItem = false;
                } else if (m_xml.name() == QLatin1String("rPh")) {
                    --phonetic;
                }
            }
        }
        if (m_xml.hasError()) {
            *error = Damaged;
            return false;
        }
    }
    // Builds one flag per xf inside cellXfs, in file order, which is the index a cell's s
    // attribute gives. An xf is a date style when its numFmtId is a built-in date format or a
    // custom numFmt, met earlier in the file, whose code shows a date. xf elements outside cellXfs
    // are not counted.
    if (openEntry(QStringLiteral("xl/styles.xml"))) {
        std::vector<int> dateFormats;
        bool inCellXfs = false;
        while (!m_xml.atEnd() && !m_xml.hasError()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                const auto attributes = m_xml.attributes();
                if (m_xml.name() == QLatin1String("numFmt")) {
                    if (dateFormatCode(attributes.value(QLatin1String("formatCode")).toString()))
                        dateFormats.push_back(attributes.value(QLatin1String("numFmtId")).toInt());
                } else if (m_xml.name() == QLatin1String("cellXfs")) {
                    inCellXfs = true;
                } else if (inCellXfs && m_xml.name() == QLatin1String("xf")) {
                    const int id = attributes.value(QLatin1String("numFmtId")).toInt();
                    m_dateStyles.push_back(builtInDateFormat(id)
                                           || std::find(dateFormats.begin(), dateFormats.end(), id)
                                                  != dateFormats.end());
                }
            } else if (token == QXmlStreamReader::EndElement && m_xml.name() == QLatin1String("cellXfs")) {
                inCellXfs = false;
            }
        }
    }
    if (!openEntry(sheetPath)) {
        *error = Damaged;
        return false;
    }
    return true;
}

bool WorkbookReader::startOds(QString *error)
{
    // Stops just after the start of the first table of the OpenDocument table namespace (URI
    // ending ":table:1.0"), so nextOds() reads that sheet. With no such table, the error names
    // either a damaged file or a workbook with no sheet.
    if (!openEntry(QStringLiteral("content.xml"))) {
        *error = Damaged;
        return false;
    }
    while (!m_xml.atEnd() && !m_xml.hasError()) {
        if (m_xml.readNext() == QXmlStreamReader::StartElement && m_xml.name() == QLatin1String("table")
            && m_xml.namespaceUri().endsWith(QLatin1String(":table:1.0")))
            return true;
    }
    *error = m_xml.hasError() ? Damaged : QStringLiteral("il foglio di calcolo non contiene alcun foglio");
    return false;
}

bool WorkbookReader::next(QStringList &row)
{
    if (!m_error.isEmpty())
        return false;
    return m_kind == Kind::Xlsx ? nextXlsx(row) : nextOds(row);
}

// Called with the parser on a c start element, it reads through the c end element, so nextXlsx()
// resumes after the cell. v holds the stored value and t the inline text. The formula f and any
// rPh are skipped, so their text is never taken as the cell's.
QString WorkbookReader::xlsxCell(const QString &type, int style)
{
    QString value;
    QString inline_;
    bool hasValue = false;
    while (!m_xml.atEnd() && !m_xml.hasError()) {
        const auto token = m_xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (m_xml.name() == QLatin1String("v")) {
                value = m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
                hasValue = true;
            } else if (m_xml.name() == QLatin1String("t")) {
                inline_ += m_xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (m_xml.name() == QLatin1String("f") || m_xml.name() == QLatin1String("rPh")) {
                m_xml.skipCurrentElement();
            }
        } else if (token == QXmlStreamReader::EndElement && m_xml.name() == QLatin1String("c")) {
            break;
        }
    }
    // The t attribute picks the reading. inlineStr returns the inline text even without v; any
    // other type with no v is empty. For s, an unreadable or out-of-range index gives empty. A b
    // value gives "Sì" only for 1, and an e (error) value gives empty.
    if (type == QLatin1String("inlineStr"))
        return inline_;
    if (!hasValue)
        return QString();
    if (type == QLatin1String("s")) {
        bool ok = false;
        const qulonglong index = value.trimmed().toULongLong(&ok);
        return ok && index < m_sharedStrings.size() ? m_sharedStrings[size_t(index)] : QString();
    }
    if (type == QLatin1String("str"))
        return value;
    if (type == QLatin1String("b"))
        return value.trimmed() == QLatin1String("1") ? QStringLiteral("S\u00EC") : QStringLiteral("No");
    if (type == QLatin1String("e"))
        return QString();
    if (type == QLatin1String("d"))
        return isoDate(value);
    // Any other type is a number; style -1 (no s attribute) never counts as a date. With a date
    // style, the value goes through serialDate(). If the value does not parse or the serial is out
    // of range, the number text is shown.
    if (style >= 0 && size_t(style) < m_dateStyles.size() && m_dateStyles[size_t(style)]) {
        bool ok = false;
        const QString date = serialDate(value.toDouble(&ok));
        if (ok && !date.isEmpty())
            return date;
    }
    return numberText(value);
}

// Pulls tokens until a row ends with content, leaving the parser after that row for the next call.
// The row number comes from the row's r attribute, or follows the last one when r is missing. A
// cell with no r takes the column after the previous cell: c r="C3" fills column 2, and a next c
// without r fills column 3. Rows that tidyRow() leaves empty are passed over.
bool WorkbookReader::nextXlsx(QStringList &row)
{
    row.clear();
    int nextColumn = 0;
    bool inRow = false;
    while (!m_xml.atEnd() && !m_xml.hasError()) {
        const auto token = m_xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (m_xml.name() == QLatin1String("row")) {
                bool numbered = false;
                const qint64 number = m_xml.attributes().value(QLatin1String("r")).toLongLong(&numbered);
                m_rowNumber = numbered ? number : m_rowNumber + 1;
                inRow = true;
                row.clear();
                nextColumn = 0;
            } else if (inRow && m_xml.name() == QLatin1String("c")) {
                const auto attributes = m_xml.attributes();
                const QString reference = attributes.value(QLatin1String("r")).toString();
                const int column = reference.isEmpty() ? nextColumn : columnOfReference(reference);
                const QString type = attributes.value(QLatin1String("t")).toString();
                bool styled = false;
                const int style = attributes.value(QLatin1String("s")).toInt(&styled);
                setRowCell(row, column, xlsxCell(type, styled ? style : -1));
                nextColumn = column + 1;
            }
        } else if (token == QXmlStreamReader::EndElement && m_xml.name() == QLatin1String("row")) {
            inRow = false;
            tidyRow(row);
            if (!row.isEmpty()) {
                if (++m_rowsGiven > MaxRows)
                    return fail(QStringLiteral("il foglio ha pi\u00F9 righe di quante un foglio di calcolo ne contenga"));
                return true;
            }
        }
    }
    if (m_xml.hasError())
        return xmlFailed();
    return false;
}

// Called with the parser on a cell's start element. The attributes are taken first, because
// readNext() moves past them; they are matched by local name, so the namespace prefix does not
// matter.
QString WorkbookReader::odsCell()
{
    const auto attributes = m_xml.attributes();
    QString valueType;
    QString value;
    QString dateValue;
    QString booleanValue;
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.name() == QLatin1String("value-type"))
            valueType = attribute.value().toString();
        else if (attribute.name() == QLatin1String("value"))
            value = attribute.value().toString();
        else if (attribute.name() == QLatin1String("date-value"))
            dateValue = attribute.value().toString();
        else if (attribute.name() == QLatin1String("boolean-value"))
            booleanValue = attribute.value().toString();
    }
    // The text of the cell: its paragraphs on lines of their own.
    QString text;
    // depth counts child elements open inside the cell; the end element met at depth 0 is the
    // cell's own and stops the loop. Characters lying directly in the cell, at depth 0, are not
    // taken.
    int paragraphs = 0;
    int depth = 0;
    while (!m_xml.atEnd() && !m_xml.hasError()) {
        const auto token = m_xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const auto name = m_xml.name();
            if (name == QLatin1String("p")) {
                if (paragraphs++ > 0)
                    text += QLatin1Char('\n');
            } else if (name == QLatin1String("s")) {
                const int count = m_xml.attributes().value(QLatin1String("text:c")).toInt();
                text += QString(qBound(1, count, 1000), QLatin1Char(' '));
            } else if (name == QLatin1String("tab")) {
                text += QLatin1Char('\t');
            } else if (name == QLatin1String("line-break")) {
                text += QLatin1Char('\n');
            } else if (name == QLatin1String("annotation")) {
                // skipCurrentElement() also consumes the annotation's end element, so the depth
                // counted for it is taken back here; the comment's text never joins the cell's.
                m_xml.skipCurrentElement();
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth-- == 0)
                break;
        } else if (token == QXmlStreamReader::Characters && depth > 0) {
            text += m_xml.text();
        }
    }
    // The stored value wins over the shown text: a percentage gives its fraction, so 0.25 shows as
    // "0,25" rather than 25%. The text is used when the value is missing, or when date-value is
    // not a date.
    if (valueType == QLatin1String("float") || valueType == QLatin1String("currency")
        || valueType == QLatin1String("percentage"))
        return value.isEmpty() ? text : numberText(value);
    if (valueType == QLatin1String("date")) {
        const QString date = isoDate(dateValue);
        return date.isEmpty() ? text : date;
    }
    if (valueType == QLatin1String("boolean"))
        return booleanValue == QLatin1String("true") ? QStringLiteral("S\u00EC") : QStringLiteral("No");
    return text;
}

// Gives out the stored copies of a repeated row first, one per call, each with its own row number.
bool WorkbookReader::nextOds(QStringList &row)
{
    if (m_repeatsLeft > 0) {
        --m_repeatsLeft;
        ++m_rowNumber;
        row = m_repeatedRow;
        return true;
    }
    row.clear();
    if (m_done)
        return false;
    // Empty cells are only counted, and are written out only when a cell with text follows.
    // Trailing blanks, often repeated to the column limit, therefore never grow the row. Cells
    // "a", three empty, "b" give ["a", "", "", "", "b"], while "a" followed by 16000 empty cells
    // gives ["a"].
    int pendingEmpty = 0;
    qint64 rowRepeats = 1;
    while (!m_xml.atEnd() && !m_xml.hasError()) {
        const auto token = m_xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const auto name = m_xml.name();
            if (name == QLatin1String("table-row")) {
                row.clear();
                pendingEmpty = 0;
                ++m_rowNumber;
                rowRepeats = qMax(1, m_xml.attributes().value(QLatin1String("table:number-rows-repeated")).toInt());
            } else if (name == QLatin1String("table-cell") || name == QLatin1String("covered-table-cell")) {
                const int repeats = qBound(
                    1, m_xml.attributes().value(QLatin1String("table:number-columns-repeated")).toInt(), MaxColumns);
                const QString text = odsCell();
                if (text.isEmpty()) {
                    pendingEmpty = qMin(MaxColumns, pendingEmpty + repeats);
                    continue;
                }
                for (int k = 0; k < pendingEmpty && row.size() < MaxColumns; ++k)
                    row.append(QString());
                pendingEmpty = 0;
                for (int k = 0; k < repeats && row.size() < MaxColumns; ++k)
                    row.append(text);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            const auto name = m_xml.name();
            if (name == QLatin1String("table-row")) {
                tidyRow(row);
                // An empty row is passed over, but its repeats still advance the row number: an
                // empty row repeated 1000 times moves it on by 1000.
                if (row.isEmpty()) {
                    m_rowNumber += rowRepeats - 1;
                    continue;
                }
                // Every copy is counted at once, so the limit catches a row repeated past MaxRows
                // before any copy goes out. The first copy is returned now, and the rest wait in
                // m_repeatedRow and m_repeatsLeft.
                m_rowsGiven += rowRepeats;
                if (m_rowsGiven > MaxRows)
                    return fail(QStringLiteral("il foglio ha pi\u00F9 righe di quante un foglio di calcolo ne contenga"));
                if (rowRepeats > 1) {
                    m_repeatedRow = row;
                    m_repeatsLeft = rowRepeats - 1;
                }
                return true;
            }
            if (name == QLatin1String("table") && m_xml.namespaceUri().endsWith(QLatin1String(":table:1.0"))) {
                m_done = true; // the first sheet only
                return false;
            }
        }
    }
    if (m_xml.hasError())
        return xmlFailed();
    return fail(Damaged);
}

int WorkbookReader::progress() const
{
    // Per mille of the current entry read, from its position over its uncompressed size: 1000000
    // of 4000000 bytes gives 250. It is capped at 1000, and stays 0 when no entry is open or the
    // size is unknown.
    if (!m_entry || m_entrySize <= 0)
        return 0;
    return int(qMin<qint64>(1000, m_entry->pos() * 1000 / m_entrySize));
}
