/*
 * Supplies the shared layout of a register card: the name and width of each of its twenty fields,
 * in the order of the Field enum.
 */
#include "register/RegisterRecord.h"

namespace RegisterRecord {

const RecordLayout &layout()
{
    static const RecordLayout table{
        {"NumDoc", 20},    {"DataDoc", 10},  {"Cliente", 50},   {"CodFisc", 16},
        {"Data", 10},      {"Codice", 30},   {"Tipologia", 50}, {"Servizi", 120},
        {"Dettagli", 250}, {"Dovuto", 15},   {"Acconto", 15},   {"Saldo", 15},
        {"Note", 250},     {"DaSaldare", 2}, {"File01", 250},   {"File02", 250},
        {"File03", 250},   {"Desc01", 250},  {"Desc02", 250},   {"Desc03", 250},
    };
    // Checked only in debug builds, and only when the table is first built. The layout must agree
    // with Size and FieldCount from the header.
    Q_ASSERT(table.recordSize() == Size && table.fieldCount() == FieldCount);
    return table;
}

} // namespace RegisterRecord
