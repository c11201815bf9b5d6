/*
 * Names the customer archive's file, record size and field indexes; the enum's order must match
 * the layout table, and FieldCount, after the last field, counts them.
 */
#pragma once

#include "customers/RecordLayout.h"

// One customer card in "Contatti.qrv": 3482 bytes, 36 fields.
namespace CustomerRecord {

enum Field {
    Cliente, DataNasc, ComuneNasc, ProvNasc, Sesso, Recapito, IndirizzoRes, ProvRes,
    ComuneRes, CapRes, Estremi, TelCasa, TelUff, TelCel, Fax, Email, CodFisc, Carta,
    ScadeCarta, PartitaIva, Iban, Documento, EnteRil, DataRil, Servizi, Tariffa, Tessera,
    Questioni, Note, Ricontatta, File01, File02, File03, Desc01, Desc02, Desc03,
    FieldCount
};

constexpr int Size = 3482;
inline const QString FileName = QStringLiteral("Contatti.qrv");

const RecordLayout &layout();

} // namespace CustomerRecord
