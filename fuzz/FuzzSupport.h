#pragma once

// What the fuzz targets share: a property check that stops the fuzzer with
// the input kept, a scratch program folder, and reference versions of the
// record rules written apart from the program's own code.

#include <QByteArray>
#include <QString>

class RecordLayout;

// Stops the run (libFuzzer keeps the input as a crash file) when a property
// does not hold.
#define FUZZ_CHECK(condition)                                                   \
    do {                                                                       \
        if (!(condition))                                                      \
            Fuzz::failed(#condition, __FILE__, __LINE__);                      \
    } while (false)

namespace Fuzz {

[[noreturn]] void failed(const char *condition, const char *file, int line);

// A program folder of its own for the whole run, on a RAM disk when there is
// one; ProgramFolder points at it.
QString programFolder();

// The character a Windows-1252 byte stands for (the five unused bytes stand
// for the control character of the same code).
QChar referenceChar(unsigned char byte);

// Removes characters of code 32 or less at either end.
QString referenceTrimmed(const QString &text);

// "A" to "Z" to "a" to "z", nothing else.
QString referenceLower(const QString &text);

// Field `index` of a stored record of any length, as the archive rules say:
// the length byte, never more than the capacity nor than the record holds,
// the bytes decoded and trimmed.
QString referenceField(const RecordLayout &layout, const QByteArray &record, int index);

// The properties of one stored record of any length: every field decodes
// to what the archive rules say and no further than its capacity, the fast
// field access of the lists agrees, and decode, encode, decode gives the
// same card (encode then decode is the identity on decoded cards).
void checkRecord(const RecordLayout &layout, const QByteArray &record);

// The input as a text, one character per byte (Latin-1).
QString latin1(const uint8_t *data, size_t size);

} // namespace Fuzz
