#pragma once

#include <QDate>
#include <QString>

// Dates are "dd/mm/yyyy" and amounts use "," for decimals, whatever the
// machine's regional settings say.
namespace Formats {
inline const QString ShortDate = QStringLiteral("dd/MM/yyyy");

// Sets the process-wide locale (Italian) that widgets such as the calendar
// use; called when the main menu and the card windows are created.
void apply();

QString dateText(const QDate &date);
// A date written "dd/mm/yyyy"; invalid when the text is not such a date.
QDate parseDate(const QString &text);
} // namespace Formats
