#pragma once

#include "reports/ui/Report.h"

#include <QString>
#include <QStringList>

class QWidget;

// The printout every list window shares: its lines, exactly as the list shows
// them, in one monospaced block under a title bar on landscape A4 pages,
// followed once by a grey footer bar with the date of printing.
//
// A list window prints with one call:
//
//     ListPrintout::print(this, QStringLiteral("Riepilogo clienti"), lines);
//
// The income statement passes its own lines (list lines, separator, period,
// total) and the IncomeStatement variant, whose footer also carries the time:
//
//     ListPrintout::print(this, QStringLiteral("Riepilogo entrate"), lines,
//                         ListPrintout::Variant::IncomeStatement);
//
// print() shows the print dialog (default printer, one copy) through
// Interaction::current().choosePrinter and prints at once when accepted; it
// asks no question and prints even an empty list (title bar, empty band,
// footer). Lines are never wrapped: what does not fit the width is cut.
// A printing failure throws Report::ReportError, which the caller does not
// catch (the application-wide handler shows it).
namespace ListPrintout {

enum class Variant {
    List,            // report "Riepilogo dati", footer with the date
    IncomeStatement  // report "Riepilogo incassi", footer with date and time
};

// Each memo line takes 12.822 report units (3.39 mm); the master band ends
// 10 units below the memo.
constexpr double LineHeight = 12.822;
constexpr double BandPadding = 10.0;

// The template as designed, before any filling.
Report::Template design(Variant variant = Variant::List);

// The template filled with the title and the lines: txtTitolo holds the
// title, txtRiepilogo the lines (height lines x 12.822), MasterData that
// height plus 10. Nothing is printed.
Report::Template fill(const QString &title, const QStringList &lines,
                      Variant variant = Variant::List);

// Fills, prepares and prints through the print dialog. Returns false when
// the dialog was cancelled (nothing printed).
bool print(QWidget *owner, const QString &title, const QStringList &lines,
           Variant variant = Variant::List);

} // namespace ListPrintout
