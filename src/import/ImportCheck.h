#pragma once

#include "import/ImportFields.h"

#include <QString>
#include <QStringList>
#include <array>
#include <bitset>

// What can be wrong with a row of a file brought in, and what the user
// chose to do about each kind; the conversion of a row into the fields of
// a card with the program's own rules.
namespace ImportCheck {

enum class Problem {
    EmptyName,          // no name: skipped
    BadDate,            // a date that does not read: skipped
    BadAmount,          // an amount that does not read: skipped
    MissingField,       // a register card without codice fiscale, code or product
    TooLong,            // a text longer than its field
    BadCodFisc,         // fails the program's own check: a warning
    BadPartitaIva,
    BadIban,
    BalanceDiffers,     // the file's balance is not due minus deposit
    SameCodFiscInArchive,
    SamePartitaIvaInArchive,
    SameNameTownInArchive,
    SameOperationInArchive,
    SameCodFiscInFile,
    SamePartitaIvaInFile,
    SameNameTownInFile,
    SameOperationInFile,
    Count
};
constexpr int ProblemCount = int(Problem::Count);
using Problems = std::bitset<ProblemCount>;

enum class Choice {
    Skip,      // the row is left out (and listed in the report)
    Add,       // added anyway (a text too long is cut to its field)
    Update     // the card of the archive it matches is updated
};

// The choices each kind allows, the first being the default.
std::vector<Choice> choicesFor(ImportFields::Archive archive, Problem problem);
// Why a row was left out, or what the warning is, in Italian.
QString problemText(Problem problem);
// How the summary names a choice.
QString choiceText(Problem problem, Choice choice);
bool isDuplicateInArchive(Problem problem);

using Choices = std::array<Choice, ProblemCount>;
Choices defaultChoices(ImportFields::Archive archive);

// A date in the usual Italian forms ("5/3/2022", "05-03-22", "5.3.2022",
// "2022-03-05", with or without a time after it) as "05/03/2022"; empty
// when it does not read.
QString dateText(const QString &text);

// An amount read as the register reads it (blanks and a euro sign around it
// allowed) in cents; false when it does not read.
bool amountCents(const QString &text, qint64 *cents);

// A row as the fields of a card: the mapped columns joined into their
// fields, every rule of the card applied (codes upper case without blanks,
// dates and amounts in the register's forms, flags "Sì" or "No"); problems
// gets what is wrong with it, detail a word on each (which field, which
// value).
struct Card {
    QStringList fields;
    Problems problems;
    QStringList details;
    // Which field is too long, for the report.
    QStringList longFields;
};
Card convert(ImportFields::Archive archive, const ImportFields::Mapping &mapping, const QStringList &row);

// The keys duplicates are found by; empty when the card has none.
QString codFiscKey(ImportFields::Archive archive, const QStringList &fields);
QString partitaIvaKey(ImportFields::Archive archive, const QStringList &fields);
QString nameTownKey(ImportFields::Archive archive, const QStringList &fields);
QString operationKey(ImportFields::Archive archive, const QStringList &fields);

} // namespace ImportCheck
