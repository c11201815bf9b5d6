/*
 * Reads the fields of stored records as raw bytes and converts between bytes and characters. One
 * 256-entry table, built once by decoding every byte, serves both decode and encode. field locates
 * and trims a field in place, and the matchers compare such fields with byte patterns made by
 * encodeExactly.
 */
#include "lists/RecordBytes.h"

#include "app/Text.h"

#include <array>
#include <cstring>

namespace RecordBytes {

namespace {

const std::array<QChar, 256> &decodeTable()
{
    // Built on first use by decoding all 256 byte values in one call to Text::fromCp1252.
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> t{};
        char bytes[256];
        for (int i = 0; i < 256; ++i)
            bytes[i] = static_cast<char>(i);
        const QString text = Text::fromCp1252(bytes, 256);
        for (int i = 0; i < 256; ++i)
            t[i] = text.at(i);
        return t;
    }();
    return table;
}

} // namespace

Field field(const RecordLayout &layout, const QByteArray &record, int index)
{
    Field result;
    const int offset = layout.offset(index);
    if (offset >= record.size())
        return result;
    const auto *bytes = reinterpret_cast<const unsigned char *>(record.constData());
    // A field is a length byte at its offset followed by its text; available is what the record
    // holds after that byte.
    const int available = int(record.size()) - offset - 1;
    // The stored length is capped by the capacity and by the record: a length byte of 20, a
    // capacity of 30 and 3 bytes available give 3.
    int length = qMin(qMin(int(bytes[offset]), layout.capacity(index)), available);
    const unsigned char *begin = bytes + offset + 1;
    while (length > 0 && *begin <= 32) {
        ++begin;
        --length;
    }
    while (length > 0 && begin[length - 1] <= 32)
        --length;
    result.data = begin;
    result.size = length;
    return result;
}

QChar decode(unsigned char byte)
{
    return decodeTable()[byte];
}

int encode(QChar c)
{
    const auto &table = decodeTable();
    // Most characters stand for the byte of the same code.
    if (c.unicode() < 256 && table[c.unicode()] == c)
        return c.unicode();
    // Only bytes 0x80 to 0x9F are searched: in Windows-1252 the other bytes decode to the
    // character of their own code.
    for (int i = 0x80; i < 0xA0; ++i) {
        if (table[i] == c)
            return i;
    }
    return -1;
}

bool encodeExactly(const QString &text, QByteArray &bytes)
{
    // Sized to one byte per character up front; on a false return the bytes hold only part of the
    // text.
    bytes.resize(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const int b = encode(text.at(i));
        if (b < 0)
            return false;
        bytes[i] = static_cast<char>(b);
    }
    return true;
}

bool containsLowered(const Field &field, const QByteArray &loweredPattern)
{
    const int m = int(loweredPattern.size());
    if (m == 0 || m > field.size)
        return false;
    const auto *pattern = reinterpret_cast<const unsigned char *>(loweredPattern.constData());
    const unsigned char first = pattern[0];
    const int last = field.size - m;
    for (int i = 0; i <= last; ++i) {
        // Testing the first byte alone skips most start positions before the inner loop runs.
        if (lowerAscii(field.data[i]) != first)
            continue;
        int j = 1;
        while (j < m && lowerAscii(field.data[i + j]) == pattern[j])
            ++j;
        if (j == m)
            return true;
    }
    return false;
}

bool equals(const Field &field, const QByteArray &bytes)
{
    if (field.size != bytes.size())
        return false;
    // An empty field may carry a null data pointer, so a size of 0 matches without calling memcmp.
    return field.size == 0 || std::memcmp(field.data, bytes.constData(), field.size) == 0;
}

} // namespace RecordBytes
