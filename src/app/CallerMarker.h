#pragma once

#include <QString>

// The CallerMarker an opener writes into the hidden label lblMemory of a
// subsidiary window, telling it whose fields to fill. The texts live here
// and nowhere else; windows hold the enum.
enum class Caller {
    Clienti,         // "clienti": the customer card
    Registro,        // "registro": the register card
    RegistroData,    // "registro_data": the register card's operation date
    RegistroDataDoc  // "registro_datadoc": the register card's document date
};

namespace CallerMarker {

// The marker text of a caller.
QString text(Caller caller);

// The caller a marker names, compared whole and with case. Any other text
// is a programming error of the opener: std::logic_error.
Caller parse(const QString &marker);

} // namespace CallerMarker
