#pragma once

#include "app/MessageKind.h"

#include <QDate>
#include <QString>

// The checks of the summary period window, kept apart from the window so a
// table of inputs can cover them.
namespace PeriodCheck {

// The control that takes the focus after a message; None leaves it where it is.
enum class Focus { None, Anno, GiornoInizio, MeseInizio, GiornoFine, MeseFine };

// The texts of the window's controls as they stand when the statement is asked for.
struct Input {
    QString anno;          // txtAnno, untrimmed
    QString giornoInizio;  // txtGiornoInizio
    QString meseInizio;    // txtMeseInizio
    QString annoInizio;    // lblAnnoInizio (the trimmed year)
    QString giornoFine;
    QString meseFine;
    QString annoFine;
};

struct Outcome {
    bool ok = false;
    MessageKind kind = MessageKind::Plain;
    QString message;          // empty when ok
    Focus focus = Focus::None;
    // The composed dates as far as the check got; they go into the hidden
    // labels whatever the outcome.
    QString dataInizio;
    QString dataFine;
};

Outcome check(const Input &input);

// The twelve month names as the drop-down lists show them.
const QStringList &monthNames();
// The "/01/" to "/12/" of a month text (lower-cased and trimmed before the
// match), or an empty text when it names no month.
QString monthNumber(const QString &monthText);
// True for the trimmed texts "01" to "31".
bool isDayText(const QString &dayText);
// A "dd/mm/yyyy" text as a date; invalid unless the day exists (years 1 to 9999).
QDate toDate(const QString &text);

} // namespace PeriodCheck
