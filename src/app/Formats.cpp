/*
 * Sets the default locale and writes and reads dates as dd/MM/yyyy.
 */
#include "app/Formats.h"

#include <QLocale>

namespace Formats {

void apply()
{
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
}

QString dateText(const QDate &date)
{
    return date.toString(ShortDate);
}

QDate parseDate(const QString &text)
{
    // Only ten characters with slashes at positions 2 and 5 reach the parser.
    if (text.size() != 10 || text.at(2) != QLatin1Char('/') || text.at(5) != QLatin1Char('/'))
        return QDate();
    return QDate::fromString(text, ShortDate);
}

} // namespace Formats
