#include "app/Text.h"

namespace {

// Code points of the bytes 0x80..0x9F; 0 marks the five bytes the code page
// leaves unused (0x81, 0x8D, 0x8F, 0x90, 0x9D). Those stand for the control
// character of the same code, both ways, so that a record holding one
// comes back byte for byte when it is saved again.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char encodeChar(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    if (c < 0xA0 && kHighControls[c - 0x80] == 0)
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == c)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

bool inCp1252(char32_t c)
{
    return c <= 0xFFFF && (c == u'?' || encodeChar(char16_t(c)) != '?');
}

// Letters written with a stroke or without a dot, which Unicode does not
// decompose: the plain letter each is written from.
constexpr struct {
    char32_t letter;
    char plain;
} kUndecomposed[] = {
    {0x0141, 'L'}, {0x0142, 'l'}, {0x0110, 'D'}, {0x0111, 'd'}, {0x0126, 'H'}, {0x0127, 'h'},
    {0x0131, 'i'}, {0x0166, 'T'}, {0x0167, 't'}, {0x0180, 'b'}, {0x0197, 'I'}, {0x01B5, 'Z'},
    {0x01B6, 'z'}, {0x01E4, 'G'}, {0x01E5, 'g'}, {0x0237, 'j'}, {0x023A, 'A'}, {0x023B, 'C'},
    {0x023C, 'c'}, {0x0246, 'E'}, {0x0247, 'e'}, {0x0248, 'J'}, {0x0249, 'j'}, {0x024C, 'R'},
    {0x024D, 'r'}, {0x024E, 'Y'}, {0x024F, 'y'},
};

// The nearest letters of one character the code page lacks; empty when
// there are none.
QString nearestLetters(char32_t c)
{
    for (const auto &entry : kUndecomposed) {
        if (entry.letter == c)
            return QString(QLatin1Char(entry.plain));
    }
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    QString letters;
    for (const char32_t part : decomposed.toUcs4()) {
        if (QChar::isMark(part))
            continue;
        if (!inCp1252(part))
            return QString();
        letters += QChar(char16_t(part));
    }
    return letters;
}

} // namespace

namespace Text {

QStringList notInCp1252(const QString &text)
{
    QStringList missing;
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if (!inCp1252(c) && !missing.contains(one))
            missing.append(one);
    }
    return missing;
}

bool nearestCp1252(const QString &text, QString *nearest)
{
    QString result;
    for (const char32_t c : text.toUcs4()) {
        if (inCp1252(c)) {
            result += QChar(char16_t(c));
            continue;
        }
        const QString letters = nearestLetters(c);
        if (letters.isEmpty())
            return false;
        result += letters;
    }
    *nearest = result;
    return true;
}

QString trimmed(const QString &text)
{
    int begin = 0;
    int end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    if (begin == 0 && end == text.size())
        return text;
    return text.mid(begin, end - begin);
}

QString upperAscii(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(c.unicode() - 32);
    }
    return result;
}

QString lowerAscii(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + 32);
    }
    return result;
}

QByteArray toCp1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i; // one character outside the code page, one "?"
        bytes.append(encodeChar(c.unicode()));
    }
    return bytes;
}

char cp1252Byte(QChar c)
{
    return encodeChar(c.unicode());
}

QString fromCp1252(const char *bytes, int length)
{
    QString text(length, Qt::Uninitialized);
    QChar *out = text.data();
    for (int i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char16_t c = b;
        if (b >= 0x80 && b < 0xA0 && kHighControls[b - 0x80] != 0)
            c = kHighControls[b - 0x80];
        out[i] = QChar(c);
    }
    return text;
}

QString fromCp1252(const QByteArray &bytes)
{
    return fromCp1252(bytes.constData(), bytes.size());
}

bool isAllDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    }
    return true;
}

} // namespace Text
