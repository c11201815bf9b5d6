/*
 * Reads table rows out of HTML text in chunks. start looks at the first 4096 bytes to choose UTF-8
 * or Windows-1252, fill appends decoded 64 KiB chunks to a buffer and drops the part already read,
 * and next walks that buffer one character at a time, taking "<" as a tag only when a tag
 * character follows it. Cells collect text between <td> or <th> and their closing tag only inside
 * a <tr>, and a row is returned at </tr> when tidyRow leaves it non-empty. Without start, m_utf8
 * stays false and fill decodes as Windows-1252.
 */
#include "import/HtmlTableReader.h"

#include "app/Text.h"

#include <QIODevice>

namespace {

// Bytes read by each fill, and also how many consumed characters the buffer may hold before fill
// cuts them off.
constexpr qint64 Chunk = 1 << 16;

// A letter opens a tag, "/" closes one, "!" starts a comment or doctype and "?" a processing
// instruction; anything else after "<" is left as text.
bool tagStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('/') || c == QLatin1Char('!') || c == QLatin1Char('?');
}

// "td", "/tr", "br" ... of a tag's inside, lower case.
QString tagName(const QString &inside)
{
    // The name runs over letters and digits, with "/" allowed only at position 0: "td class=x"
    // gives "td", "/TR" gives "/tr", "br/" gives "br", and "!-- x" gives an empty name that
    // matches no tag.
    qsizetype end = 0;
    while (end < inside.size() && (inside.at(end).isLetterOrNumber() || (end == 0 && inside.at(0) == QLatin1Char('/'))))
        ++end;
    return Text::lowerAscii(inside.left(end));
}

} // namespace

HtmlTableReader::HtmlTableReader(QIODevice &device)
    : m_device(device)
{
}

bool HtmlTableReader::start()
{
    m_size = m_device.size();
    // peek does not move the read position, so the sniffed bytes are read again by fill; lower
    // case lets "Charset=UTF-8" match too.
    const QByteArray head = m_device.peek(4096).toLower();
    m_utf8 = head.contains("charset=utf-8") || head.startsWith("\xEF\xBB\xBF");
    if (m_utf8)
        m_decoder = QStringDecoder(QStringDecoder::Utf8);
    return true;
}

bool HtmlTableReader::fill()
{
    if (m_end)
        return false;
    // Cutting only after more than a chunk has been consumed keeps memory bounded without copying
    // the buffer on every fill; m_at goes to 0 because every index shifts.
    if (m_at > Chunk) {
        m_text.remove(0, m_at);
        m_at = 0;
    }
    const QByteArray bytes = m_device.read(Chunk);
    // An empty read, at end of data or on a read error, ends reading for good: m_end makes every
    // later fill return false.
    if (bytes.isEmpty()) {
        m_end = true;
        return false;
    }
    m_text += m_utf8 ? m_decoder.decode(bytes) : Text::fromCp1252(bytes);
    return true;
}

QString HtmlTableReader::decodeEntities(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Only a ";" at most 10 characters after the "&" can close an entity, so "a & b" far from
        // any ";" stays as it is.
        const qsizetype end = c == QLatin1Char('&') ? text.indexOf(QLatin1Char(';'), i) : -1;
        if (end < 0 || end - i > 10) {
            result += c;
            continue;
        }
        const QString name = text.mid(i + 1, end - i - 1);
        QString replacement;
        // Names are matched exactly and case-sensitively; "&nbsp;" becomes a plain space.
        if (name == QLatin1String("amp"))
            replacement = QStringLiteral("&");
        else if (name == QLatin1String("lt"))
            replacement = QStringLiteral("<");
        else if (name == QLatin1String("gt"))
            replacement = QStringLiteral(">");
        else if (name == QLatin1String("quot"))
            replacement = QStringLiteral("\"");
        else if (name == QLatin1String("apos"))
            replacement = QStringLiteral("'");
        else if (name == QLatin1String("nbsp"))
            replacement = QStringLiteral(" ");
        else if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            // "&#x41;" reads as hex 0x41 and "&#65;" as decimal 65, both giving "A".
            const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                                         : name.mid(1).toUInt(&ok, 10);
            // Zero, values above U+10FFFF and surrogate halves give no character, so the text
            // stays as written.
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t point = code;
                replacement = QString::fromUcs4(&point, 1);
            }
        }
        // An unknown entity keeps its "&" as text and the loop goes on at the next character, so
        // the name after it is copied too.
        if (replacement.isEmpty()) {
            result += c;
            continue;
        }
        result += replacement;
        // Jumps to the ";"; the loop's increment then moves past it.
        i = end;
    }
    return result;
}

bool HtmlTableReader::next(QStringList &row)
{
    // After a failure every further call returns false.
    if (!m_error.isEmpty())
        return false;
    row.clear();
    bool inRow = false;
    bool inCell = false;
    QString cell;
    for (;;) {
        if (m_at >= m_text.size() && !fill())
            break;
        const QChar c = m_text.at(m_at);
        // Text outside a cell is dropped; inside one it is kept raw and its entities are decoded
        // only when the cell closes.
        if (c != QLatin1Char('<')) {
            if (inCell)
                cell += c;
            ++m_at;
            continue;
        }
        // A tag: read on until its ">" is there.
        while (m_at + 1 >= m_text.size() && fill()) {
        }
        // A "<" at the very end of the data or followed by a blank, digit or sign is text: "a < b"
        // keeps its "<".
        if (m_at + 1 >= m_text.size() || !tagStart(m_text.at(m_at + 1))) {
            if (inCell)
                cell += c;
            ++m_at;
            continue;
        }
        // A tag may span chunks, so chunks are added until its ">" appears; a tag still open at
        // end of data ends the loop.
        qsizetype close = m_text.indexOf(QLatin1Char('>'), m_at);
        while (close < 0 && fill())
            close = m_text.indexOf(QLatin1Char('>'), m_at);
        if (close < 0)
            break;
        // At most 16 characters of the tag's inside are read, enough for the names compared below.
        const QString name = tagName(m_text.mid(m_at + 1, qMin<qsizetype>(close - m_at - 1, 16)));
        // The whole tag, attributes included, is skipped; unlisted tags such as <span> vanish
        // while the text between them stays.
        m_at = close + 1;
        if (name == QLatin1String("tr")) {
            // Counts every <tr>, including rows later dropped as empty.
            ++m_rowNumber;
            inRow = true;
            // A new <tr> before a </tr> throws away the cells gathered so far.
            row.clear();
        } else if (name == QLatin1String("td") || name == QLatin1String("th")) {
            // A <td> outside a row opens no cell.
            inCell = inRow;
            cell.clear();
        } else if ((name == QLatin1String("/td") || name == QLatin1String("/th")) && inCell) {
            // A cell is added only at its closing tag; an unclosed cell is lost when the next <td>
            // clears it.
            row.append(decodeEntities(cell));
            inCell = false;
        } else if (name == QLatin1String("br") && inCell) {
            cell += QLatin1Char('\n');
        } else if (name == QLatin1String("/tr") && inRow) {
            inRow = false;
            // When tidyRow leaves nothing, reading goes on to the following row in this same call.
            tidyRow(row);
            if (!row.isEmpty())
                return true;
        }
    }
    // Data ending inside an open <tr> is an error; ending elsewhere just means no more rows.
    if (inRow)
        return fail(QStringLiteral("il file si interrompe a met\u00E0 di una riga (un file troncato)"));
    return false;
}

int HtmlTableReader::progress() const
{
    // Per mille of the bytes read, which may run up to a chunk ahead of the rows parsed; an empty
    // or unknown size reports 1000.
    return m_size <= 0 ? 1000 : int(m_device.pos() * 1000 / m_size);
}
