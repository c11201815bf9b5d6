#pragma once

#include <QString>

// The one way the program hands documents, folders, web and mail addresses
// to the desktop shell.
class TMisc {
public:
    // sCommand may be a path (callers wrap paths in double quotes), a web
    // address or a "mailto:" address. Nothing is reported when nothing opens.
    static void Open(const QString &sCommand);
    // The URL handed to the shell for sCommand.
    static QString urlFor(const QString &sCommand);
};
