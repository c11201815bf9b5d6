/*
 * Selects the register records of an income statement in one pass. A Selection turns the request's
 * customer and code into filters and its period ends into Julian days. take() is then called once
 * per record in file order: it skips the record, adds its list line to entries and its amount to
 * total, or records it in leftOut with the reason. leftOutWarning and the other free functions
 * build the texts shown and printed from that result.
 */
#include "summary/Statement.h"

#include "lists/RecordBytes.h"
#include "register/RegisterRecord.h"

#include <QDate>

namespace Statement {

namespace {

// The warning's line breaks are "\n\r" pairs, and leftOutText in the chart window rewrites exactly
// these two sequences.
const QString kBreak = QStringLiteral("\n\r\n\r");
const QString kLine = QStringLiteral("\n\r");
// Beyond this many card numbers per reason the warning only counts the rest.
constexpr int kNamedCards = 20;

int digit(char16_t c)
{
    return (c >= u'0' && c <= u'9') ? int(c - u'0') : -1;
}

char16_t code(QChar c) { return c.unicode(); }
char16_t code(unsigned char c) { return c; }

// "dd/mm/yyyy" read without building a date from a format: the register
// may hold hundreds of thousands of them.
template <typename Char>
qint64 dayNumberOf(const Char *text, qsizetype size)
{
    // Only the exact shape is read: "1/2/2024" (eight characters) or "01-02-2024" give 0.
    if (size != 10 || code(text[2]) != u'/' || code(text[5]) != u'/')
        return 0;
    int values[8];
    const int at[8] = {0, 1, 3, 4, 6, 7, 8, 9};
    for (int i = 0; i < 8; ++i) {
        values[i] = digit(code(text[at[i]]));
        if (values[i] < 0)
            return 0;
    }
    const int day = values[0] * 10 + values[1];
    const int month = values[2] * 10 + values[3];
    const int year = values[4] * 1000 + values[5] * 100 + values[6] * 10 + values[7];
    // QDate rejects days that do not exist, so "31/04/2024" gives 0. Requiring year >= 1 keeps
    // every valid Julian day above 0, the failure value.
    const QDate date(year, month, day);
    if (year < 1 || !date.isValid())
        return 0;
    return date.toJulianDay();
}

// Decodes each stored byte with RecordBytes::decode into a text of the same length. It is called
// only for the amount, after the cheaper checks.
QString fieldText(const RecordBytes::Field &field)
{
    QString text(field.size, Qt::Uninitialized);
    QChar *out = text.data();
    for (int i = 0; i < field.size; ++i)
        out[i] = RecordBytes::decode(field.data[i]);
    return text;
}

// Example: {3, 7, 9} gives "schede n. 3, 7 e 9." and {4} gives "scheda n. 4.". With 25 positions,
// the first 20 are joined by commas only, then " e altre 5." follows.
QString cardNumbers(const QList<qint64> &positions)
{
    QString text = positions.size() == 1 ? QStringLiteral("scheda n. ") : QStringLiteral("schede n. ");
    const int named = qMin(int(positions.size()), kNamedCards);
    for (int i = 0; i < named; ++i) {
        if (i > 0)
            text += (i == named - 1 && named == positions.size()) ? QStringLiteral(" e ") : QStringLiteral(", ");
        text += QString::number(positions.at(i));
    }
    if (named < positions.size())
        text += QStringLiteral(" e altre %1").arg(positions.size() - named);
    return text + QLatin1Char('.');
}

} // namespace

Selection::Selection(const Request &request)
    : m_filters(RegisterRecord::layout(), {{RegisterRecord::Cliente, request.customer},
                                           {RegisterRecord::Codice, request.code}})
    , m_first(dayNumber(request.start))
    , m_last(dayNumber(request.end))
{
    // One invalid end clears both, so periodValid() is false and take() selects nothing. A start
    // later than the end is kept and simply matches no day.
    if (m_first == 0 || m_last == 0)
        m_first = m_last = 0;
}

void Selection::take(qint64 record, const QByteArray &bytes)
{
    const RecordLayout &layout = RegisterRecord::layout();
    // The order matters: a record outside the filters or with an empty amount due is skipped
    // without any fault, even if its date or amount is damaged.
    if (!m_filters.matches(bytes))
        return;
    const RecordBytes::Field due = RecordBytes::field(layout, bytes, RegisterRecord::Dovuto);
    if (due.size == 0 || !periodValid())
        return;
    const RecordBytes::Field date = RecordBytes::field(layout, bytes, RegisterRecord::Data);
    const qint64 day = dayNumberOf(date.data, date.size);
    // An unreadable date is recorded before the period test, since it gives no day to compare.
    if (day == 0) {
        leftOut.append({record + 1, Fault::Date});
        return;
    }
    if (day < m_first || day > m_last)
        return;
    ExactAmount::Units value = 0;
    // An amount that fails to read, or that the total refuses, keeps the record out of entries.
    if (!ExactAmount::read(fieldText(due), &value) || !total.add(value)) {
        leftOut.append({record + 1, Fault::Amount});
        return;
    }
    entries.push_back(ListEntry{ListLines::registerLine(bytes), record});
}

Selection select(const Request &request, const QList<QByteArray> &records)
{
    Selection selection(request);
    for (qsizetype n = 0; n < records.size(); ++n)
        selection.take(n, records.at(n));
    return selection;
}

qint64 dayNumber(const QString &text)
{
    return dayNumberOf(text.constData(), text.size());
}

QString totalText(ExactAmount::Units sum)
{
    return ExactAmount::totalText(sum);
}

QString intervalText(const QString &start, const QString &end)
{
    return QStringLiteral("Dal   ") + start + QStringLiteral("   al   ") + end;
}

QString leftOutWarning(const QList<LeftOut> &leftOut)
{
    if (leftOut.isEmpty())
        return QString();
    QList<qint64> badDates;
    QList<qint64> badAmounts;
    for (const LeftOut &card : leftOut)
        (card.fault == Fault::Date ? badDates : badAmounts).append(card.position);
    // The singular wording follows the total count of cards left out, not the count for each
    // reason.
    const bool one = leftOut.size() == 1;
    QString text = one ? QStringLiteral("Attenzione: una scheda del registro contiene dati non validi e non "
                                        "\u00E8 stata inclusa nel riepilogo.")
                       : QStringLiteral("Attenzione: alcune schede del registro contengono dati non validi e non "
                                        "sono state incluse nel riepilogo.");
    text += kBreak;
    // Example: {(5, Date), (9, Amount), (12, Date)} gives "Data dell'operazione non valida: schede
    // n. 5 e 12.", then kLine, then "Importo dovuto non leggibile: scheda n. 9.".
    if (!badDates.isEmpty())
        text += QStringLiteral("Data dell'operazione non valida: ") + cardNumbers(badDates);
    if (!badDates.isEmpty() && !badAmounts.isEmpty())
        text += kLine;
    if (!badAmounts.isEmpty())
        text += QStringLiteral("Importo dovuto non leggibile: ") + cardNumbers(badAmounts);
    text += kBreak;
    text += one ? QStringLiteral("Il totale degli importi non comprende questa scheda: per includerla, "
                                 "correggerne i dati nel Registro Incassi.")
                : QStringLiteral("Il totale degli importi non comprende queste schede: per includerle, "
                                 "correggerne i dati nel Registro Incassi.");
    return text;
}

QStringList printLines(const QStringList &lines, const QString &interval, const QString &total)
{
    QStringList all = lines;
    all.append(QStringLiteral("- - - - - - - - - - - - - - - -"));
    all.append(QStringLiteral("INTERVALLO SELEZIONATO:    ") + interval);
    all.append(QStringLiteral("TOTALE IMPORTI INCASSATI:  \u20AC ") + total);
    return all;
}

} // namespace Statement
