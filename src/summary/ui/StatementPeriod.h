#pragma once

#include "summary/Statement.h"

#include <QString>

// What the income statement asks of the period window that opens it (its
// parent): the filters and the period as chosen there, and the word that
// the statement has closed. The statement sees the period window through
// this alone.
class StatementPeriod {
public:
    // The plain message when the statement cannot be prepared: the register
    // cannot be opened or read.
    static inline const QString ArchiveErrorText =
        QStringLiteral("Attenzione: il file di archivio non risulta accessibile.");

    // The filters as typed and the two composed dates "dd/mm/yyyy".
    virtual Statement::Request statementRequest() const = 0;
    // The statement window has closed: the waiting notice goes.
    virtual void statementClosed() = 0;

protected:
    ~StatementPeriod() = default;
};
