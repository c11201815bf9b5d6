/*
 * Checks the texts of the summary period window, in a fixed order, and composes its start and end
 * dates as dd/mm/yyyy texts. check stops at the first failure and returns its message kind, text,
 * control to focus and the dates composed so far. On success it returns ok with both dates. The
 * month, day and date helpers are exposed on their own as well.
 */
#include "summary/PeriodCheck.h"

#include "app/Formats.h"
#include "app/Text.h"

#include <QStringList>

namespace PeriodCheck {

namespace {

// Put between the two sentences of every date message.
const QString kBreak = QStringLiteral("\n\r\n\r");

// ok is left false, so every outcome built here is a refusal.
Outcome stop(MessageKind kind, const QString &message, Focus focus, const QString &dataInizio = QString(),
             const QString &dataFine = QString())
{
    Outcome outcome;
    outcome.kind = kind;
    outcome.message = message;
    outcome.focus = focus;
    outcome.dataInizio = dataInizio;
    outcome.dataFine = dataFine;
    return outcome;
}

// Example: "05", "Marzo" and "2024" give "05" + "/03/" + "2024" = "05/03/2024". The day is not
// checked here, so "31" with April composes a text that toDate then refuses. An unknown month
// gives an empty text.
QString composeDate(const QString &day, const QString &month, const QString &year)
{
    const QString number = monthNumber(month);
    if (number.isEmpty())
        return QString();
    return Text::trimmed(day) + number + Text::trimmed(year);
}

} // namespace

const QStringList &monthNames()
{
    static const QStringList names = {
        QStringLiteral("Gennaio"), QStringLiteral("Febbraio"), QStringLiteral("Marzo"),
        QStringLiteral("Aprile"),  QStringLiteral("Maggio"),   QStringLiteral("Giugno"),
        QStringLiteral("Luglio"),  QStringLiteral("Agosto"),   QStringLiteral("Settembre"),
        QStringLiteral("Ottobre"), QStringLiteral("Novembre"), QStringLiteral("Dicembre")};
    return names;
}

QString monthNumber(const QString &monthText)
{
    // Both sides are lower-cased, so "  MARZO " matches "Marzo" and gives "/03/".
    const QString key = Text::lowerAscii(Text::trimmed(monthText));
    const QStringList &names = monthNames();
    for (int i = 0; i < names.size(); ++i) {
        if (Text::lowerAscii(names.at(i)) == key)
            return QStringLiteral("/%1/").arg(i + 1, 2, 10, QLatin1Char('0'));
    }
    return QString();
}

bool isDayText(const QString &dayText)
{
    const QString day = Text::trimmed(dayText);
    // Exactly two digits are required, so "7" is refused, and "00" and "32" fail the range test
    // below.
    if (day.size() != 2 || !Text::isAllDigits(day))
        return false;
    const int value = day.toInt();
    return value >= 1 && value <= 31;
}

QDate toDate(const QString &text)
{
    // QDate has no year 0, so "0000" is refused here as well.
    const QDate date = Formats::parseDate(text);
    // The upper bound keeps the year to the four digits the window composes.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return QDate();
    return date;
}

Outcome check(const Input &input)
{
    using Kind = MessageKind;
    // The text is not trimmed, so "2024 " (five characters) is refused.
    if (input.anno.size() != 4)
        return stop(Kind::Warning, QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre."),
                    Focus::Anno);
    // The four drop-down fields are tested in the order start day, start month, end day, end
    // month, and the first empty one decides the message and the focus.
    if (Text::trimmed(input.giornoInizio).isEmpty())
        return stop(Kind::Warning,
                    QStringLiteral("Attenzione: indicare il giorno di inizio intervallo selezionandolo "
                                   "dall'elenco a cascata."),
                    Focus::GiornoInizio);
    if (Text::trimmed(input.meseInizio).isEmpty())
        return stop(Kind::Warning,
                    QStringLiteral("Attenzione: indicare il mese di inizio intervallo selezionandolo "
                                   "dall'elenco a cascata."),
                    Focus::MeseInizio);
    if (Text::trimmed(input.giornoFine).isEmpty())
        return stop(Kind::Warning,
                    QStringLiteral("Attenzione: indicare il giorno di fine intervallo selezionandolo "
                                   "dall'elenco a cascata."),
                    Focus::GiornoFine);
    if (Text::trimmed(input.meseFine).isEmpty())
        return stop(Kind::Warning,
                    QStringLiteral("Attenzione: indicare il mese di fine intervallo selezionandolo "
                                   "dall'elenco a cascata."),
                    Focus::MeseFine);

    // The years come from annoInizio and annoFine, which are not checked for emptiness here; a
    // missing year just makes a date that toDate refuses.
    const QString dataInizio = composeDate(input.giornoInizio, input.meseInizio, input.annoInizio);
    const QDate inizio = toDate(dataInizio);
    if (!inizio.isValid())
        return stop(Kind::Plain,
                    QStringLiteral("Attenzione: la data ") + dataInizio
                        + QStringLiteral(" di inizio intervallo non esiste.") + kBreak
                        + QStringLiteral("Per poter visualizzare il riepilogo \u00E8 necessario indicare una data valida."),
                    Focus::GiornoInizio, dataInizio);

    const QString dataFine = composeDate(input.giornoFine, input.meseFine, input.annoFine);
    const QDate fine = toDate(dataFine);
    if (!fine.isValid())
        return stop(Kind::Plain,
                    QStringLiteral("Attenzione: la data ") + dataFine
                        + QStringLiteral(" di fine intervallo non esiste.") + kBreak
                        + QStringLiteral("Per poter visualizzare il riepilogo \u00E8 necessario indicare una data valida."),
                    Focus::GiornoFine, dataInizio, dataFine);

    // Only a reversed order is refused: a period of a single day, with equal start and end,
    // passes.
    if (inizio > fine)
        return stop(Kind::Plain,
                    QStringLiteral("Attenzione: la data di fine intervallo (") + dataFine
                        + QStringLiteral(") non pu\u00F2 essere anteriore a quella di inizio intervallo (") + dataInizio
                        + QStringLiteral(").") + kBreak
                        + QStringLiteral("Per poter visualizzare il riepilogo \u00E8 necessario indicare un "
                                         "intervallo di tempo valido."),
                    Focus::None, dataInizio, dataFine);

    // message stays empty and focus stays None on success.
    Outcome outcome;
    outcome.ok = true;
    outcome.dataInizio = dataInizio;
    outcome.dataFine = dataFine;
    return outcome;
}

} // namespace PeriodCheck
