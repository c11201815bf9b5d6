#pragma once

#include <QString>
#include <QStringList>

// The stored cards of both archives that name one file of the attachment
// folder among their attached files, so that the user is told whose
// document a file of the same name would replace.
namespace AttachmentUsers {

// One line per card using `fileName`, customer cards first, each archive in
// file order: "scheda cliente n. 3: Rossi Mario" or "scheda del Registro
// Incassi n. 7: Bianchi Anna, 12/03/2025". Names are compared as the file
// system of the machine compares them. An archive that does not exist holds
// no card and is not created; one that cannot be read throws ArchiveError.
QStringList describe(const QString &fileName);

} // namespace AttachmentUsers
