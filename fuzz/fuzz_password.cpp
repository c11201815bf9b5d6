// The password file as an installation elsewhere may have left it, and a
// password to store in it.
//
// Input: the file's bytes, then a byte 0xFF, then the password (one
// character per byte). Without 0xFF the whole input is the file.
#include "FuzzSupport.h"

#include "app/Crypt.h"
#include "app/PasswordFile.h"
#include "app/Text.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace {

// Lines as the file rules cut them: a leading byte-order mark dropped (when
// reading a file), "\n" ends a line, a "\r" before it goes with it.
QStringList lines(QByteArray bytes, bool read = true)
{
    if (read && bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringList result;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        result.append(QString::fromLatin1(line));
    }
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

bool setsValue(const QString &line)
{
    const QString t = Fuzz::referenceTrimmed(line);
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    return !t.startsWith(QLatin1Char(';')) && eq >= 0
           && Fuzz::referenceLower(Fuzz::referenceTrimmed(t.left(eq))) == QLatin1String("valore");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype cut = input.indexOf('\xFF');
    const QByteArray old = cut < 0 ? input : input.left(cut);
    const QString password = cut < 0 ? QStringLiteral("BENVENUTONUOVO") : QString::fromLatin1(input.mid(cut + 1));

    // Scrambling: any text of up to 255 characters below 256 comes back.
    const QString hex = Crypt::scramble(password);
    FUZZ_CHECK(hex.size() == 2 * qMin<qsizetype>(password.size(), Crypt::MaxLength));
    if (PasswordFile::isStorable(password))
        FUZZ_CHECK(Crypt::unscramble(hex) == password);
    try {
        FUZZ_CHECK(Crypt::unscramble(QString::fromLatin1(old)).size() == old.size() / 2);
    } catch (const Crypt::Error &) {
    }

    // The value is set, and read back; every other line stays, in order.
    PasswordFile::valueIn(old);
    const QByteArray updated = PasswordFile::withValue(old, hex);
    FUZZ_CHECK(PasswordFile::valueIn(updated) == hex);
    // Setting it again changes nothing (unless the file began with two
    // byte-order marks: the first was dropped, the second now is one).
    if (!updated.startsWith("\xEF\xBB\xBF"))
        FUZZ_CHECK(PasswordFile::withValue(updated, hex) == updated);
    const QStringList before = lines(old);
    const QStringList after = lines(updated, false);
    qsizetype k = 0;
    for (const QString &line : before) {
        if (setsValue(line))
            continue;
        while (k < after.size() && after.at(k) != line)
            ++k;
        FUZZ_CHECK(k < after.size());
        ++k;
    }

    // Through the file itself, replaced whole.
    const QString path = QDir(Fuzz::programFolder()).filePath(PasswordFile::FileName);
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(old) == old.size());
    }
    if (PasswordFile::isStorable(password)) {
        PasswordFile::writePassword(password, path);
        // A password of blanks only is no password: the file reads as damaged.
        if (Text::trimmed(password).isEmpty()) {
            bool damaged = false;
            try {
                PasswordFile::readPassword(path);
            } catch (const PasswordFile::Damaged &) {
                damaged = true;
            }
            FUZZ_CHECK(damaged);
        } else {
            FUZZ_CHECK(PasswordFile::readPassword(path) == Text::trimmed(password));
        }
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::ReadOnly));
        FUZZ_CHECK(file.readAll() == updated);
    }
    return 0;
}
