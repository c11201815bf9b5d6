#pragma once

#include "reports/ui/Report.h"

#include <QStringList>

class QWidget;

// The customer data sheet: one A4 page with the card's 24 rows under a title
// bar and the date and time of printing at the foot. It is filled from the
// texts the card window shows (unsaved edits included), never from the file.
namespace CustomerSheet {

// The one PDF for all customers, in the program folder; each export
// replaces it.
inline const QString PdfFileName = QStringLiteral("Contatto.pdf");

enum class Output {
    Paper,  // preview and printout: "SCHEDA ANAGRAFICA"
    Pdf     // "SCHEDA ANAGRAFICA CLIENTE", row 20 titled for the file
};

// The template as designed ("Scheda informativa", repScheda).
Report::Template design();

// The template filled from the card: `values` are the texts of the card
// window's edit fields indexed by CustomerRecord::Field.
Report::Template fill(const QStringList &values, Output output, const QDateTime &at);

// The three commands of the card window. Failures throw Report::ReportError.
void preview(QWidget *owner, const QStringList &values);
bool print(QWidget *owner, const QStringList &values);
void exportPdf(const QStringList &values, const QString &fileName);

} // namespace CustomerSheet
