/*
 * Shapes attachment names for storing on a card and in its folder: storable maps each character
 * that cannot be stored to an underscore, shortens to Capacity and guards edge blanks; freeName
 * numbers a name until it is unused in the folder; isPlain and pathIn refuse names or files that
 * lead outside the folder.
 */
#include "customers/AttachmentName.h"

#include "app/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QStringView>

namespace AttachmentName {

namespace {

// One character, given as its UTF-16 units, that a stored name keeps as it is.
bool keeps(QStringView character)
{
    // A surrogate pair has two units, so it becomes one underscore.
    if (character.size() != 1)
        return false; // outside the Basic Multilingual Plane
    const QChar c = character.at(0);
    if (c.unicode() < 32 || c == u':' || c == u'\\')
        return false; // a stored name must stay plain (see isPlain)
    const QString one(c);
    // Kept only when it comes back unchanged from a round trip through code page 1252.
    return Text::fromCp1252(Text::toCp1252(one)) == one;
}

} // namespace

QString storable(const QString &name)
{
    QString result;
    result.reserve(name.size());
    for (int i = 0; i < name.size(); ++i) {
        // A lone surrogate, unpaired, counts as one character and is replaced.
        const int length = name.at(i).isHighSurrogate() && i + 1 < name.size()
                && name.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QStringView character = QStringView(name).mid(i, length);
        result += keeps(character) ? character.toString() : QStringLiteral("_");
        i += length - 1;
    }
    if (result.size() > Capacity) {
        const int dot = int(result.lastIndexOf(QLatin1Char('.')));
        // The extension survives shortening only when its dot is not first and it has at most 16
        // characters, dot included.
        const QString extension = dot > 0 && result.size() - dot <= 16 ? result.mid(dot) : QString();
        result = result.left(Capacity - extension.size()) + extension;
    }
    // The card trims what it stores: blanks at either end would be lost.
    for (int i = 0; i < result.size() && result.at(i) == QLatin1Char(' '); ++i)
        result[i] = QLatin1Char('_');
    for (int i = int(result.size()) - 1; i >= 0 && result.at(i) == QLatin1Char(' '); --i)
        result[i] = QLatin1Char('_');
    return result;
}

QString freeName(const QString &folder, const QString &name)
{
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    const QString stem = name.left(name.size() - extension.size());
    const QDir dir(folder);
    // Numbering starts at 2: "a.txt" tries "a (2).txt", then "a (3).txt".
    for (int n = 2;; ++n) {
        const QString number = QStringLiteral(" (%1)").arg(n);
        // The stem keeps at least one character, however long number and extension are.
        const int room = qMax(1, Capacity - int(number.size() + extension.size()));
        const QString candidate = stem.left(room) + number + extension;
        if (!QFileInfo::exists(dir.filePath(candidate)))
            return candidate;
    }
}

bool isPlain(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c == u'\0')
            return false;
    }
    return true;
}

QString pathIn(const QString &folder, const QString &name)
{
    if (!isPlain(name))
        return QString();
    const QString realFolder = QDir(folder).canonicalPath();
    const QString path = QDir(folder).filePath(name);
    // Resolves symbolic links; empty when the file does not exist, so the name must be an existing
    // file directly inside the real folder.
    const QFileInfo real(QFileInfo(path).canonicalFilePath());
    if (realFolder.isEmpty() || real.filePath().isEmpty() || !real.isFile()
        || real.absolutePath() != realFolder)
        return QString();
    return path;
}

} // namespace AttachmentName
