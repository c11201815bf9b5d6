/*
 * Builds the customer card's layout once, on the first call, with its fields in the order of the
 * Field enum so that an enum value indexes its field.
 */
#include "customers/CustomerRecord.h"

namespace CustomerRecord {

const RecordLayout &layout()
{
    static const RecordLayout table{
        {"Cliente", 50},     {"DataNasc", 30},   {"ComuneNasc", 50}, {"ProvNasc", 2},
        {"Sesso", 1},        {"Recapito", 50},   {"IndirizzoRes", 50}, {"ProvRes", 2},
        {"ComuneRes", 50},   {"CapRes", 5},      {"Estremi", 250},   {"TelCasa", 30},
        {"TelUff", 30},      {"TelCel", 30},     {"Fax", 30},        {"Email", 50},
        {"CodFisc", 16},     {"Carta", 30},      {"ScadeCarta", 30}, {"PartitaIva", 11},
        {"Iban", 27},        {"Documento", 120}, {"EnteRil", 50},    {"DataRil", 50},
        {"Servizi", 250},    {"Tariffa", 120},   {"Tessera", 30},    {"Questioni", 250},
        {"Note", 250},       {"Ricontatta", 2},  {"File01", 250},    {"File02", 250},
        {"File03", 250},     {"Desc01", 250},    {"Desc02", 250},    {"Desc03", 250},
    };
    // The capacities sum to 3446, and each of the 36 fields adds a length byte, giving 3482.
    Q_ASSERT(table.recordSize() == Size && table.fieldCount() == FieldCount);
    return table;
}

} // namespace CustomerRecord
