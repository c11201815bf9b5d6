#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QIODevice;

// The rows of a file brought in for import, one at a time, whatever the
// file is: a CSV or TXT text, an .xlsx or .ods workbook (its first sheet) or
// the program's own spreadsheet exports. Rows are streamed: only the row
// being read is held, so a file of any size reads in bounded memory.
class TableReader {
public:
    virtual ~TableReader();

    // The next row that holds something (rows with every cell empty are
    // passed over); false at the end of the file or on a failure, which
    // error() then names.
    virtual bool next(QStringList &row) = 0;

    // Why reading stopped early, as the end of an Italian sentence (lower
    // case, no full stop); empty when the file was read to its end.
    QString error() const { return m_error; }

    // The number in the file (from 1, empty rows counted) of the row that
    // next() gave last, as a spreadsheet program numbers it.
    qint64 rowNumber() const { return m_rowNumber; }

    // How far reading has gone, from 0 to 1000, for a progress bar.
    virtual int progress() const = 0;

    // Opens the file at path, telling its kind by its first bytes (not by
    // its name). Null with *error set when the file cannot be read.
    static std::unique_ptr<TableReader> open(const QString &path, QString *error);

protected:
    bool fail(const QString &reason);
    QString m_error;
    qint64 m_rowNumber = 0;
};

// Cells of a row trimmed; trailing empty cells dropped.
void tidyRow(QStringList &row);
