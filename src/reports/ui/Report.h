#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <stdexcept>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

// The report engine: templates held as data (a page, bands, named objects),
// filled by the windows, laid out into pages and then previewed, printed or
// written as PDF with Qt's painting and printing support.
//
// Geometry is in report units of 1/96 inch (3.77953 to the millimetre),
// measured from the top left corner of the printable area (the page less its
// margins) for bands, and from the band's top left corner for objects.
namespace Report {

constexpr double UnitsPerMm = 3.77953;
constexpr double mm(double millimetres) { return millimetres * UnitsPerMm; }
constexpr double cm(double centimetres) { return centimetres * 10.0 * UnitsPerMm; }

// Author and creator of every PDF the program writes.
extern const QString MakerName;

// A failure of the engine (a printer that cannot start, a PDF that cannot be
// written, a name the template lacks). Its text is Italian and shown as is
// by the application-wide handler.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &text);
    QString text() const;
};

// How an object looks. Fonts are named as designed ("Arial", "Courier New",
// "Verdana") and resolved to fonts that every installation has, so that the
// layout never depends on the machine.
struct Look {
    QString font = QStringLiteral("Arial");
    double points = 10.0;
    bool bold = false;
    QColor colour = Qt::black;
    QColor background;  // invalid: transparent
    QColor frame;       // invalid: no frame
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

enum class Kind {
    Text,     // one line, never wrapped, cut at its edges
    Memo,     // one line of text per lineHeight, each cut at the right edge
    Line,     // horizontal (height 0) or vertical (width 0)
    Frame,    // a rectangle: background and/or frame, no text
    Picture   // a built-in drawing, named by `picture`
};

struct Object {
    QString name;
    Kind kind = Kind::Text;
    QRectF rect;
    Look look;
    QStringList lines;        // Text: one entry; Memo: one per line
    double lineHeight = 0.0;  // Memo
    double penWidth = 1.0;    // Line, frames
    QString picture;          // Picture: "folder"
    // "[DATE]" and "[TIME]" in its text are filled in when prepared; the
    // texts of every other object are printed as they are.
    bool dateFields = false;

    QString text() const { return lines.join(QLatin1Char('\n')); }
};

// Objects as a template's table lists them; rectangles in units.
Object text(const QString &name, const QRectF &rect, const Look &look, const QString &designText);
Object memo(const QString &name, const QRectF &rect, const Look &look, double lineHeight);
Object line(const QString &name, const QRectF &rect, const QColor &colour, double penWidth);
Object frame(const QString &name, const QRectF &rect, const Look &look);
Object picture(const QString &name, const QRectF &rect, const QString &drawing);

enum class BandKind {
    ReportTitle,  // once, at the top of the first page
    MasterData,   // one row; may split across pages when allowed
    Footer        // once, right after the master data
};

struct Band {
    QString name;
    BandKind kind = BandKind::ReportTitle;
    double height = 0.0;
    bool allowSplit = false;
    QList<Object> objects;

    Object &add(const Object &object);
};

// A laid-out report: pages of objects in printable-area coordinates.
struct Prepared {
    QString name;
    QPageLayout layout;
    struct Page {
        QList<Object> objects;
    };
    QList<Page> pages;

    // The object of that name on a page, or nullptr.
    const Object *find(int page, const QString &name) const;
    // Height of the printable area, in units.
    double printableHeight() const;
    // Paints pages first..last (from 0) on a device whose painter is active.
    void paint(QPainter &painter, QPagedPaintDevice *device, int first = 0, int last = -1) const;
};

class Template {
public:
    Template(const QString &name, QPageLayout::Orientation orientation,
             double marginMm = 10.0);

    QString name() const { return m_name; }
    QPageLayout::Orientation orientation() const { return m_layout.orientation(); }
    // The orientation of the (first and only) report page.
    void setOrientation(QPageLayout::Orientation orientation);
    QPageLayout pageLayout() const { return m_layout; }

    // Bands follow each other in the order they are added. The reference
    // holds until the next addBand.
    Band &addBand(const QString &name, BandKind kind, double height, bool allowSplit = false);

    // Lookups by name; a name the template lacks throws ReportError.
    Object &object(const QString &name);
    const Object &object(const QString &name) const;
    Band &band(const QString &name);
    const Band &band(const QString &name) const;

    void setText(const QString &objectName, const QString &text);
    void clearLines(const QString &memoName);
    void appendLine(const QString &memoName, const QString &line);
    // The height of an object or of a band, in units.
    void setHeight(const QString &name, double units);
    double height(const QString &name) const;

    // Lays out the bands into pages and fills in "[DATE]" and "[TIME]" in
    // the objects that take them.
    Prepared prepare(const QDateTime &at) const;
    Prepared prepare() const;

private:
    Object *findObject(const QString &name);
    Band *findBand(const QString &name);

    QString m_name;
    QPageLayout m_layout;
    QList<Band> m_bands;
};

// Document information of a PDF.
struct PdfInfo {
    QString title;
    QString subject;
    QString author = MakerName;
    QString creator = MakerName;
};

// The modal preview (Interaction::preview); the caller waits until it closes.
void preview(QWidget *owner, const Prepared &report);
// The print dialog (Interaction::choosePrinter) on the default printer with
// one copy, then the pages. False when the dialog was cancelled.
bool print(QWidget *owner, const Prepared &report);
// Writes the report as PDF, replacing an existing file without a question.
void exportPdf(const Prepared &report, const QString &fileName, const PdfInfo &info);

// The moment printouts carry; tests may fix it (an invalid value restores
// the real clock).
QDateTime now();
void setClock(const QDateTime &fixed);

// "hh:mm:ss", the time of the footers.
QString timeText(const QTime &time);
// "Stampa eseguita in data dd/mm/yyyy alle ore hh:mm:ss".
QString printedOn(const QDateTime &at);

// The installed family that draws a designed font name.
QString resolvedFamily(const QString &designed);

} // namespace Report
