/*
 * Turns a path or an address into a URL and hands it to the current Interaction, whose shell opens
 * it.
 */
#include "app/ui/OpenURL.h"

#include "app/ui/Interaction.h"
#include "app/Text.h"

#include <QUrl>

QString TMisc::urlFor(const QString &sCommand)
{
    QString target = Text::trimmed(sCommand);
    // Drops one pair of surrounding quotes, so "\"a b.pdf\"" becomes a b.pdf; the size check stops
    // a lone quote from counting as both ends.
    if (target.size() >= 2 && target.startsWith(QLatin1Char('"')) && target.endsWith(QLatin1Char('"')))
        target = target.mid(1, target.size() - 2);
    const QString lower = Text::lowerAscii(target);
    if (lower.startsWith(QLatin1String("mailto:")) || lower.startsWith(QLatin1String("http://"))
        || lower.startsWith(QLatin1String("https://")))
        return target;
    if (lower.startsWith(QLatin1String("www.")))
        return QStringLiteral("http://") + target;
    return QUrl::fromLocalFile(target).toString();
}

void TMisc::Open(const QString &sCommand)
{
    Interaction::current().openUrl(urlFor(sCommand));
}
