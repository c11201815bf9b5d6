#pragma once

#include <QString>

// The "mailto:" address the e-mail button of the customer card hands to the
// desktop shell.
namespace MailTo {

// "mailto:" followed by the address. The characters that would begin or
// split a query or a fragment ("?", "&", "#"), "%" itself and blanks (codes
// 32 or less) are percent-encoded, so a stored value can add no header and
// no body to the message; every other character, and so a plain address,
// passes unchanged.
QString url(const QString &address);

} // namespace MailTo
