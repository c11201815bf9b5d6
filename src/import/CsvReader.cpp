/*
 * Reads delimited text rows from a QIODevice. start() first scans the whole file in 64 KiB blocks
 * to reject UTF-16 and binary content and to choose between UTF-8 (with or without BOM) and
 * Windows-1252. It then rewinds, decodes the first block and guesses the separator from it. After
 * start() succeeds, each next() call returns one row, refilling the decoded buffer m_text block by
 * block through fill(). progress() reports the device position in thousandths.
 */
#include "import/CsvReader.h"

#include "app/Text.h"

#include <QIODevice>

#include <array>
#include <vector>

namespace {

constexpr qint64 Chunk = 1 << 16;
const QChar Quote = QLatin1Char('"');
// The candidates in order of preference. separatorOf keeps the earlier one on a full tie, and
// falls back to ';' when none appears on the first line.
const QChar Separators[] = {QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char(','), QLatin1Char('|')};

bool startsWithUtf8Bom(const QByteArray &bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF");
}

// Control bytes that no text file of a spreadsheet or an address book
// holds: the file is something else.
bool binaryByte(unsigned char byte)
{
    return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f' && byte != 0x1A;
}

// The five bytes Windows-1252 leaves without a character.
bool unusedInCp1252(unsigned char byte)
{
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// Checks UTF-8 a block at a time; a sequence may run across blocks.
class Utf8Check {
public:
    // Between two characters: an ASCII byte then needs no look.
    bool idle() const { return m_following == 0; }
    // Once invalid, the check stays invalid. Lead bytes C2–DF open one continuation byte, E0–EF
    // open two and F0–F4 open three. C0, C1, F5–FF and a continuation byte with no lead are
    // rejected. m_low and m_high narrow only the first continuation byte: after E0 it must be
    // A0–BF, after ED 80–9F, after F0 90–BF and after F4 80–8F. For example, "è" is C3 A8: C3
    // opens one continuation, and A8 (10xxxxxx) closes it.
    void add(unsigned char byte)
    {
        if (!m_valid)
            return;
        if (m_following > 0) {
            if ((byte & 0xC0) != 0x80 || (m_first && (byte < m_low || byte > m_high))) {
                m_valid = false;
                return;
            }
            m_first = false;
            --m_following;
            return;
        }
        m_low = 0x80;
        m_high = 0xBF;
        m_first = true;
        if (byte < 0x80)
            return;
        if (byte >= 0xC2 && byte <= 0xDF) {
            m_following = 1;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            m_following = 2;
            m_low = byte == 0xE0 ? 0xA0 : 0x80;
            m_high = byte == 0xED ? 0x9F : 0xBF;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            m_following = 3;
            m_low = byte == 0xF0 ? 0x90 : 0x80;
            m_high = byte == 0xF4 ? 0x8F : 0xBF;
        } else {
            m_valid = false;
        }
    }
    // A file that ends inside a sequence is not valid UTF-8.
    bool valid() const { return m_valid && m_following == 0; }

private:
    bool m_valid = true;
    int m_following = 0;
    bool m_first = true;
    unsigned char m_low = 0x80;
    unsigned char m_high = 0xBF;
};

} // namespace

CsvReader::CsvReader(QIODevice &device)
    : m_device(device)
    , m_utf8(QStringDecoder::Utf8)
{
}

bool CsvReader::start()
{
    // The whole file is scanned before any row is read, so the chosen encoding holds for every
    // byte.
    m_size = m_device.size();
    if (!m_device.seek(0))
        return fail(QStringLiteral("il file non si lascia leggere"));
    Utf8Check utf8Check;
    bool cp1252 = true;
    bool first = true;
    bool bom = false;
    while (!m_device.atEnd()) {
        const QByteArray bytes = m_device.read(Chunk);
        if (bytes.isEmpty())
            return fail(QStringLiteral("il file non si lascia leggere"));
        if (first && (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")))
            return fail(QStringLiteral("il file \u00E8 in una codifica non riconosciuta (UTF-16): salvarlo come "
                                       "CSV in UTF-8 o come CSV di Excel"));
        if (first)
            bom = startsWithUtf8Bom(bytes);
        first = false;
        const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
        for (qsizetype i = 0, n = bytes.size(); i < n; ++i) {
            const unsigned char byte = data[i];
            // The fast path applies only between characters. An ASCII byte inside a sequence must
            // reach add, which rejects it.
            if (byte >= 0x20 && byte < 0x80 && utf8Check.idle())
                continue; // printable ASCII, the bulk of any table
            if (binaryByte(byte))
                return fail(QStringLiteral("il file non \u00E8 un testo n\u00E9 un foglio di calcolo"));
            if (unusedInCp1252(byte))
                cp1252 = false;
            utf8Check.add(byte);
        }
    }
    // Valid UTF-8 wins, so pure ASCII reads as UTF-8. Windows-1252 is the fallback when none of
    // its five unused bytes appear, and failing both checks is an error.
    const bool utf8 = utf8Check.valid();
    if (!utf8 && !cp1252)
        return fail(QStringLiteral("il file \u00E8 in una codifica non riconosciuta: salvarlo come CSV in "
                                   "UTF-8 o come CSV di Excel"));
    m_encoding = utf8 ? (bom ? Encoding::Utf8WithBom : Encoding::Utf8) : Encoding::Windows1252;
    // Reading restarts past the three BOM bytes when the first block began with them.
    if (!m_device.seek(bom ? 3 : 0))
        return fail(QStringLiteral("il file non si lascia leggere"));
    fill();
    m_separator = separatorOf(m_text);
    return true;
}

bool CsvReader::fill()
{
    if (m_end)
        return false;
    // The consumed prefix is dropped only after more than Chunk characters, so the buffer is not
    // shifted on every refill. m_at stays the index of the next unread character.
    if (m_at > Chunk) {
        m_text.remove(0, m_at);
        m_at = 0;
    }
    const QByteArray bytes = m_device.read(Chunk);
    if (bytes.isEmpty()) {
        m_end = true;
        return false;
    }
    if (m_encoding == Encoding::Windows1252)
        m_text += Text::fromCp1252(bytes);
    else
        m_text += m_utf8.decode(bytes);
    return true;
}

QChar CsvReader::separatorOf(const QString &sample) const
{
    // Per line (up to 30 lines, quotes respected): how many of each.
    std::vector<std::array<int, 4>> lines(1, std::array<int, 4>{});
    bool quoted = false;
    bool lineStarted = false; // empty lines say nothing
    // The loop stops once a 31st counter exists. That counter is still empty and is dropped below,
    // so at most 30 lines count.
    for (qsizetype i = 0; i < sample.size() && lines.size() <= 30; ++i) {
        const QChar c = sample.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            lineStarted = true;
        if (c == Quote) {
            quoted = !quoted;
        } else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r'))) {
            // CR LF counts as one line end. A quote toggles the state, so a doubled quote inside a
            // field leaves the field quoted, and separators there are not counted.
            if (c == QLatin1Char('\r') && i + 1 < sample.size() && sample.at(i + 1) == QLatin1Char('\n'))
                ++i;
            if (lineStarted)
                lines.push_back(std::array<int, 4>{});
            lineStarted = false;
            continue;
        } else if (!quoted) {
            for (int s = 0; s < 4; ++s)
                if (c == Separators[s])
                    ++lines.back()[size_t(s)];
        }
    }
    if (lines.size() > 1 && lines.back() == std::array<int, 4>{})
        lines.pop_back();
    int best = -1;
    int bestSteady = 0;
    int bestCount = 0;
    // Only separators found on the first line compete. steady counts the lines holding exactly the
    // first line's count; the most steady separator wins, then the larger count. With lines
    // "a;b,c", "1;2,3" and "4;5", ';' is steady on 3 lines and ',' on 2, so ';' is chosen.
    for (int s = 0; s < 4; ++s) {
        const int count = lines.front()[size_t(s)];
        if (count == 0)
            continue;
        int steady = 0;
        for (const auto &line : lines)
            steady += line[size_t(s)] == count ? 1 : 0;
        if (best < 0 || steady > bestSteady || (steady == bestSteady && count > bestCount)) {
            best = s;
            bestSteady = steady;
            bestCount = count;
        }
    }
    return best < 0 ? Separators[0] : Separators[best];
}

bool CsvReader::next(QStringList &row)
{
    if (!m_error.isEmpty())
        return false;
    QString field;
    bool quoted = false;
    bool anything = false;
    row.clear();
    // Returns the next character, refilling if needed. A null QChar means the input has ended.
    const auto peek = [this]() -> QChar {
        if (m_at >= m_text.size() && !fill())
            return QChar();
        return m_at < m_text.size() ? m_text.at(m_at) : QChar();
    };
    for (;;) {
        // At the end of input, an open quote is an error. A last line without a line break still
        // makes a row.
        if (m_at >= m_text.size() && !fill()) {
            if (quoted)
                return fail(QStringLiteral("il file si interrompe dentro un campo tra virgolette (un file "
                                           "troncato, o virgolette non chiuse)"));
            if (!anything)
                return false;
            // Rows that tidyRow leaves empty are skipped, both here and at each line end.
            ++m_rowNumber;
            row.append(field);
            tidyRow(row);
            if (!row.isEmpty())
                return true;
            return false;
        }
        anything = true;
        // Plain text runs go into the field whole, not a character at a time.
        {
            const QChar *chars = m_text.constData();
            const qsizetype size = m_text.size();
            qsizetype end = m_at;
            // Inside quotes a run stops only at a quote, so separators and line breaks there stay
            // in the field.
            if (quoted) {
                while (end < size && chars[end] != Quote)
                    ++end;
            } else {
                while (end < size && chars[end] != m_separator && chars[end] != Quote
                       && chars[end] != QLatin1Char('\n') && chars[end] != QLatin1Char('\r'))
                    ++end;
            }
            if (end > m_at) {
                field.append(chars + m_at, end - m_at);
                m_at = end;
                continue;
            }
        }
        const QChar c = m_text.at(m_at++);
        if (quoted) {
            if (c == Quote) {
                // A doubled quote gives one literal quote. A single quote closes the quoted part,
                // and later characters are appended unquoted, so "ab"c gives abc.
                if (peek() == Quote) {
                    ++m_at;
                    field += Quote;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == m_separator) {
            row.append(field);
            field.clear();
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && peek() == QLatin1Char('\n'))
                ++m_at;
            row.append(field);
            field.clear();
            ++m_rowNumber;
            tidyRow(row);
            if (!row.isEmpty())
                return true;
            anything = false; // an empty line: on to the next
        } else if (c == Quote && Text::trimmed(field).isEmpty()) {
            quoted = true;
            field.clear();
        } else {
            field += c;
        }
    }
}

int CsvReader::progress() const
{
    // The device position runs up to one block ahead of the rows handed out. At 32768 of 65536
    // bytes the result is 500, and a size of zero or less reports 1000.
    return m_size <= 0 ? 1000 : int(m_device.pos() * 1000 / m_size);
}
