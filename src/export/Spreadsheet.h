#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

// The spreadsheet file of both exports: an HTML table with spreadsheet
// markup, all on one line, in windows-1252 with no byte-order mark.
namespace Spreadsheet {

struct Column {
    QString title;
    int width;
};

// Writes the whole file to out: the header row, then one row per entry of
// rows (a missing cell is written empty). Every cell is trimmed and has
// "&", "<" and ">" escaped, so the spreadsheet shows the text as stored;
// data cells are marked as text so that digit-only cells keep their
// leading zeros. Returns false when a write fails.
bool write(QIODevice &out, const QString &sheetName, const QList<Column> &columns,
           const QList<QStringList> &rows);

// Writes the file through a temporary file beside path and moves it over
// path only when complete: a failure leaves the old file as it was.
bool save(const QString &path, const QString &sheetName, const QList<Column> &columns,
          const QList<QStringList> &rows);

// "&", "<" and ">" as HTML entities; everything else unchanged.
QString escaped(const QString &text);

} // namespace Spreadsheet
