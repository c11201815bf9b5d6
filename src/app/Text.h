#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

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

// The characters of a text that Windows-1252 lacks, each once, in the order
// they first appear (a character beyond U+FFFF counts as one).
QStringList notInCp1252(const QString &text);
// The text with each character Windows-1252 lacks replaced by the nearest
// letters it holds: the letters it is made of without their accents
// ("\u0119" e, "\uFB01" fi) or, for the few letters that are not made of
// others, the plain letter they are written from ("\u0141" L, "\u0111" d).
// False when some character has no such letters (Cyrillic, Greek, symbols).
bool nearestCp1252(const QString &text, QString *nearest);

// True when the text is not empty and every character is a digit 0 to 9.
bool isAllDigits(const QString &text);

} // namespace Text
