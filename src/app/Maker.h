#pragma once

#include <QString>

// Who makes the program: the addresses the main menu, the splash and the
// information windows link to.
namespace Maker {
inline const QString WebSite = QStringLiteral("https://www.quorvia.it");
} // namespace Maker
