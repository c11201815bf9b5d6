/*
 * Builds the user guide as HTML from the help topics, in the order HelpTopics::all() gives,
 * numbering each topic. It then lays that HTML out as an A4 PDF in memory and hands the bytes to
 * AtomicFile::replace.
 */
#include "app/ui/UserGuide.h"

#include "app/AtomicFile.h"
#include "app/HelpTopics.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace UserGuide {

QString html()
{
    QString out = QStringLiteral(
        "<html><body>"
        "<h1 align='center' style='color:#1f4e79;'>Quorvia 3.0</h1>"
        "<p align='center' style='font-size:15pt;'>Guida all'utilizzo del software</p>"
        "<hr/>");
    // Counts from 1, so the first heading reads "1. " followed by its title.
    int number = 0;
    for (HelpTopic topic : HelpTopics::all()) {
        ++number;
        // Each topic starts a page, so no heading is parted from its text.
        out += QStringLiteral("<h2 style='color:#1f4e79; font-size:15pt;%1'>%2. %3</h2>")
                   .arg(number > 1 ? QStringLiteral(" page-break-before:always;") : QString())
                   .arg(number)
                   .arg(HelpTopics::title(topic).toHtmlEscaped());
        // Titles and paragraphs are escaped, so a "<" or "&" in help text shows as itself instead
        // of becoming markup.
        for (const QString &paragraph : HelpTopics::ownParagraphs(topic))
            out += QStringLiteral("<p align='justify'>%1</p>").arg(paragraph.toHtmlEscaped());
    }
    out += QStringLiteral("</body></html>");
    return out;
}

bool write(const QString &pdfPath)
{
    // Laid out in memory and put in place whole, as every file is replaced.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setTitle(QStringLiteral("Quorvia 3.0 - Guida all'utilizzo del software"));
    writer.setCreator(QStringLiteral("Quorvia 3.0"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
    // At 300 dots per inch with 20 mm margins, the A4 page (210 mm wide) leaves 170 mm of text
    // width.
    writer.setResolution(300);

    QTextDocument document;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(11);
    document.setDefaultFont(font);
    document.setHtml(html());
    document.print(&writer);
    // The return is true only when the replace reports success; the buffer holds the finished PDF
    // before the file is touched.
    return bool(AtomicFile::replace(pdfPath, pdf.data()));
}

} // namespace UserGuide
