#pragma once

#include "reports/ui/Report.h"

#include <QStringList>
#include <functional>

// The register card printout: "SCHEDA OPERAZIONE", thirteen framed rows of
// label and value, and a footer bar with the date and time of printing, at
// the top of one A4 page.
namespace RegisterCard {

// The value memos, named after the register card window's controls whose
// texts they print, in row order.
extern const QStringList ValueNames;

// The template as designed ("Scheda Operazione", repDocumento).
Report::Template design();

// The template filled: each value memo gets the trimmed text that `valueOf`
// gives for its name, txtCalce the date and time `at`.
Report::Template fill(const std::function<QString(const QString &)> &valueOf, const QDateTime &at);

} // namespace RegisterCard
