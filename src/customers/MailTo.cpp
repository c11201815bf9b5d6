/*
 * Builds the mailto text by copying the address and percent-encoding a few characters in place.
 */
#include "customers/MailTo.h"

namespace MailTo {

QString url(const QString &address)
{
    static const char hex[] = "0123456789ABCDEF";
    QString result = QStringLiteral("mailto:");
    result.reserve(result.size() + address.size());
    for (const QChar c : address) {
        const char16_t code = c.unicode();
        if (code <= 32 || code == u'?' || code == u'&' || code == u'#' || code == u'%') {
            result += QLatin1Char('%');
            // High hex digit, then low: a blank (32) becomes "%20", "?" becomes "%3F".
            result += QLatin1Char(hex[code >> 4]);
            result += QLatin1Char(hex[code & 0xF]);
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace MailTo
