/*
 * Lays fields end to end from their capacities and converts between a record's bytes and its field
 * texts, with encode and decode using the same offsets.
 */
#include "customers/RecordLayout.h"

#include "app/Text.h"

RecordLayout::RecordLayout(std::initializer_list<FieldSpec> fields)
    : m_fields(fields)
{
    m_offsets.reserve(m_fields.size());
    for (const FieldSpec &field : m_fields) {
        // Each field takes its length byte plus its capacity: capacities 50 and 30 give offsets 0
        // and 51 and a size of 82.
        m_offsets.push_back(m_size);
        m_size += 1 + field.capacity;
    }
}

int RecordLayout::indexOf(const QString &name) const
{
    for (int i = 0; i < fieldCount(); ++i) {
        if (name == QLatin1String(m_fields[i].name))
            return i;
    }
    return -1;
}

QByteArray RecordLayout::encode(const QStringList &values) const
{
    // Zero-filled, so the bytes after each text, and every field with no value, are zeros with
    // length 0.
    QByteArray record(m_size, '\0');
    // Values beyond the field count are ignored.
    for (int i = 0; i < fieldCount() && i < values.size(); ++i) {
        const QByteArray bytes = Text::toCp1252(Text::trimmed(values.at(i)));
        // The cut is counted in bytes after conversion.
        const int length = qMin(int(bytes.size()), capacity(i));
        record[m_offsets[i]] = char(length);
        std::copy_n(bytes.constData(), length, record.data() + m_offsets[i] + 1);
    }
    return record;
}

bool RecordLayout::fits(int field, const QString &value) const
{
    // One byte per character, as Text::toCp1252 writes it (a pair of
    // surrogates is one character); counted without building the bytes.
    const QChar *chars = value.constData();
    qsizetype begin = 0;
    qsizetype end = value.size();
    // Blanks and control characters (codes 32 or less) at either end are not counted.
    while (begin < end && chars[begin].unicode() <= 32)
        ++begin;
    while (end > begin && chars[end - 1].unicode() <= 32)
        --end;
    qsizetype bytes = 0;
    for (qsizetype i = begin; i < end; ++i, ++bytes) {
        if (chars[i].isHighSurrogate() && i + 1 < end && chars[i + 1].isLowSurrogate())
            ++i;
    }
    return bytes <= capacity(field);
}

QString RecordLayout::decodeField(const QByteArray &record, int field) const
{
    const int offset = m_offsets[field];
    // A record shorter than the field's offset reads as an empty field.
    if (offset >= record.size())
        return QString();
    const int stored = static_cast<unsigned char>(record.at(offset));
    const int available = int(record.size()) - offset - 1;
    // The least of the length byte, the capacity and the bytes left: a length byte of 200 in a
    // 50-byte field reads 50.
    const int length = qMin(qMin(stored, capacity(field)), available);
    return Text::trimmed(Text::fromCp1252(record.constData() + offset + 1, length));
}

QStringList RecordLayout::decode(const QByteArray &record) const
{
    QStringList values;
    values.reserve(fieldCount());
    for (int i = 0; i < fieldCount(); ++i)
        values.append(decodeField(record, i));
    return values;
}
