#pragma once

#include <QByteArray>
#include <QString>

// The text rules every window and archive shares.
namespace Text {

// Removes leading and trailing characters whose code is 32 or less.
QString trimmed(const QString &text);

// Change the ASCII letters only; accented letters keep their case.
QString upperAscii(const QString &text);
QString lowerAscii(const QString &text);

// One byte per character in the Windows-1252 code page; a character the
// code page lacks becomes "?". The five bytes the code page leaves unused
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for U+0081 and so on, both ways: every
// byte decodes to a character that encodes back to the same byte.
QByteArray toCp1252(const QString &text);
// The byte of one character; "?" for a character the code page lacks.
char cp1252Byte(QChar c);
QString fromCp1252(const QByteArray &bytes);
QString fromCp1252(const char *bytes, int length);

// True when the text is not empty and every character is a digit 0 to 9.
bool isAllDigits(const QString &text);

} // namespace Text
