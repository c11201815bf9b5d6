/*
 * Remembers, per file layout, the column mapping the user last chose, in one text file of
 * tab-separated lines read and replaced whole. remember puts the newest line first and drops other
 * lines for the same layout, so recall, which takes the first matching line, always finds the
 * latest choice.
 */
#include "import/MappingMemory.h"

#include "app/AtomicFile.h"
#include "app/ProgramFolder.h"

#include <QFile>

namespace MappingMemory {

namespace {

constexpr int MostLayouts = 200;

// One line per layout: the key, a tab, "1" or "0" for a header row, a tab,
// the target of each column ("-" when left out) separated by commas.
QStringList lines()
{
    QFile file(ProgramFolder::filePath(FileName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Reads at most 1 MiB, which is plenty for MostLayouts lines.
    return QString::fromUtf8(file.read(1 << 20)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

bool recall(ImportFields::Archive archive, const QString &layoutKey, ImportFields::Mapping *mapping)
{
    for (const QString &line : lines()) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        // Lines that do not split into exactly three parts are passed over, not treated as errors.
        if (parts.size() != 3 || parts[0] != layoutKey)
            continue;
        ImportFields::Mapping found;
        found.headerRow = parts[1] == QLatin1String("1");
        // A key no longer known becomes -1, so that column comes back as left out.
        for (const QString &key : parts[2].split(QLatin1Char(',')))
            found.columns.push_back(ImportFields::targetOfKey(archive, key));
        *mapping = found;
        return true;
    }
    return false;
}

bool remember(ImportFields::Archive archive, const QString &layoutKey, const ImportFields::Mapping &mapping)
{
    const auto &targets = ImportFields::targets(archive);
    QStringList keys;
    for (const int t : mapping.columns)
        keys.append(t < 0 ? QStringLiteral("-") : QString::fromLatin1(targets[size_t(t)].key));
    // Example: with 200 lines already kept and a new layout, the new line plus the first 199 old
    // ones are written and the oldest line is dropped.
    QStringList kept = {layoutKey + QLatin1Char('\t') + (mapping.headerRow ? QLatin1Char('1') : QLatin1Char('0'))
                        + QLatin1Char('\t') + keys.join(QLatin1Char(','))};
    for (const QString &line : lines())
        if (!line.startsWith(layoutKey + QLatin1Char('\t')) && kept.size() < MostLayouts)
            kept.append(line);
    return bool(AtomicFile::replace(ProgramFolder::filePath(FileName), kept.join(QLatin1Char('\n')).toUtf8() + '\n'));
}

} // namespace MappingMemory
