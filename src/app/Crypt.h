#pragma once

#include <QString>
#include <stdexcept>

// The scrambling of the access password into the hex text kept in the
// password file, and back. At most 255 characters are processed, each
// reduced to the low 8 bits of its code, so only texts of up to 255
// characters whose codes are all below 256 come back unchanged.
namespace Crypt {

// A hex text holding a pair of digits that is not a hexadecimal number.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The most characters scramble processes; any further ones are dropped.
constexpr int MaxLength = 255;

// Clear text to hex text: two upper-case digits for each of the first
// MaxLength characters.
QString scramble(const QString &clear);

// Hex text (either letter case) to clear text, one character per pair of
// digits; a trailing odd digit is ignored. Throws Crypt::Error on a pair
// that is not hexadecimal.
QString unscramble(const QString &hex);

} // namespace Crypt
