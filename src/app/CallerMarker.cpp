/*
 * Maps each Caller to its marker text and back through one table, so both directions read the same
 * pairs; a caller or text missing from the table throws std::logic_error.
 */
#include "app/CallerMarker.h"

#include <stdexcept>

namespace CallerMarker {

namespace {

struct Entry {
    Caller caller;
    const char *marker;
};

// A new Caller needs a row here, or text() throws for it.
constexpr Entry kMarkers[] = {
    {Caller::Clienti, "clienti"},
    {Caller::Registro, "registro"},
    {Caller::RegistroData, "registro_data"},
    {Caller::RegistroDataDoc, "registro_datadoc"},
};

} // namespace

QString text(Caller caller)
{
    for (const Entry &entry : kMarkers) {
        if (entry.caller == caller)
            return QLatin1String(entry.marker);
    }
    throw std::logic_error("caller without a marker");
}

Caller parse(const QString &marker)
{
    for (const Entry &entry : kMarkers) {
        if (marker == QLatin1String(entry.marker))
            return entry.caller;
    }
    // The message quotes the unknown marker to the user.
    throw std::logic_error(
        QStringLiteral("Errore interno: la finestra \u00E8 stata aperta con un riferimento sconosciuto (\"%1\").")
            .arg(marker)
            .toStdString());
}

} // namespace CallerMarker
