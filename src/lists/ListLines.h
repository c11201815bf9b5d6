#pragma once

#include "customers/RecordLayout.h"

#include <QByteArray>
#include <QString>
#include <vector>

// One line of a list window with the number of the record it was built
// from: a chosen line opens exactly that card, even when other cards give
// the same text.
struct ListEntry {
    QString line;
    qint64 record = -1;
};

// One piece of a fixed-width list line: a literal text, or a record field,
// trimmed and then padded with blanks or cut to its width (a width below 0
// takes the whole trimmed field).
struct LinePiece {
    const char16_t *literal;
    int field;
    int width;
};

namespace ListLines {

// 1-based columns where the free-length last piece begins.
constexpr int CustomerTailColumn = 127;
constexpr int RegisterAmountColumn = 147;

// Builds a line from a stored record; one allocation for the whole line.
QString build(const RecordLayout &layout, const QByteArray &record, const LinePiece *pieces,
              int count);

// Name 26, "  Tel. ", telephone 15, "  Servizi: ", services 30, "  Città: ",
// town 26, "  ", then the notes (customer line) or the pending questions
// (recontact line) in full.
QString customerLine(const QByteArray &record);
QString recontactLine(const QByteArray &record);

// "Data: ", date 10, "  Cod. ", code 26, "  ", description 45,
// "  Cliente: ", customer 30, "  Tot. € ", then the amount due in full.
QString registerLine(const QByteArray &record);

// The register line with "  Da saldare € " and the balance still owed
// (padded to 15) right after the date, where the window shows it without
// scrolling: the line of the accounts to settle.
QString settleLine(const QByteArray &record);

// The order of the sorted lists: character codes (the Windows-1252 bytes
// the texts are stored as) compared after turning "a" to "z" into capitals;
// a text that begins another comes first.
bool lessThan(const QString &a, const QString &b);
// Sorts in that order; equal lines keep their file order.
void sort(std::vector<ListEntry> &entries);

} // namespace ListLines
