#pragma once

#include "customers/RecordLayout.h"

#include <QByteArray>
#include <QChar>

// Direct access to the bytes of one field of a stored record, so that the
// lists can test and copy fields of a whole archive without decoding every
// field into a string of its own.
namespace RecordBytes {

// The stored text of a field, trimmed (codes 32 or less at either end);
// never longer than the field's capacity or than what the record holds.
struct Field {
    const unsigned char *data = nullptr;
    int size = 0;
};

Field field(const RecordLayout &layout, const QByteArray &record, int index);

// The character a Windows-1252 byte stands for.
QChar decode(unsigned char byte);
// The byte that decodes to the character, or -1 when no byte does.
int encode(QChar c);

// The Windows-1252 bytes of a text, one per character; false when some
// character has no byte (such a text can never occur in a stored field).
bool encodeExactly(const QString &text, QByteArray &bytes);

inline unsigned char lowerAscii(unsigned char byte)
{
    return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte + 32) : byte;
}

// True when the already lower-cased pattern occurs in the field lower-cased
// on "A" to "Z"; an empty pattern never occurs.
bool containsLowered(const Field &field, const QByteArray &loweredPattern);

// True when the trimmed field holds exactly these bytes.
bool equals(const Field &field, const QByteArray &bytes);

} // namespace RecordBytes
