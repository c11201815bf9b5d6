#pragma once

#include <QString>

// The user guide "Guida.pdf": the help topics laid out as a titled PDF with
// one section per topic. Built with the program, from the same paragraphs
// as the help windows.
namespace UserGuide {

inline const QString FileName = QStringLiteral("Guida.pdf");

// The guide as HTML (title, then per topic a heading and its paragraphs).
QString html();

// Writes the PDF; false when the file cannot be written. Needs a
// QGuiApplication for the fonts.
bool write(const QString &pdfPath);

} // namespace UserGuide
