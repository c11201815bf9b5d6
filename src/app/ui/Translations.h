#pragma once

// Qt's own texts (the print and file dialogs, the right-click menu of every
// field, the buttons of standard boxes) in Italian.
namespace Translations {

// Installs Qt's Italian translations into the running application, whatever
// the machine's locale. Returns false when they cannot be found (the texts
// then stay in English); installing twice changes nothing.
bool installItalian();

} // namespace Translations
