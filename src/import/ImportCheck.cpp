/*
 * Turns a row read from a file into the fields of a customer or register card and marks what is
 * wrong with it, and holds the rules for what the user may choose for each kind of problem.
 * convert places each mapped column into its field, joining several columns and name parts, then
 * normalises codes, dates, amounts and flags, recording each problem with a detail through a local
 * lambda. The key functions build the strings by which duplicates are matched against the archive
 * and within the file. choicesFor lists the allowed choices with the default first, and
 * defaultChoices takes those first entries.
 */
#include "import/ImportCheck.h"

#include "app/Text.h"
#include "checks/IdentifierChecks.h"
#include "customers/CustomerRecord.h"
#include "register/Money.h"
#include "register/RegisterRecord.h"

#include <QDate>
#include <QRegularExpression>

#include <vector>

namespace ImportCheck {

using ImportFields::Archive;

// Unreadable name, date or amount can only be skipped; a missing field defaults to skip but may be
// added; check failures, long texts, balances and repeated partite IVA default to adding; repeated
// codice fiscale or name and town in the archive default to skip, with Update offered only for
// customers. Problems not listed fall to Skip then Add.
std::vector<Choice> choicesFor(Archive archive, Problem problem)
{
    switch (problem) {
    case Problem::EmptyName:
    case Problem::BadDate:
    case Problem::BadAmount:
        return {Choice::Skip};
    case Problem::MissingField:
        return {Choice::Skip, Choice::Add};
    case Problem::TooLong:
    case Problem::BadCodFisc:
    case Problem::BadPartitaIva:
    case Problem::BadIban:
    case Problem::BalanceDiffers:
    case Problem::SamePartitaIvaInArchive:
    case Problem::SamePartitaIvaInFile:
        return {Choice::Add, Choice::Skip};
    case Problem::SameCodFiscInArchive:
    case Problem::SameNameTownInArchive:
        if (archive == Archive::Customers)
            return {Choice::Skip, Choice::Add, Choice::Update};
        return {Choice::Skip, Choice::Add};
    default:
        return {Choice::Skip, Choice::Add};
    }
}

// The duplicates found against saved cards, as opposed to those repeated within the file.
bool isDuplicateInArchive(Problem problem)
{
    return problem == Problem::SameCodFiscInArchive || problem == Problem::SamePartitaIvaInArchive
        || problem == Problem::SameNameTownInArchive || problem == Problem::SameOperationInArchive;
}

// Count is not a problem and gives an empty string.
QString problemText(Problem problem)
{
    switch (problem) {
    case Problem::EmptyName: return QStringLiteral("nome del cliente mancante");
    case Problem::BadDate: return QStringLiteral("data non leggibile");
    case Problem::BadAmount: return QStringLiteral("importo non leggibile");
    case Problem::MissingField: return QStringLiteral("campo obbligatorio vuoto");
    case Problem::TooLong: return QStringLiteral("testo pi\u00F9 lungo del campo");
    case Problem::BadCodFisc: return QStringLiteral("codice fiscale che non supera il controllo");
    case Problem::BadPartitaIva: return QStringLiteral("partita IVA che non supera il controllo");
    case Problem::BadIban: return QStringLiteral("IBAN che non supera il controllo");
    case Problem::BalanceDiffers: return QStringLiteral("saldo diverso da totale dovuto meno acconto");
    case Problem::SameCodFiscInArchive: return QStringLiteral("codice fiscale gi\u00E0 in archivio");
    case Problem::SamePartitaIvaInArchive: return QStringLiteral("partita IVA gi\u00E0 in archivio");
    case Problem::SameNameTownInArchive: return QStringLiteral("stesso nome e comune gi\u00E0 in archivio");
    case Problem::SameOperationInArchive: return QStringLiteral("operazione gi\u00E0 in archivio");
    case Problem::SameCodFiscInFile: return QStringLiteral("codice fiscale ripetuto nel file");
    case Problem::SamePartitaIvaInFile: return QStringLiteral("partita IVA ripetuta nel file");
    case Problem::SameNameTownInFile: return QStringLiteral("stesso nome e comune ripetuti nel file");
    case Problem::SameOperationInFile: return QStringLiteral("operazione ripetuta nel file");
    case Problem::Count: break;
    }
    return QString();
}

QString choiceText(Problem problem, Choice choice)
{
    switch (choice) {
    case Choice::Skip: return QStringLiteral("saltare la riga");
    case Choice::Update: return QStringLiteral("aggiornare la scheda in archivio");
    // Adding a row with a text too long cuts the text, so that case is worded differently.
    case Choice::Add:
        return problem == Problem::TooLong ? QStringLiteral("tagliare il testo e aggiungere")
                                           : QStringLiteral("aggiungere comunque");
    }
    return QString();
}

// Each problem gets the first choice choicesFor allows: for customers BadCodFisc defaults to Add
// and SameCodFiscInArchive to Skip.
Choices defaultChoices(Archive archive)
{
    Choices choices;
    for (int p = 0; p < ProblemCount; ++p)
        choices[size_t(p)] = choicesFor(archive, Problem(p)).front();
    return choices;
}

QString dateText(const QString &text)
{
    // Day, month and year separated by "/", "." or "-", blanks allowed around them; a time after a
    // blank or "T" is ignored.
    static const QRegularExpression italian(
        QStringLiteral("^(\\d{1,2})\\s*[/.\\-]\\s*(\\d{1,2})\\s*[/.\\-]\\s*(\\d{4}|\\d{2})(?:[ T].*)?$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T].*)?$"));
    const QString trimmed = Text::trimmed(text);
    int day = 0, month = 0, year = 0;
    QRegularExpressionMatch match = italian.match(trimmed);
    if (match.hasMatch()) {
        day = match.captured(1).toInt();
        month = match.captured(2).toInt();
        year = match.captured(3).toInt();
        if (match.captured(3).size() == 2) {
            // Two digits: this century unless that lies ahead of today.
            const int thisYear = QDate::currentDate().year();
            // Puts the two digits in this century, then steps back a century if that lies ahead:
            // in a year ending in 25, "31" becomes 19-31 and "25" stays in this century.
            year += thisYear - thisYear % 100;
            if (year > thisYear)
                year -= 100;
        }
    } else if ((match = iso.match(trimmed)).hasMatch()) {
        year = match.captured(1).toInt();
        month = match.captured(2).toInt();
        day = match.captured(3).toInt();
    }
    // QDate rejects impossible days such as 31/02; the year bound rejects a four-digit year like
    // "0099". A text matching neither form leaves all three at zero, which is invalid.
    const QDate date(year, month, day);
    return date.isValid() && year >= 1000 ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

bool amountCents(const QString &text, qint64 *cents)
{
    QString amount = Text::trimmed(text);
    // The euro sign is removed wherever it stands, "EUR" only at the end and in any case.
    amount.remove(QChar(0x20AC));
    if (amount.endsWith(QLatin1String("EUR"), Qt::CaseInsensitive))
        amount.chop(3);
    amount = Text::trimmed(amount);
    // A blank amount reads as zero cents and counts as read; anything else is left to
    // Money::toCents.
    if (amount.isEmpty()) {
        *cents = 0;
        return true;
    }
    return Money::toCents(amount, cents);
}

namespace {

QString flagText(const QString &text)
{
    static const QStringList yes = {QStringLiteral("s\u00EC"), QStringLiteral("si"), QStringLiteral("s"),
                                    QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("vero"),
                                    QStringLiteral("yes"), QStringLiteral("y"), QStringLiteral("true")};
    // Words are compared after trimming and lower-casing; every other text, empty included, gives
    // Flag::No.
    return yes.contains(Text::trimmed(text).toLower()) ? Flag::Yes : Flag::No;
}

QString withoutBlanks(const QString &text)
{
    QString result;
    // Drops every whitespace character, inner ones too: "IT 12 34" becomes "IT1234".
    for (const QChar c : text)
        if (!c.isSpace())
            result += c;
    return result;
}

// "Forlì FC": the town, and the province code it ends with.
bool splitProvince(const QString &text, QString *town, QString *province)
{
    qsizetype end = text.size();
    // "Forlì (FC)": a ")" last and a "(" four places before it mark the bracketed form; end then
    // stops before the ")".
    const bool bracketed = end >= 4 && text.at(end - 1) == QLatin1Char(')') && text.at(end - 4) == QLatin1Char('(');
    if (bracketed)
        --end;
    const auto capital = [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); };
    // The code is exactly two capitals A to Z just before end.
    if (end < 4 || !capital(text.at(end - 1)) || !capital(text.at(end - 2)))
        return false;
    // before is where the town part ends; for "Forlì FC" (size 8) it is 6, and for "Forlì (FC)" it
    // is 9 - 2 - 1 = 6 too.
    qsizetype before = end - 2 - (bracketed ? 1 : 0);
    // A blank must stand before the code or its "(", so "Forlì(FC)" is not split and an upper-case
    // town like "ROMA" is not cut into "RO" and "MA".
    if (before < 2 || !text.at(before - 1).isSpace())
        return false;
    *province = text.mid(end - 2, 2);
    *town = Text::trimmed(text.left(before));
    // A text that is only blanks and a code, such as " FC", gives no town and no split.
    return !town->isEmpty();
}

} // namespace

Card convert(Archive archive, const ImportFields::Mapping &mapping, const QStringList &row)
{
    const bool customers = archive == Archive::Customers;
    const RecordLayout &layout = customers ? CustomerRecord::layout() : RegisterRecord::layout();
    const auto &targets = ImportFields::targets(archive);
    Card card;
    card.fields = QStringList(layout.fieldCount(), QString());

    // Each field from its columns, parts in order, columns in order.
    constexpr int Parts = 3;
    // Three slots per field: part 0 for a column mapped to the whole field, 1 and 2 for the
    // surname and name columns that feed Cliente, so the name reads whole name, surname, name.
    std::vector<QString> parts(size_t(layout.fieldCount() * Parts)); // field * Parts + part
    QStringList provinces(layout.fieldCount());
    // Columns beyond either the mapping or the row are ignored; unmapped columns (-1) and blank
    // cells are skipped.
    for (size_t column = 0; column < mapping.columns.size() && int(column) < row.size(); ++column) {
        const int t = mapping.columns[column];
        const QString text = Text::trimmed(row.at(int(column)));
        if (t < 0 || text.isEmpty())
            continue;
        const ImportFields::Target &target = targets[size_t(t)];
        QString value = text;
        // For a town target the province code split off its end goes to the province field and
        // only the town stays.
        if (target.provinceField >= 0) {
            QString town, province;
            if (splitProvince(text, &town, &province)) {
                value = town;
                provinces[target.provinceField] = province;
            }
        }
        QString &part = parts[size_t(target.field * Parts + target.part)];
        // Two columns mapped to the same field and part are joined with a space, in column order.
        part = part.isEmpty() ? value : part + QLatin1Char(' ') + value;
    }
    for (int f = 0; f < layout.fieldCount(); ++f) {
        for (int p = 0; p < Parts; ++p) {
            const QString &part = parts[size_t(f * Parts + p)];
            if (part.isEmpty())
                continue;
            QString &field = card.fields[f];
            field = field.isEmpty() ? part : field + QLatin1Char(' ') + part;
        }
    }
    // A province column wins over the code found after a town.
    for (int f = 0; f < layout.fieldCount(); ++f)
        if (card.fields[f].isEmpty() && !provinces[f].isEmpty())
            card.fields[f] = provinces[f];

    // Sets the problem's bit once but appends a detail each time, so one row can carry two BadDate
    // or three BadAmount details.
    const auto problem = [&](Problem p, const QString &detail) {
        card.problems.set(size_t(p));
        card.details.append(problemText(p) + (detail.isEmpty() ? QString() : QStringLiteral(": ") + detail));
    };

    if (customers) {
        using namespace CustomerRecord;
        QStringList &f = card.fields;
        f[CodFisc] = Text::upperAscii(withoutBlanks(f[CodFisc]));
        f[Iban] = Text::upperAscii(withoutBlanks(f[Iban]));
        QString vat = Text::upperAscii(withoutBlanks(f[PartitaIva]));
        // A 13-character value starting "IT" loses that prefix and keeps the 11 characters after
        // it.
        if (vat.startsWith(QLatin1String("IT")) && vat.size() == 13)
            vat = vat.mid(2);
        f[PartitaIva] = vat;
        f[ProvNasc] = Text::upperAscii(f[ProvNasc]);
        f[ProvRes] = Text::upperAscii(f[ProvRes]);
        f[Sesso] = Text::upperAscii(f[Sesso]);
        f[CapRes] = Text::upperAscii(f[CapRes]);
        // An all-digit CAP shorter than five is padded on the left: "802" becomes "00802".
        if (Text::isAllDigits(f[CapRes]) && f[CapRes].size() < 5)
            f[CapRes] = QString(5 - f[CapRes].size(), QLatin1Char('0')) + f[CapRes]; // a number cell lost its zeros
        f[Ricontatta] = flagText(f[Ricontatta]);
        if (f[Cliente].isEmpty())
            problem(Problem::EmptyName, QString());
        // An 11-character code passing the partita IVA check digit is a firm's codice fiscale and
        // is not tested as a personal one.
        const bool firmCode = f[CodFisc].size() == 11 && IdentifierChecks::partitaIvaCheckDigitOk(f[CodFisc]);
        if (!f[CodFisc].isEmpty() && !firmCode
            && IdentifierChecks::checkCodFisc(f[CodFisc]).outcome != IdentifierChecks::CodFiscResult::Outcome::Valid)
            problem(Problem::BadCodFisc, f[CodFisc]);
        if (!f[PartitaIva].isEmpty()) {
            // A number whose office is unknown still counts as valid.
            const auto outcome = IdentifierChecks::checkPartitaIva(f[PartitaIva]).outcome;
            if (outcome != IdentifierChecks::PartitaIvaResult::Outcome::Valid
                && outcome != IdentifierChecks::PartitaIvaResult::Outcome::ValidUnknownOffice)
                problem(Problem::BadPartitaIva, f[PartitaIva]);
        }
        if (!f[Iban].isEmpty()
            && IdentifierChecks::checkIban(f[Iban]).outcome != IdentifierChecks::IbanResult::Outcome::Valid)
            problem(Problem::BadIban, f[Iban]);
    } else {
        using namespace RegisterRecord;
        QStringList &f = card.fields;
        f[CodFisc] = Text::upperAscii(withoutBlanks(f[CodFisc]));
        f[DaSaldare] = flagText(f[DaSaldare]);
        if (f[Cliente].isEmpty())
            problem(Problem::EmptyName, QString());
        // Data is replaced even when unreadable, so it ends up empty; a blank Data also gives
        // BadDate, while a blank DataDoc is allowed.
        const QString date = dateText(f[Data]);
        if (date.isEmpty())
            problem(Problem::BadDate, QStringLiteral("data operazione \"") + f[Data] + QLatin1Char('"'));
        f[Data] = date;
        if (!f[DataDoc].isEmpty()) {
            const QString issued = dateText(f[DataDoc]);
            if (issued.isEmpty())
                problem(Problem::BadDate, QStringLiteral("data emissione \"") + f[DataDoc] + QLatin1Char('"'));
            f[DataDoc] = issued;
        }
        qint64 due = 0, deposit = 0, balance = 0;
        // Blank amounts read as zero, so a row with only a total gets a zero deposit.
        const bool dueRead = amountCents(f[Dovuto], &due);
        const bool depositRead = amountCents(f[Acconto], &deposit);
        const bool balanceRead = amountCents(f[Saldo], &balance);
        if (!dueRead)
            problem(Problem::BadAmount, QStringLiteral("totale dovuto \"") + f[Dovuto] + QLatin1Char('"'));
        if (!depositRead)
            problem(Problem::BadAmount, QStringLiteral("acconto \"") + f[Acconto] + QLatin1Char('"'));
        if (!balanceRead)
            problem(Problem::BadAmount, QStringLiteral("saldo \"") + f[Saldo] + QLatin1Char('"'));
        if (dueRead && depositRead) {
            // The balance is always due minus deposit, as a Save makes it.
            const bool balanceGiven = !f[Saldo].isEmpty();
            f[Dovuto] = Money::centsText(due, false);
            f[Acconto] = Money::centsText(deposit, false);
            f[Saldo] = Money::centsText(due - deposit, false);
            if (balanceGiven && balanceRead && balance != due - deposit)
                problem(Problem::BalanceDiffers, Money::centsText(balance, false) + QStringLiteral(" invece di ")
                                                     + f[Saldo]);
        }
        // All missing required fields are reported together under one MissingField.
        QStringList missing;
        if (f[CodFisc].isEmpty())
            missing << QStringLiteral("codice fiscale");
        if (f[Codice].isEmpty())
            missing << QStringLiteral("codice prodotto o servizio");
        if (f[Servizi].isEmpty())
            missing << QStringLiteral("prodotto o servizio fornito");
        if (!missing.isEmpty())
            problem(Problem::MissingField, missing.join(QStringLiteral(", ")));
    }
    // Lengths are checked on the final values, after joining, padding and rewriting, and each
    // field too long is named by the layout.
    for (int f = 0; f < layout.fieldCount(); ++f) {
        if (!layout.fits(f, card.fields[f]))
            card.longFields.append(QString::fromLatin1(layout.name(f)));
    }
    if (!card.longFields.isEmpty())
        problem(Problem::TooLong, card.longFields.join(QStringLiteral(", ")));
    return card;
}

QString codFiscKey(Archive archive, const QStringList &fields)
{
    // The field as it stands; an empty codice fiscale is an empty key, meaning none.
    return fields.value(archive == Archive::Customers ? int(CustomerRecord::CodFisc) : int(RegisterRecord::CodFisc));
}

QString partitaIvaKey(Archive archive, const QStringList &fields)
{
    // Only customers have a partita IVA key.
    return archive == Archive::Customers ? fields.value(CustomerRecord::PartitaIva) : QString();
}

QString nameTownKey(Archive archive, const QStringList &fields)
{
    // No key without a name; an empty town is still allowed.
    if (archive != Archive::Customers || fields.value(CustomerRecord::Cliente).isEmpty())
        return QString();
    // Both parts are normalised, so case, accents and punctuation do not tell two cards apart.
    return ImportFields::normalisedHeading(fields.value(CustomerRecord::Cliente)) + QLatin1Char('|')
        + ImportFields::normalisedHeading(fields.value(CustomerRecord::ComuneRes));
}

QString operationKey(Archive archive, const QStringList &fields)
{
    if (archive != Archive::Register)
        return QString();
    using namespace RegisterRecord;
    QString due = fields.value(Dovuto);
    qint64 cents = 0;
    // Due is compared as cents when it reads, so two spellings of the same amount give the same
    // key; an unreadable amount stays as written.
    if (amountCents(due, &cents))
        due = QString::number(cents);
    return fields.value(Data) + QLatin1Char('|') + ImportFields::normalisedHeading(fields.value(Cliente))
        + QLatin1Char('|') + fields.value(NumDoc) + QLatin1Char('|')
        + ImportFields::normalisedHeading(fields.value(Servizi)) + QLatin1Char('|') + due;
}

} // namespace ImportCheck
