/*
 * Checks the program's record coding against reference rules written separately for the fuzz
 * targets. referenceChar, referenceTrimmed and referenceField rebuild a field straight from the
 * stored bytes, and checkRecord compares that with the layout's decode, the lists' fast field
 * access and an encode/decode round trip, stopping through failed on the first mismatch.
 * programFolder makes one scratch folder per run and points ProgramFolder at it.
 */
#include "FuzzSupport.h"

#include "app/ProgramFolder.h"
#include "customers/RecordLayout.h"
#include "lists/RecordBytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace Fuzz {

void failed(const char *condition, const char *file, int line)
{
    // Aborting rather than exiting makes libFuzzer treat the input as a crash and keep it.
    std::fprintf(stderr, "\n*** property does not hold: %s (%s:%d)\n", condition, file, line);
    std::fflush(stderr);
    std::abort();
}

QString programFolder()
{
    // The static is initialised once, so every call shares one folder, and deleting it at exit
    // lets QTemporaryDir remove it.
    static QTemporaryDir *folder = [] {
        const QString ram = QStringLiteral("/dev/shm");
        auto *dir = QDir(ram).exists() ? new QTemporaryDir(ram + QStringLiteral("/quorvia-fuzz-XXXXXX"))
                                       : new QTemporaryDir;
        if (!dir->isValid())
            failed("a scratch folder can be made", __FILE__, __LINE__);
        ProgramFolder::set(dir->path());
        std::atexit([] { delete folder; });
        return dir;
    }();
    return folder->path();
}

QChar referenceChar(unsigned char byte)
{
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // Only bytes 0x80 to 0x9F go through the table, and every other byte keeps its own code, as in
    // Latin-1.
    return QChar(byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : char16_t(byte));
}

QString referenceTrimmed(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Text made only of characters of code 32 or less comes out empty, because begin reaches end.
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

QString referenceLower(const QString &text)
{
    QString result;
    for (const QChar c : text)
        result += (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c;
    return result;
}

QString referenceField(const RecordLayout &layout, const QByteArray &record, int index)
{
    const int offset = layout.offset(index);
    // A record too short to reach the field's length byte gives an empty field.
    if (offset >= record.size())
        return QString();
    // For example, a length byte of 200, a capacity of 30 and 10 bytes after the length byte clamp
    // to 30 and then to 10 characters.
    int length = static_cast<unsigned char>(record.at(offset));
    length = qMin(length, layout.capacity(index));
    length = qMin(length, int(record.size()) - offset - 1);
    QString text;
    for (int i = 0; i < length; ++i)
        text += referenceChar(static_cast<unsigned char>(record.at(offset + 1 + i)));
    return referenceTrimmed(text);
}

void checkRecord(const RecordLayout &layout, const QByteArray &record)
{
    const QStringList values = layout.decode(record);
    FUZZ_CHECK(values.size() == layout.fieldCount());
    for (int i = 0; i < layout.fieldCount(); ++i) {
        FUZZ_CHECK(values.at(i) == referenceField(layout, record, i));
        FUZZ_CHECK(values.at(i).size() <= layout.capacity(i));
        FUZZ_CHECK(layout.fits(i, values.at(i)));
        FUZZ_CHECK(layout.decodeField(record, i) == values.at(i));
        const RecordBytes::Field field = RecordBytes::field(layout, record, i);
        FUZZ_CHECK(field.size == values.at(i).size());
        // Each raw byte of the fast access must decode to the same character as the layout's
        // decode.
        for (int k = 0; k < field.size; ++k)
            FUZZ_CHECK(RecordBytes::decode(field.data[k]) == values.at(i).at(k));
    }
    // The re-encoded record must have the full record size, with each length byte equal to the
    // decoded text's size.
    const QByteArray encoded = layout.encode(values);
    FUZZ_CHECK(encoded.size() == layout.recordSize());
    for (int i = 0; i < layout.fieldCount(); ++i)
        FUZZ_CHECK(static_cast<unsigned char>(encoded.at(layout.offset(i))) == values.at(i).size());
    // Both round trips must be stable: decoding the encoded card gives the same values, and
    // encoding them again gives the same bytes.
    FUZZ_CHECK(layout.decode(encoded) == values);
    FUZZ_CHECK(layout.encode(layout.decode(encoded)) == encoded);
}

QString latin1(const uint8_t *data, size_t size)
{
    return QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace Fuzz
