#pragma once

#include "customers/RecordLayout.h"

// One register card in "Operazioni.qrv": 2373 bytes, 20 fields.
namespace RegisterRecord {

enum Field {
    NumDoc, DataDoc, Cliente, CodFisc, Data, Codice, Tipologia, Servizi, Dettagli,
    Dovuto, Acconto, Saldo, Note, DaSaldare, File01, File02, File03, Desc01, Desc02, Desc03,
    FieldCount
};

// The thirteen texts shown in edit fields come first, in this order.
constexpr int TextCount = DaSaldare;
constexpr int Size = 2373;
inline const QString FileName = QStringLiteral("Operazioni.qrv");

const RecordLayout &layout();

} // namespace RegisterRecord
