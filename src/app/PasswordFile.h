#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

// The password file "unins000.dll" in the program folder: INI text whose
// key "Valore" of section "Accesso" holds the scrambled password. The file
// is read and written within each command; nothing of it is kept.
namespace PasswordFile {

inline const QString FileName = QStringLiteral("unins000.dll");
inline const QString Section = QStringLiteral("Accesso");
inline const QString Key = QStringLiteral("Valore");

// The file cannot be read or replaced.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's place in the program folder.
QString path();

// The stored value; empty when the file, the section or the key is missing.
// Throws Error when the file is there but cannot be read.
QString readValue(const QString &file = path());

// Sets the value, keeping every other line of the file. The new text goes to
// a temporary file that then replaces the old one, so a failed write leaves
// the old file whole. Throws Error on failure.
void writeValue(const QString &value, const QString &file = path());

// The stored password: the value unscrambled and trimmed. Throws Damaged
// when the file cannot be read or holds no value the program could have
// written (missing, blank, a letter in lower case, a pair that is not hex,
// a password of blanks only).
QString readPassword(const QString &file = path());

// The password file is missing, unreadable or holds a damaged value.
class Damaged : public Error {
public:
    using Error::Error;
};

// What the login and the change window say about a damaged password file:
// which file, and how to get the first password back. The file is left as
// it is.
extern const QString DamagedText;
// Stores a password as given (callers normalise it first).
void writePassword(const QString &password, const QString &file = path());

// A typed password as it is stored and compared: ASCII letters upper-cased,
// blanks around it removed.
QString normalized(const QString &typed);

// Whether a password comes back unchanged from the file: at most 255
// characters, every code below 256.
bool isStorable(const QString &password);

// The INI text rules, apart from the file: section and key names ignore
// letter case, blanks around names and values are dropped, a value in
// matching quotes loses them, lines starting with ";" are comments.
QString valueIn(const QByteArray &iniText);
QByteArray withValue(const QByteArray &iniText, const QString &value);

} // namespace PasswordFile
