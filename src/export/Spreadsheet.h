#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

// The spreadsheet file of both exports: an HTML table with spreadsheet
// markup, all on one line, in windows-1252 with no byte-order mark.
namespace Spreadsheet {

// What the cells of a column hold for the spreadsheet.
enum class Kind {
    Text,   // kept as written: codes keep their leading zeros
    Amount, // a number, "1250,50" shown as 1.250,50
    Date    // a date, "05/03/2022" shown as 05/03/2022
};

struct Column {
    QString title;
    int width;
    Kind kind = Kind::Text;
};

// Writes the whole file to out: the header row, then one row per entry of
// rows (a missing cell is written empty). Every cell is trimmed and has
// "&", "<" and ">" escaped, so the spreadsheet shows the text as stored.
// Cells are marked as text, so that digit-only cells keep their leading
// zeros, except the cells of amount and date columns that hold an amount or
// a date: those carry their value too, for Excel and for LibreOffice, so
// that sums and sorting work. Returns false when a write fails.
bool write(QIODevice &out, const QString &sheetName, const QList<Column> &columns,
           const QList<QStringList> &rows);

// Writes the file through a temporary file beside path and moves it over
// path only when complete: a failure leaves the old file as it was.
bool save(const QString &path, const QString &sheetName, const QList<Column> &columns,
          const QList<QStringList> &rows);

// "&", "<" and ">" as HTML entities; everything else unchanged.
QString escaped(const QString &text);

// The value of an amount cell as a plain decimal with a point ("-1250.5")
// and its number of decimals, when the register reads the text as an
// amount and a spreadsheet holds it without changing a figure: written
// without an exponent, at most 15 significant digits and 14 decimals.
// False otherwise: the cell then stays text.
bool amountValue(const QString &text, QByteArray *value, int *decimals);

// The spreadsheet serial number of a "dd/mm/yyyy" date (days since
// 30/12/1899) from 01/03/1900 on, where Excel and LibreOffice count alike.
// False for any other text, which then stays text.
bool dateValue(const QString &text, qint64 *serial);

} // namespace Spreadsheet
