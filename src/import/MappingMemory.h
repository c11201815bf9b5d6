#pragma once

#include "import/ImportFields.h"

#include <QString>

// The last mapping the user chose for each file layout, kept in a small
// text file in the program folder, so that the next file laid out the same
// way (the same headings) comes with the same choices.
namespace MappingMemory {

inline const QString FileName = QStringLiteral("Importazioni.txt");

// The mapping remembered for the layout; false when there is none (or the
// file cannot be read).
bool recall(ImportFields::Archive archive, const QString &layoutKey, ImportFields::Mapping *mapping);

// Keeps the mapping for the layout (the newest first, a few hundred at
// most), replacing the file whole; false when it cannot be written.
bool remember(ImportFields::Archive archive, const QString &layoutKey, const ImportFields::Mapping &mapping);

} // namespace MappingMemory
