/*
 * Reads and rewrites one key of a small INI text, the scrambled password, and turns it into the
 * password the login compares. splitLines, sectionOf, isSection and isKey serve valueIn and
 * withValue, which work on bytes alone. readValue and writeValue wrap those two with readFile and
 * an atomic replace. readPassword and writePassword add the scrambling through Crypt, and
 * readPassword turns every read failure into Damaged.
 */
#include "app/PasswordFile.h"

#include "app/AtomicFile.h"
#include "app/Crypt.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// Lines without their "\r\n" or "\n"; bytes kept one-to-one as Latin-1 so
// that lines the program does not own are written back unchanged.
QStringList splitLines(const QByteArray &iniText)
{
    QByteArray bytes = iniText;
    // A UTF-8 byte order mark would otherwise stick to the first line and hide a section header
    // there.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringList lines = QString::fromLatin1(bytes).split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // A text ending in a newline splits into a final empty piece; dropping it keeps withValue from
    // adding a blank line each time it rewrites the file.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The section name of a "[name]" line, or a null text for any other line.
QString sectionOf(const QString &line)
{
    const QString t = Text::trimmed(line);
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return Text::trimmed(t.mid(1, t.size() - 2));
    return QString();
}

bool isSection(const QString &line, const QString &name)
{
    const QString section = sectionOf(line);
    return !section.isNull() && section.compare(name, Qt::CaseInsensitive) == 0;
}

// Whether the line sets the given key; its value goes to value.
bool isKey(const QString &line, const QString &key, QString *value = nullptr)
{
    const QString t = Text::trimmed(line);
    // Comment lines never match, even one like ";Valore=1".
    if (t.startsWith(QLatin1Char(';')))
        return false;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0 || Text::trimmed(t.left(eq)).compare(key, Qt::CaseInsensitive) != 0)
        return false;
    if (value) {
        QString v = Text::trimmed(t.mid(eq + 1));
        // Quotes go only when both ends carry the same one: 'ABC' gives ABC, while 'ABC" stays as
        // written.
        if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\''))
            && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        *value = v;
    }
    return true;
}

QByteArray readFile(const QString &file, bool *exists)
{
    const QFileInfo info(file);
    *exists = info.exists() || info.isSymLink();
    if (!*exists)
        return QByteArray();
    QFile f(file);
    if (info.isDir() || !f.open(QIODevice::ReadOnly))
        throw PasswordFile::Error("the password file cannot be opened");
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw PasswordFile::Error("the password file cannot be read");
    return bytes;
}

} // namespace

namespace PasswordFile {

QString path()
{
    return ProgramFolder::filePath(FileName);
}

QString valueIn(const QByteArray &iniText)
{
    bool inSection = false;
    // Each header resets inSection, so a key before any section or under another section is
    // ignored, and a repeated section of the same name is searched again; the first match wins.
    for (const QString &line : splitLines(iniText)) {
        if (!sectionOf(line).isNull()) {
            inSection = isSection(line, Section);
            continue;
        }
        QString value;
        if (inSection && isKey(line, Key, &value))
            return value;
    }
    return QString();
}

QByteArray withValue(const QByteArray &iniText, const QString &value)
{
    QStringList lines = splitLines(iniText);
    const QString keyLine = Key + QLatin1Char('=') + value;
    qsizetype sectionLine = -1;
    qsizetype sectionEnd = -1;
    bool done = false;
    // Only the first section with the right name is edited, since the loop stops at the next
    // header. sectionEnd follows that section's last non-blank line, so [Accesso], Altro=1, blank,
    // [X] gets the key line at index 2, before the blank.
    for (qsizetype i = 0; i < lines.size() && !done; ++i) {
        if (!sectionOf(lines[i]).isNull()) {
            if (sectionLine >= 0)
                break;
            if (isSection(lines[i], Section)) {
                sectionLine = i;
                sectionEnd = i + 1;
            }
            continue;
        }
        if (sectionLine < 0)
            continue;
        if (isKey(lines[i], Key)) {
            lines[i] = keyLine;
            done = true;
        } else if (!Text::trimmed(lines[i]).isEmpty()) {
            sectionEnd = i + 1;
        }
    }
    if (!done) {
        if (sectionLine >= 0) {
            lines.insert(sectionEnd, keyLine);
        } else {
            // Without the section, a blank line separates the new one from earlier text unless the
            // text already ends in one.
            if (!lines.isEmpty() && !Text::trimmed(lines.last()).isEmpty())
                lines.append(QString());
            lines.append(QLatin1Char('[') + Section + QLatin1Char(']'));
            lines.append(keyLine);
        }
    }
    // Every line, kept or new, ends in CRLF; an empty input becomes just the section header and
    // the key line.
    QString text = lines.join(QStringLiteral("\r\n"));
    text += QStringLiteral("\r\n");
    return text.toLatin1();
}

QString readValue(const QString &file)
{
    bool exists = false;
    const QByteArray bytes = readFile(file, &exists);
    return exists ? valueIn(bytes) : QString();
}

void writeValue(const QString &value, const QString &file)
{
    bool exists = false;
    // Reading first keeps the other lines; a missing file gives empty bytes and so a new file of
    // section and key only, while an unreadable one throws before anything is written.
    const QByteArray old = readFile(file, &exists);
    if (!AtomicFile::replace(file, withValue(old, value)))
        throw Error("the password file cannot be written");
}

const QString DamagedText = QStringLiteral(
    "Attenzione: il file della password \"unins000.dll\" nella cartella del programma manca o \u00E8 "
    "danneggiato, per cui la password non pu\u00F2 essere verificata. Il file non \u00E8 stato modificato."
    "\n\r\n\r"
    "Per tornare alla password iniziale chiudere il programma, rinominare il file unins000.dll (ad esempio "
    "in unins000.vecchio) e installare di nuovo il programma nella stessa cartella: gli archivi restano "
    "come sono e la password torna \"benvenutonuovo\". La guida, alla voce sulla password, descrive "
    "anche come riprendere il file da una copia di sicurezza.");

QString readPassword(const QString &file)
{
    QString value;
    try {
        value = readValue(file);
    } catch (const Error &error) {
        // Damaged derives from Error, so converting here lets callers treat an unreadable file
        // like a damaged one.
        throw Damaged(error.what());
    }
    // The program writes two upper-case hex digits per character.
    for (QChar c : value) {
        if (!(c.isDigit() && c.unicode() < 128) && !(c >= QLatin1Char('A') && c <= QLatin1Char('F')))
            throw Damaged("the stored value is not the program's");
    }
    // Trimming makes a stored password of blanks only come out empty, so it is refused below.
    const QString password = Text::trimmed(Crypt::unscramble(value));
    if (password.isEmpty())
        throw Damaged("no password is stored");
    return password;
}

void writePassword(const QString &password, const QString &file)
{
    writeValue(Crypt::scramble(password), file);
}

QString normalized(const QString &typed)
{
    return Text::trimmed(Text::upperAscii(typed));
}

bool isStorable(const QString &password)
{
    if (password.size() > Crypt::MaxLength)
        return false;
    for (QChar ch : password) {
        if (ch.unicode() > 255)
            return false;
    }
    return true;
}

} // namespace PasswordFile
