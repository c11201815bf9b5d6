#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// What the columns of a file brought in can fill: the fields of a customer
// card or of a register card, found by their usual Italian and English
// headings.
namespace ImportFields {

enum class Archive { Customers, Register };

// One choice of the column combos.
struct Target {
    const char *key;    // stable name, kept in the remembered mappings
    QString label;      // Italian, shown in the combo
    int field;          // CustomerRecord::Field or RegisterRecord::Field
    int part;           // order of the columns joined into one field
                        // (surname before first name)
    int provinceField;  // >= 0: "Forlì FC" leaves its province code here
};

const std::vector<Target> &targets(Archive archive);
// -1 when the key is unknown.
int targetOfKey(Archive archive, const QString &key);

// Lower case, accents dropped, punctuation to single blanks:
// "Città / Comune" -> "citta comune".
QString normalisedHeading(const QString &heading);

// The target a heading names; -1 when none.
int targetOfHeading(Archive archive, const QString &heading);

struct Mapping {
    // Per column: a target index, or -1 for a column left out.
    std::vector<int> columns;
    // True when the first row holds headings, not a card.
    bool headerRow = false;
};

// Recognises the first row as headings when at least two of its cells (or
// its only cell) name a field; columns then go to the fields they name.
Mapping recognise(Archive archive, const QStringList &firstRow);

// What tells one file layout from another, for remembering a mapping:
// the archive and the normalised headings (or the column count when there
// is no header row).
QString layoutKey(Archive archive, const QStringList &firstRow, bool headerRow);

} // namespace ImportFields
