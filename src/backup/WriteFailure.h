#pragma once

#include <QString>

// Why files could not be written into a folder, as the end of an Italian
// sentence: the disk is read-only, full, or something else went wrong.
namespace WriteFailure {

QString readOnly();
QString noSpace();
QString writeError();

// Asks the nearest existing folder of `folder`, which needed `needed` more
// bytes.
QString reason(QString folder, qint64 needed);

} // namespace WriteFailure
