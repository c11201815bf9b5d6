/*
 * Builds the fixed-width text lines of the list windows from stored records, and sorts them. Each
 * kind of line is a table of LinePiece entries that build walks twice, first to measure and then
 * to write, so each line is allocated once. The sort order comes from sortCode and compare, which
 * lessThan and sort share; sort adds a cached prefix per line.
 */
#include "lists/ListLines.h"

#include "customers/CustomerRecord.h"
#include "register/RegisterRecord.h"
#include "lists/RecordBytes.h"

#include <algorithm>
#include <iterator>

namespace ListLines {

namespace {

// Sizes build's stack array of fields, so no table may have more pieces; the longest, kSettleLine,
// has 12.
constexpr int MaxPieces = 16;

int literalLength(const char16_t *text)
{
    int n = 0;
    while (text[n])
        ++n;
    return n;
}

// With these widths the notes start at column 127: 26 + 7 + 15 + 11 + 30 + 9 + 26 + 2 = 126
// characters come before them, the value CustomerTailColumn records.
const LinePiece kCustomerLine[] = {
    {nullptr, CustomerRecord::Cliente, 26},
    {u"  Tel. ", -1, 0},
    {nullptr, CustomerRecord::Recapito, 15},
    {u"  Servizi: ", -1, 0},
    {nullptr, CustomerRecord::Servizi, 30},
    {u"  Citt\u00E0: ", -1, 0},
    {nullptr, CustomerRecord::ComuneRes, 26},
    {u"  ", -1, 0},
    {nullptr, CustomerRecord::Note, -1},
};

const LinePiece kRecontactLine[] = {
    {nullptr, CustomerRecord::Cliente, 26},
    {u"  Tel. ", -1, 0},
    {nullptr, CustomerRecord::Recapito, 15},
    {u"  Servizi: ", -1, 0},
    {nullptr, CustomerRecord::Servizi, 30},
    {u"  Citt\u00E0: ", -1, 0},
    {nullptr, CustomerRecord::ComuneRes, 26},
    {u"  ", -1, 0},
    {nullptr, CustomerRecord::Questioni, -1},
};

// The amount starts at column 147 (RegisterAmountColumn): 6 + 10 + 7 + 26 + 2 + 45 + 11 + 30 + 9 =
// 146 characters come before it.
const LinePiece kRegisterLine[] = {
    {u"Data: ", -1, 0},
    {nullptr, RegisterRecord::Data, 10},
    {u"  Cod. ", -1, 0},
    {nullptr, RegisterRecord::Codice, 26},
    {u"  ", -1, 0},
    {nullptr, RegisterRecord::Servizi, 45},
    {u"  Cliente: ", -1, 0},
    {nullptr, RegisterRecord::Cliente, 30},
    {u"  Tot. \u20AC ", -1, 0},
    {nullptr, RegisterRecord::Dovuto, -1},
};

const LinePiece kSettleLine[] = {
    {u"Data: ", -1, 0},
    {nullptr, RegisterRecord::Data, 10},
    {u"  Da saldare \u20AC ", -1, 0},
    {nullptr, RegisterRecord::Saldo, 15},
    {u"  Cod. ", -1, 0},
    {nullptr, RegisterRecord::Codice, 26},
    {u"  ", -1, 0},
    {nullptr, RegisterRecord::Servizi, 45},
    {u"  Cliente: ", -1, 0},
    {nullptr, RegisterRecord::Cliente, 30},
    {u"  Tot. \u20AC ", -1, 0},
    {nullptr, RegisterRecord::Dovuto, -1},
};

} // namespace

QString build(const RecordLayout &layout, const QByteArray &record, const LinePiece *pieces,
              int count)
{
    Q_ASSERT(count <= MaxPieces);
    // Indexed like pieces; the slots of literal pieces stay unused, so the second pass reads only
    // the entries the first pass filled.
    RecordBytes::Field fields[MaxPieces];
    int total = 0;
    for (int i = 0; i < count; ++i) {
        const LinePiece &piece = pieces[i];
        if (piece.literal) {
            total += literalLength(piece.literal);
            continue;
        }
        fields[i] = RecordBytes::field(layout, record, piece.field);
        // A fixed-width field counts its full width whether it will be padded or cut; for example,
        // a 26-wide name of 11 characters still adds 26.
        total += piece.width < 0 ? fields[i].size : piece.width;
    }

    QString line(total, Qt::Uninitialized);
    QChar *out = line.data();
    for (int i = 0; i < count; ++i) {
        const LinePiece &piece = pieces[i];
        if (piece.literal) {
            for (const char16_t *c = piece.literal; *c; ++c)
                *out++ = QChar(*c);
            continue;
        }
        const int shown = piece.width < 0 ? fields[i].size : qMin(fields[i].size, piece.width);
        for (int k = 0; k < shown; ++k)
            *out++ = RecordBytes::decode(fields[i].data[k]);
        // Pads with blanks up to the width; with a width below 0 this loop does nothing, so the
        // free-length last piece is written as stored.
        for (int k = shown; k < piece.width; ++k)
            *out++ = QLatin1Char(' ');
    }
    return line;
}

QString customerLine(const QByteArray &record)
{
    return build(CustomerRecord::layout(), record, kCustomerLine, int(std::size(kCustomerLine)));
}

QString recontactLine(const QByteArray &record)
{
    return build(CustomerRecord::layout(), record, kRecontactLine, int(std::size(kRecontactLine)));
}

QString registerLine(const QByteArray &record)
{
    return build(RegisterRecord::layout(), record, kRegisterLine, int(std::size(kRegisterLine)));
}

QString settleLine(const QByteArray &record)
{
    return build(RegisterRecord::layout(), record, kSettleLine, int(std::size(kSettleLine)));
}

namespace {

// A character's code is the Windows-1252 byte it is stored as, so the euro
// sign (0x80) comes before "a" grave (0xE0); "a" to "z" count as capitals.
// Characters no stored text can hold keep their own code.
char16_t sortCode(char16_t c)
{
    // ASCII: lower-case letters fold to capitals, so "b" and "B" share code 0x42; accented letters
    // are not folded.
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
    // Beyond ASCII, characters order as their stored bytes do, not by their Unicode values.
    const int byte = RecordBytes::encode(QChar(c));
    return byte >= 0 ? char16_t(byte) : c;
}

// Three-way comparison in list order from character `from` on.
int compare(const QString &a, const QString &b, qsizetype from)
{
    const char16_t *pa = reinterpret_cast<const char16_t *>(a.constData());
    const char16_t *pb = reinterpret_cast<const char16_t *>(b.constData());
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = from; i < n; ++i) {
        // Identical characters skip the code lookup; different ones with the same code, such as
        // "a" and "A", also fall through to the next character.
        if (pa[i] == pb[i])
            continue;
        const char16_t ca = sortCode(pa[i]);
        const char16_t cb = sortCode(pb[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // When every compared character ties, the shorter text comes first, so "ROSSI" sorts before
    // "Rossi Mario".
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace

bool lessThan(const QString &a, const QString &b)
{
    return compare(a, b, 0) < 0;
}

void sort(std::vector<ListEntry> &entries)
{
    // Lines of a large list live all over the heap; comparing their first
    // characters from a compact array first keeps most comparisons in cache.
    constexpr int KeyLength = 16;
    struct Key {
        char16_t prefix[KeyLength];
        quint32 index;
    };
    std::vector<Key> keys(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const QString &line = entries[i].line;
        const char16_t *text = reinterpret_cast<const char16_t *>(line.constData());
        const int n = int(qMin<qsizetype>(line.size(), KeyLength));
        Key &key = keys[i];
        for (int k = 0; k < KeyLength; ++k)
            key.prefix[k] = k < n ? sortCode(text[k]) : 0;
        key.index = quint32(i);
    }
    std::sort(keys.begin(), keys.end(), [&entries](const Key &x, const Key &y) {
        for (int k = 0; k < KeyLength; ++k) {
            if (x.prefix[k] != y.prefix[k])
                return x.prefix[k] < y.prefix[k];
        }
        // Prefixes tie only when the first 16 codes match, so the full comparison can start at
        // character 16.
        const int order = compare(entries[x.index].line, entries[y.index].line, KeyLength);
        if (order != 0)
            return order < 0;
        return x.index < y.index; // equal lines keep their file order
    });
    std::vector<ListEntry> sorted;
    sorted.reserve(entries.size());
    // Entries are moved, not copied, into key order; after the swap, the vector holding the
    // moved-from entries is freed on return.
    for (const Key &key : keys)
        sorted.push_back(std::move(entries[key.index]));
    entries.swap(sorted);
}

} // namespace ListLines
