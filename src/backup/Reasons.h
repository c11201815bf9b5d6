#pragma once

#include <QString>

// Why a copy or a restore failed, as the end of an Italian sentence: the
// texts the copies and the restore's swap both give.
namespace Reasons {

inline const QString ReadError = QStringLiteral("non \u00E8 stato possibile leggere il file %1");
inline const QString Mismatch = QStringLiteral("la copia riletta non corrisponde agli originali");
inline const QString NoAccess = QStringLiteral("non \u00E8 stato possibile accedere agli archivi");

} // namespace Reasons
