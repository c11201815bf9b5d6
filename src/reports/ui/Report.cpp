/*
 * Lays out templates of bands and named objects into pages, then paints those pages on a printer,
 * in a preview or into a PDF file. prepare walks the bands in order and keeps a running height on
 * the current page. It passes each band, or each part of a band that may split, to place, which
 * moves the objects into page coordinates and fills in date fields; cutFor picks split points that
 * fall between memo lines. Prepared::paint turns units into device pixels through Mapper and draws
 * each object with drawObject. preview, print and exportPdf set up a device from the prepared
 * layout and call paint, and now reads a fixed clock that setClock sets.
 */
#include "reports/ui/Report.h"

#include "app/AtomicFile.h"
#include "app/Formats.h"
#include "app/NoLinks.h"
#include "app/ui/Interaction.h"

#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace Report {

// Given to printers as their creator and used as the default author and creator of PdfInfo.
const QString MakerName = QStringLiteral("Quorvia");

namespace {

// Below this, two lengths in units are the same (a page holds 56 list lines
// with less than a tenth of a unit to spare).
constexpr double Tolerance = 0.001;
// Text keeps this gap from the left and right edges of its object.
constexpr double TextGap = 4.0;

// A function-local static, built on first use. It stays invalid until setClock stores a valid
// moment, and while it is invalid now falls back to the real clock.
QDateTime &fixedClock()
{
    static QDateTime fixed;
    return fixed;
}

// Maps units on the printable area to device pixels on a page whose painter
// origin is the paper's corner.
struct Mapper {
    // Device pixels per unit across. paint sets it to the logical DPI over 96, because a unit is
    // 1/96 inch: at 1200 dpi this gives 12.5.
    double sx;
    double sy;
    // Pixel offset of the printable area from the paper corner. It is the margin in units times
    // the scale: 10 mm gives 37.8 units, times 12.5 is about 472.4 pixels.
    double ox;
    double oy;

    QRectF rect(const QRectF &r) const
    {
        return QRectF(ox + r.x() * sx, oy + r.y() * sy, r.width() * sx, r.height() * sy);
    }
    QPointF point(double x, double y) const { return QPointF(ox + x * sx, oy + y * sy); }
};

// Hinting is off and outline fonts are preferred, so glyphs come from their outlines and are not
// fitted to each device's pixel grid.
QFont fontFor(const Look &look)
{
    QFont font(resolvedFamily(look.font));
    font.setPointSizeF(look.points);
    font.setBold(look.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

// save and restore keep the clip, font and pen from reaching the next object. TextSingleLine
// prints any newline in the text as a space.
void drawLine(QPainter &painter, const QRectF &r, const QString &text, const Look &look, double gap)
{
    painter.save();
    painter.setClipRect(r, Qt::IntersectClip);
    painter.setFont(fontFor(look));
    painter.setPen(look.colour);
    painter.drawText(r.adjusted(gap, 0, -gap, 0), int(look.alignment) | Qt::TextSingleLine, text);
    painter.restore();
}

// A yellow folder with its tab, seen from the front.
void drawFolder(QPainter &painter, const QRectF &r)
{
    // Every point is a fraction of the object's width and height, so the drawing scales with its
    // rectangle. The pen is w/90 wide, but never thinner than one pixel.
    const double w = r.width();
    const double h = r.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xB8, 0x86, 0x0B), std::max(1.0, w / 90.0)));

    QPainterPath back;
    back.moveTo(r.left() + 0.04 * w, r.top() + 0.16 * h);
    back.lineTo(r.left() + 0.06 * w, r.top() + 0.04 * h);
    back.lineTo(r.left() + 0.38 * w, r.top() + 0.04 * h);
    back.lineTo(r.left() + 0.46 * w, r.top() + 0.16 * h);
    back.lineTo(r.right() - 0.04 * w, r.top() + 0.16 * h);
    back.lineTo(r.right() - 0.04 * w, r.bottom() - 0.04 * h);
    back.lineTo(r.left() + 0.04 * w, r.bottom() - 0.04 * h);
    back.closeSubpath();
    painter.setBrush(QColor(0xE8, 0xA8, 0x00));
    painter.drawPath(back);

    // A sheet of paper peeping out.
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(r.left() + 0.12 * w, r.top() + 0.22 * h, 0.72 * w, 0.3 * h));

    QPainterPath front;
    front.moveTo(r.left() + 0.04 * w, r.bottom() - 0.04 * h);
    front.lineTo(r.left() + 0.12 * w, r.top() + 0.36 * h);
    // The front's top edge runs out to the full right edge, past the back's right side, which
    // stops 0.04 of the width short of it.
    front.lineTo(r.right() + 0.0 * w, r.top() + 0.36 * h);
    front.lineTo(r.right() - 0.04 * w, r.bottom() - 0.04 * h);
    front.closeSubpath();
    painter.setBrush(QColor(0xFF, 0xD0, 0x40));
    painter.drawPath(front);
    painter.restore();
}

void drawObject(QPainter &painter, const Object &object, const Mapper &map)
{
    const QRectF r = map.rect(object.rect);
    // Pen widths scale with the horizontal factor only.
    const double pen = object.penWidth * map.sx;
    switch (object.kind) {
    case Kind::Line:
        painter.setPen(QPen(object.look.colour, pen, Qt::SolidLine, Qt::FlatCap));
        // A line of zero height runs along the top edge; any other line runs down the left edge.
        painter.drawLine(r.topLeft(), object.rect.height() == 0.0 ? r.topRight() : r.bottomLeft());
        return;
    case Kind::Picture:
        // "folder" is the only drawing known here; any other picture name draws nothing.
        if (object.picture == QLatin1String("folder"))
            drawFolder(painter, r);
        return;
    case Kind::Frame:
    case Kind::Text:
    case Kind::Memo:
        break;
    }
    // Background first, then frame, then text, so the text is not covered.
    if (object.look.background.isValid())
        painter.fillRect(r, object.look.background);
    if (object.look.frame.isValid()) {
        painter.setPen(QPen(object.look.frame, pen));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
    }
    const double gap = TextGap * map.sx;
    if (object.kind == Kind::Text) {
        drawLine(painter, r, object.text(), object.look, gap);
    } else if (object.kind == Kind::Memo) {
        // The lines stay inside the memo: those below its height are cut.
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
        for (int i = 0; i < object.lines.size(); ++i) {
            const QRectF line(object.rect.left(), object.rect.top() + i * object.lineHeight,
                              object.rect.width(), object.lineHeight);
            drawLine(painter, map.rect(line), object.lines.at(i), object.look, gap);
        }
        painter.restore();
    }
}

// Replaces every occurrence of each field, not only the first.
QString replaceFields(QString text, const QDateTime &at)
{
    text.replace(QLatin1String("[DATE]"), Formats::dateText(at.date()));
    text.replace(QLatin1String("[TIME]"), timeText(at.time()));
    return text;
}

// Places the part [from, to) of a band at y on a page. Objects wholly inside
// the part keep their design; a memo that the cut crosses gives the page the
// lines that lie wholly inside; any other object goes with the part where it
// starts.
void place(const Band &band, double from, double to, double y, Prepared::Page &page,
           const QDateTime &at)
{
    // Moves band coordinates into page coordinates. For a part starting at 300 placed at y 0, the
    // shift is -300, so an object at 320 lands at 20.
    const double shift = y - from;
    // Each object is a copy, so cutting lines and filling fields leave the template untouched.
    for (Object object : band.objects) {
        const QRectF r = object.rect;
        const bool inside = r.top() >= from - Tolerance && r.bottom() <= to + Tolerance;
        if (!inside && object.kind == Kind::Memo && object.lineHeight > 0.0) {
            QStringList lines;
            int first = -1;
            for (int i = 0; i < object.lines.size(); ++i) {
                const double top = r.top() + i * object.lineHeight;
                if (top >= from - Tolerance && top + object.lineHeight <= to + Tolerance) {
                    if (first < 0)
                        first = i;
                    lines.append(object.lines.at(i));
                }
            }
            // A memo with no whole line in this part is left out of it.
            if (lines.isEmpty())
                continue;
            object.lines = lines;
            object.rect = QRectF(r.left(), r.top() + first * object.lineHeight, r.width(),
                                 lines.size() * object.lineHeight);
        } else if (!inside && !(r.top() >= from - Tolerance && r.top() < to - Tolerance)) {
            continue;
        }
        object.rect.translate(0.0, shift);
        // Fields are filled at placement, with the moment handed to prepare.
        if (object.dateFields) {
            for (QString &line : object.lines)
                line = replaceFields(line, at);
        }
        page.objects.append(object);
    }
}

// Where a part of the band that starts at `from` must end so that it fits
// `room` units and cuts no memo line in two.
double cutFor(const Band &band, double from, double room)
{
    // Starts from everything that fits the room. Each memo straddling the cut pulls it up to its
    // last whole line, and the smallest result wins. Example: memo top 100, lineHeight 20, cut 155
    // gives floor(2.75) = 2, so the cut becomes 140. Objects that are not memos do not move the
    // cut.
    double cut = from + room;
    for (const Object &object : band.objects) {
        if (object.kind != Kind::Memo || object.lineHeight <= 0.0)
            continue;
        const QRectF r = object.rect;
        if (r.top() < cut && r.bottom() > cut) {
            // The tolerance keeps rounding from dropping a line. A cut at 139.9995 gives
            // floor(1.99998 + 0.001) = 2, so it stays at 139.9995 and does not fall back to 120.
            const double whole = std::floor((cut - r.top()) / object.lineHeight + Tolerance);
            cut = std::min(cut, r.top() + whole * object.lineHeight);
        }
    }
    return cut;
}

void paintReport(const Prepared &report, QPrinter *printer, int first, int last)
{
    QPainter painter;
    // The message depends on the target: a file name set means a file, otherwise the named
    // printer, or none at all.
    if (!painter.begin(printer)) {
        const QString name = printer->printerName();
        if (!printer->outputFileName().isEmpty())
            throw ReportError(QStringLiteral("Impossibile scrivere il file \"%1\".")
                                  .arg(QDir::toNativeSeparators(printer->outputFileName())));
        throw ReportError(name.isEmpty()
                              ? QStringLiteral("Impossibile stampare: nessuna stampante disponibile.")
                              : QStringLiteral("Impossibile stampare sulla stampante \"%1\".").arg(name));
    }
    report.paint(painter, printer, first, last);
    // end reports a failure of the whole print job, after every page has been painted.
    if (!painter.end())
        throw ReportError(QStringLiteral("La stampa non \u00E8 stata completata."));
}

void configure(QPrinter &printer, const Prepared &report)
{
    // The engine places everything itself from the paper's corner.
    printer.setFullPage(true);
    printer.setPageSize(report.layout.pageSize());
    printer.setPageOrientation(report.layout.orientation());
    printer.setDocName(report.name);
    printer.setCreator(MakerName);
    // Copies always start at one; the dialog can change this.
    printer.setCopyCount(1);
}

// Escapes &, <, > and the double quote, enough for XML element content.
QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Qt writes only title and creator into the document information; author
// and subject travel in the document's XMP metadata.
QByteArray xmpFor(const PdfInfo &info)
{
    // Title, subject, author and creator fill dc:title, dc:description, dc:creator and
    // xmp:CreatorTool. A single arg call substitutes all four at once, so a "%" inside a title is
    // never read as a placeholder.
    const QString xmp = QStringLiteral(
        "<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "  <rdf:Description rdf:about=\"\"\n"
        "    xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
        "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
        "   <dc:format>application/pdf</dc:format>\n"
        "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
        "   <dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">%2</rdf:li></rdf:Alt></dc:description>\n"
        "   <dc:creator><rdf:Seq><rdf:li>%3</rdf:li></rdf:Seq></dc:creator>\n"
        "   <xmp:CreatorTool>%4</xmp:CreatorTool>\n"
        "  </rdf:Description>\n"
        " </rdf:RDF>\n"
        "</x:xmpmeta>\n"
        "<?xpacket end=\"w\"?>")
        .arg(xmlEscaped(info.title), xmlEscaped(info.subject), xmlEscaped(info.author),
             xmlEscaped(info.creator));
    return xmp.toUtf8();
}

} // namespace

// Stored as UTF-8 in what(); text() decodes it, so accented Italian letters survive.
ReportError::ReportError(const QString &text)
    : std::runtime_error(text.toUtf8().toStdString())
{
}

QString ReportError::text() const
{
    return QString::fromUtf8(what());
}

Object text(const QString &name, const QRectF &rect, const Look &look, const QString &designText)
{
    Object object;
    object.name = name;
    object.kind = Kind::Text;
    object.rect = rect;
    object.look = look;
    object.lines = QStringList{designText};
    return object;
}

Object memo(const QString &name, const QRectF &rect, const Look &look, double lineHeight)
{
    // Built from a text object and then emptied, so a memo starts with no lines until setText or
    // appendLine fills it.
    Object object = text(name, rect, look, QString());
    object.kind = Kind::Memo;
    object.lines.clear();
    object.lineHeight = lineHeight;
    return object;
}

Object line(const QString &name, const QRectF &rect, const QColor &colour, double penWidth)
{
    Object object;
    object.name = name;
    object.kind = Kind::Line;
    object.rect = rect;
    object.look.colour = colour;
    object.penWidth = penWidth;
    return object;
}

Object frame(const QString &name, const QRectF &rect, const Look &look)
{
    Object object;
    object.name = name;
    object.kind = Kind::Frame;
    object.rect = rect;
    object.look = look;
    return object;
}

Object picture(const QString &name, const QRectF &rect, const QString &drawing)
{
    Object object;
    object.name = name;
    object.kind = Kind::Picture;
    object.rect = rect;
    object.picture = drawing;
    return object;
}

// The reference points into the list and may not outlive the next append to it.
Object &Band::add(const Object &object)
{
    objects.append(object);
    return objects.last();
}

// Returns the first match; the pointer lives as long as this Prepared is left unchanged.
const Object *Prepared::find(int page, const QString &name) const
{
    if (page < 0 || page >= pages.size())
        return nullptr;
    for (const Object &object : pages.at(page).objects) {
        if (object.name == name)
            return &object;
    }
    return nullptr;
}

double Prepared::printableHeight() const
{
    // For A4 portrait with 10 mm margins: 277 mm × 3.77953 is about 1046.9 units.
    return layout.paintRect(QPageLayout::Millimeter).height() * UnitsPerMm;
}

void Prepared::paint(QPainter &painter, QPagedPaintDevice *device, int first, int last) const
{
    // A negative or too large last means the last page. If first is past last, nothing is painted.
    if (last < 0 || last >= pages.size())
        last = pages.size() - 1;
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    Mapper map;
    map.sx = device->logicalDpiX() / 96.0;
    map.sy = device->logicalDpiY() / 96.0;
    map.ox = margins.left() * UnitsPerMm * map.sx;
    map.oy = margins.top() * UnitsPerMm * map.sy;
    for (int p = std::max(0, first); p <= last; ++p) {
        // The active painter already stands on a page, so a new page is opened only between pages.
        if (p > std::max(0, first))
            device->newPage();
        for (const Object &object : pages.at(p).objects)
            drawObject(painter, object, map);
    }
}

Template::Template(const QString &name, QPageLayout::Orientation orientation, double marginMm)
    : m_name(name),
      m_layout(QPageSize(QPageSize::A4), orientation,
               QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter)
{
}

void Template::setOrientation(QPageLayout::Orientation orientation)
{
    m_layout.setOrientation(orientation);
}

// Bands are laid out in the order they are added.
Band &Template::addBand(const QString &name, BandKind kind, double height, bool allowSplit)
{
    Band band;
    band.name = name;
    band.kind = kind;
    band.height = height;
    band.allowSplit = allowSplit;
    m_bands.append(band);
    return m_bands.last();
}

Object *Template::findObject(const QString &name)
{
    for (Band &band : m_bands) {
        for (Object &object : band.objects) {
            if (object.name == name)
                return &object;
        }
    }
    return nullptr;
}

Band *Template::findBand(const QString &name)
{
    for (Band &band : m_bands) {
        if (band.name == name)
            return &band;
    }
    return nullptr;
}

Object &Template::object(const QString &name)
{
    if (Object *found = findObject(name))
        return *found;
    throw ReportError(QStringLiteral("Il modello di stampa \"%1\" non contiene l'oggetto \"%2\".")
                          .arg(m_name, name));
}

const Object &Template::object(const QString &name) const
{
    // The non-const lookup only searches; nothing is modified.
    return const_cast<Template *>(this)->object(name);
}

Band &Template::band(const QString &name)
{
    if (Band *found = findBand(name))
        return *found;
    throw ReportError(QStringLiteral("Il modello di stampa \"%1\" non contiene la banda \"%2\".")
                          .arg(m_name, name));
}

const Band &Template::band(const QString &name) const
{
    return const_cast<Template *>(this)->band(name);
}

void Template::setText(const QString &objectName, const QString &text)
{
    Object &target = object(objectName);
    // A memo gets one line per newline ("a\nb" gives two lines); any other object keeps the whole
    // string as its single entry.
    target.lines = target.kind == Kind::Memo ? text.split(QLatin1Char('\n')) : QStringList{text};
}

void Template::clearLines(const QString &memoName)
{
    object(memoName).lines.clear();
}

void Template::appendLine(const QString &memoName, const QString &line)
{
    object(memoName).lines.append(line);
}

void Template::setHeight(const QString &name, double units)
{
    // A band wins over an object of the same name.
    if (Band *found = findBand(name))
        found->height = units;
    else
        object(name).rect.setHeight(units);
}

double Template::height(const QString &name) const
{
    if (Band *found = const_cast<Template *>(this)->findBand(name))
        return found->height;
    return object(name).rect.height();
}

Prepared Template::prepare() const
{
    // Reads now(), so a fixed clock makes every printout repeatable.
    return prepare(now());
}

Prepared Template::prepare(const QDateTime &at) const
{
    Prepared report;
    report.name = m_name;
    report.layout = m_layout;
    // Layout starts on one empty page; y is the height already used on the last page.
    report.pages.append(Prepared::Page());
    const double pageHeight = report.printableHeight();
    double y = 0.0;
    auto newPage = [&] {
        report.pages.append(Prepared::Page());
        y = 0.0;
    };

    for (const Band &band : m_bands) {
        double from = 0.0;
        while (true) {
            const double room = pageHeight - y;
            const double left = band.height - from;
            // The rest of the band fits: place it and move down.
            if (left <= room + Tolerance) {
                place(band, from, band.height, y, report.pages.last(), at);
                y += left;
                break;
            }
            // A band that may not split gets cut = from, which sends it to the branch below.
            double cut = band.allowSplit ? cutFor(band, from, room) : from;
            if (cut <= from + Tolerance) {
                // Something is already on this page: start a new one and try the whole rest again.
                if (y > Tolerance) {
                    newPage();
                    continue;
                }
                // Not even one line fits an empty page: place what there is.
                cut = band.allowSplit ? from + room : band.height;
            }
            place(band, from, cut, y, report.pages.last(), at);
            if (cut >= band.height - Tolerance) {
                y += band.height - from;
                break;
            }
            // Example: page 1046.9, y 900, a 400-unit splittable band with no memos. Room is
            // 146.9, so 0 to 146.9 goes here. On the next page the remaining 253.1 fits, and y
            // becomes 253.1.
            newPage();
            from = cut;
        }
    }
    return report;
}

void preview(QWidget *owner, const Prepared &report)
{
    QPrinter printer(QPrinter::HighResolution);
    configure(printer, report);
    // The report is captured by reference; it must outlive the preview.
    Interaction::current().preview(owner, &printer, [&report](QPrinter *target) {
        paintReport(report, target, 0, -1);
    });
}

bool print(QWidget *owner, const Prepared &report)
{
    QPrinter printer(QPrinter::HighResolution);
    configure(printer, report);
    if (!Interaction::current().choosePrinter(owner, &printer))
        return false;
    int first = 0;
    int last = int(report.pages.size()) - 1;
    // The dialog counts pages from 1, and fromPage 0 means no range was chosen. Pages 2 to 5 of a
    // three-page report give first 1 and last 2.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = std::min(last, printer.toPage() - 1);
    }
    paintReport(report, &printer, first, last);
    return true;
}

void exportPdf(const Prepared &report, const QString &fileName, const PdfInfo &info)
{
    // Written whole in memory, then in place of the old file in one step: a
    // file that cannot be written leaves the old one as it was.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setTitle(info.title);
    writer.setCreator(info.creator);
    writer.setDocumentXmpMetadata(xmpFor(info));
    // Zero margins on the writer, because paint adds the margins itself through Mapper.
    writer.setPageLayout(QPageLayout(report.layout.pageSize(), report.layout.orientation(),
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter;
    // Every failure shows this same message, except a refused link.
    const QString failure = QStringLiteral(
        "Impossibile scrivere il file \"%1\": il file potrebbe essere aperto in un altro programma.")
        .arg(QDir::toNativeSeparators(fileName));
    if (!painter.begin(&writer))
        throw ReportError(failure);
    report.paint(painter, &writer);
    if (!painter.end())
        throw ReportError(failure);
    const AtomicFile::Result written = AtomicFile::replace(fileName, pdf.data());
    // A path through a link is refused with its own message before the general failure.
    if (written.throughLink)
        throw ReportError(NoLinks::refusalText(fileName));
    if (!written)
        throw ReportError(failure);
}

QDateTime now()
{
    return fixedClock().isValid() ? fixedClock() : QDateTime::currentDateTime();
}

void setClock(const QDateTime &fixed)
{
    fixedClock() = fixed;
}

QString timeText(const QTime &time)
{
    // Twenty-four hours with leading zeros, as in 09:05:07.
    return time.toString(QStringLiteral("HH:mm:ss"));
}

QString printedOn(const QDateTime &at)
{
    return QStringLiteral("Stampa eseguita in data ") + Formats::dateText(at.date())
           + QStringLiteral(" alle ore ") + timeText(at.time());
}

// Any other name passes through unchanged.
QString resolvedFamily(const QString &designed)
{
    if (designed == QLatin1String("Arial"))
        return QStringLiteral("Liberation Sans");
    if (designed == QLatin1String("Courier New"))
        return QStringLiteral("Liberation Mono");
    if (designed == QLatin1String("Verdana"))
        return QStringLiteral("DejaVu Sans");
    return designed;
}

} // namespace Report
