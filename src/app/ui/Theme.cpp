/*
 * Turns each Look into a pair made of a window background brush and style-sheet text, and puts
 * that pair onto a window. Sheet text is written with "@name" tokens, and css() replaces each one
 * with a "#rrggbb" value from the name table or with the quoted text family, so a colour is set in
 * one place. sheetOf() builds both parts: apply() sets the brush on the window's palette and the
 * text on the window's direct non-window children, and contentSheet() returns the same text. The
 * font helpers build fonts from the fixed families kept alongside.
 */
#include "app/ui/Theme.h"

#include <QFrame>
#include <QBrush>
#include <QHash>
#include <QLinearGradient>
#include <QPalette>
#include <QRegularExpression>
#include <QWidget>

namespace Theme {

namespace {

using namespace Colour;

// The family that "@text" puts into the sheets and that text() uses, so changing it changes both
// together.
const QString kTextFamily = QStringLiteral("Liberation Sans");
const QString kSymbolFamily = QStringLiteral("DejaVu Sans");
// The family for listLines(); its style hint and fixed pitch let font matching fall back to
// another fixed-width face when this one is absent.
const QString kListFamily = QStringLiteral("Courier New");

// The sheets name the colours as "@name"; the names stand for the colours
// above, so that every colour is written once.
const QHash<QString, QRgb> &colourNames()
{
    // Built once on the first call, as a function-local static. Keys must match the names written
    // after "@" in the sheets. The token pattern admits letters only, so a key holding a digit or
    // underscore could never be matched. "white" is the only entry not taken from Colour.
    static const QHash<QString, QRgb> names = {
        {QStringLiteral("white"), 0xffffff},
        {QStringLiteral("ink"), Ink},
        {QStringLiteral("navy"), Navy},
        {QStringLiteral("slate"), Slate},
        {QStringLiteral("window"), Window},
        {QStringLiteral("paleWindow"), PaleWindow},
        {QStringLiteral("section"), Section},
        {QStringLiteral("sectionBorder"), SectionBorder},
        {QStringLiteral("fieldBorder"), FieldBorder},
        {QStringLiteral("highlight"), Highlight},
        {QStringLiteral("menuTop"), MenuTop},
        {QStringLiteral("menuBottom"), MenuBottom},
        {QStringLiteral("steel"), Steel},
        {QStringLiteral("lightSteel"), LightSteel},
        {QStringLiteral("sky"), Sky},
        {QStringLiteral("marked"), Marked},
        {QStringLiteral("unreadable"), Unreadable},
        {QStringLiteral("gridAlternate"), GridAlternate},
        {QStringLiteral("gridLines"), GridLines},
        {QStringLiteral("sand"), Sand},
        {QStringLiteral("sandDark"), SandDark},
        {QStringLiteral("tan"), Tan},
        {QStringLiteral("tanLight"), TanLight},
        {QStringLiteral("rust"), Rust},
        {QStringLiteral("brown"), Brown},
        {QStringLiteral("orange"), Orange},
        {QStringLiteral("orangeDark"), OrangeDark},
        {QStringLiteral("grey"), Grey},
        {QStringLiteral("greyDark"), GreyDark},
        {QStringLiteral("blue"), Blue},
        {QStringLiteral("red"), Red},
        {QStringLiteral("darkRed"), DarkRed},
        {QStringLiteral("darkGreen"), DarkGreen},
        {QStringLiteral("noteCard"), NoteCard},
        {QStringLiteral("noteCardBorder"), NoteCardBorder},
        {QStringLiteral("noteCardInk"), NoteCardInk},
        {QStringLiteral("explanation"), Explanation},
        {QStringLiteral("explanationBorder"), ExplanationBorder},
        {QStringLiteral("explanationInk"), ExplanationInk},
    };
    return names;
}

// QColor::name() gives the short "#rrggbb" form, so Navy, 0x1f4e79, becomes "#1f4e79".
QString hex(QRgb rgb)
{
    return QColor(rgb).name();
}

// The sheet with "@name" put as "#rrggbb" and "@text" as the text font's family.
QString css(const QString &sheet)
{
    // Compiled once and shared by every call. The name ends at the first non-letter, so in "color:
    // @navy;" the token is "@navy" and the ";" stays.
    static const QRegularExpression token(QStringLiteral("@([A-Za-z]+)"));
    QString out;
    // Only a size hint: each name becomes seven characters, so the output can grow past it.
    out.reserve(sheet.size());
    // Index of the first character of the sheet not yet copied to out.
    qsizetype from = 0;
    for (auto match = token.globalMatch(sheet); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        // Copies the plain text between the previous token's end and this token's start.
        out += sheet.mid(from, found.capturedStart() - from);
        const QString name = found.captured(1);
        const auto colour = colourNames().constFind(name);
        // "text" is tested before the colour table, so a colour entry named "text" would never be
        // used.
        if (name == QLatin1String("text"))
            out += QLatin1Char('\'') + kTextFamily + QLatin1Char('\'');
        else if (colour != colourNames().constEnd())
            out += hex(*colour);
        else
            out += found.captured(0); // left as written: a test finds it

        // The next copy resumes just after this token.
        from = found.capturedEnd();
    }
    // Copies the tail after the last token, or the whole sheet when there were no tokens.
    out += sheet.mid(from);
    return out;
}

// From the left edge to the right one, in a sheet.
QString acrossGradient(const char *from, const char *to)
{
    // The arguments are table names without the "@", which the pattern adds before css() resolves
    // them. For example, ("navy", "blue") gives stop:0 #1f4e79 and stop:1 #2e86c1. Because y stays
    // 0, the gradient runs left to right.
    return css(QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 @%1, stop:1 @%2)")
                   .arg(QLatin1String(from), QLatin1String(to)));
}

// The product banner of the small fixed windows (FixedWindow::banner).
QString bannerRule()
{
    // The first part goes through css() for the font family, and the gradient arrives already
    // resolved. "white" lacks an "@", so it stays a CSS colour keyword. The closing "; }" is
    // literal.
    return css(QStringLiteral("QLabel#imgLogo { color: white; font-family: @text; font-size: 13px; background: "))
           + acrossGradient("navy", "blue") + QStringLiteral("; }");
}

// Shared button rules. They are joined onto several looks' sheets at a fixed place in each
// concatenation.
const QString kButtons80 = QStringLiteral("QPushButton { min-width: 80px; padding: 4px 10px; }");
const QString kButtons88 = QStringLiteral("QPushButton { min-width: 88px; padding: 4px 10px; }");

// What sheetOf() gives for a Look: apply() puts the brush into the window's palette and the
// content onto its direct children.
struct Sheet {
    QBrush background;  // Qt::NoBrush: the window keeps the platform's
    // Style-sheet text for the window's own widgets, with every known token already replaced.
    QString content;
};

// A solid brush; QColor from a QRgb takes the colour as opaque.
QBrush flat(QRgb colour)
{
    return QBrush(QColor(colour));
}

// From the top of the window to its bottom.
QBrush downwards(QRgb top, QRgb bottom)
{
    // In ObjectMode the coordinates are fractions of the painted area, so the gradient from (0,0)
    // to (0,1) spans the full height of a window of any size.
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, QColor(top));
    gradient.setColorAt(1, QColor(bottom));
    return QBrush(gradient);
}

// Only Look::Check reads accent. Each case returns its brush and its finished sheet text.
Sheet sheetOf(Look look, const QColor &accent)
{
    switch (look) {
    case Look::Login:
        // A flat pale background, 80-pixel-minimum buttons and the banner rule.
        return {flat(PaleWindow), kButtons80 + bannerRule()};
    case Look::Help:
        return {flat(PaleWindow),
                kButtons88 + bannerRule()
                    + css(QStringLiteral(
                        "QLabel#lblTitolo { font-family: @text; font-size: 17px; font-weight: bold; color: @navy; }"
                        "QPlainTextEdit#txtGuida { background: white; font-family: @text; font-size: 14px;"
                        " border: 1px solid @fieldBorder; }"))};
    // A plain white background, given as a literal rather than a table name.
    case Look::Splash:
        return {flat(0xffffff), kButtons88 + bannerRule()};
    case Look::MainMenu:
        // The only look besides RegisterCard and Period whose background is a vertical gradient,
        // here from MenuTop to MenuBottom.
        return {downwards(MenuTop, MenuBottom),
                css(QStringLiteral(
                    "QWidget#panMenu { background: white; border-radius: 14px; }"
                    "QLabel#imgTitolo { font-family: @text; font-size: 46px; font-weight: bold; color: @navy; }"
                    "QLabel#imgSottotitolo { font-family: @text; font-size: 18px; color: @slate; }"
                    "QLabel#panInfo { font-family: @text; font-size: 13px; color: @slate; }"))};
    case Look::CustomerCard:
        return {flat(Window),
                css(QStringLiteral(
                    "QFrame[section=\"true\"] { background: @section; border: 1px solid @sectionBorder; border-radius: 8px; }"
                    "QLabel[sectionTitle=\"true\"] { font-weight: bold; color: @navy; font-size: 13px; }"
                    "QLabel { color: @ink; }"
                    "QLineEdit, QComboBox { background: white; border: 1px solid @fieldBorder; border-radius: 3px; padding: 3px; }"
                    "QFrame#panComandi { background: white; border-radius: 8px; }"
                    "QFrame#panBarra { background: @navy; border-radius: 6px; }"
                    "QFrame#panBarra QLabel { color: white; }"))};
    case Look::RegisterCard:
        // The field rules are selected by dynamic properties. Under Qt's usual rule, a widget
        // whose property changes after it is styled needs re-polishing before its look follows.
        // The combined selector gives an unreadable field the Unreadable background only while it
        // is not highlighted, so a highlighted unreadable field keeps Marked with the red border.
        // "#ffffff" is written directly and is not a token.
        return {downwards(Steel, 0xffffff),
                css(QStringLiteral(
                    "QFrame[panel=\"true\"] { background: white; border-radius: 10px; }"
                    "QLabel { color: @ink; }"
                    "QLabel[above=\"true\"] { font-weight: bold; }"
                    "QLineEdit { background: #ffffff; border: 1px solid @sky; border-radius: 2px; padding: 3px; }"
                    "QLineEdit[highlighted=\"true\"] { background: @marked; }"
                    "QLineEdit[unreadable=\"true\"] { border: 2px solid @red; color: @red; }"
                    "QLineEdit[unreadable=\"true\"][highlighted=\"false\"] { background: @unreadable; }"))};
    case Look::List:
        // Style-sheet buttons here are navy with a hover and focus colour, replacing the platform
        // look that the kButtons rules keep.
        return {flat(Window),
                css(QStringLiteral(
                    "QFrame[panel=\"true\"] { background: @section; border: 1px solid @sectionBorder; border-radius: 8px; }"
                    "QLabel { color: @ink; }"
                    "QLabel[hint=\"true\"] { color: @navy; }"
                    "QLabel#lblAttendere { color: @darkRed; font-weight: bold; }"
                    "QLineEdit { background: white; border: 1px solid @fieldBorder; border-radius: 3px; padding: 3px; }"
                    "QPushButton { background: @navy; color: white; border: none; border-radius: 5px;"
                    " padding: 6px 18px; min-width: 80px; font-weight: bold; }"
                    "QPushButton:hover { background: @blue; }"
                    "QPushButton:focus { border: 2px solid @highlight; }"
                    "QListView { background: white; border: 1px solid @fieldBorder; }"))};
    case Look::Export:
        // The table rules set alternate and selection colours. Alternate rows show only when the
        // view has alternating row colours switched on.
        return {flat(Window),
                css(QStringLiteral(
                    "QFrame#shpSfondo { background: white; border: 1px solid @sectionBorder; border-radius: 8px; }"
                    "QFrame#shpInfo { background: @navy; border-radius: 6px; }"
                    "QFrame#shpInfo QLabel { color: white; }"
                    "QLabel#icoHand { font-size: 18px; }"
                    "QLabel#imgLogo { font-family: @text; font-size: 26px; font-weight: bold; color: @navy; }"
                    "QTableView { alternate-background-color: @gridAlternate; background: white; "
                    "gridline-color: @gridLines; selection-background-color: @blue; }"))};
    case Look::Check:
        // The icon rule bypasses css(): accent is written in its own QColor::name() form, so it
        // can be any colour, not just one from the table. kButtons88 sits between the two parts.
        return {flat(Window),
                css(QStringLiteral(
                    "QLabel#lblTitolo { color: @ink; }"
                    "QLineEdit { background: white; border: 1px solid @fieldBorder; border-radius: 3px; padding: 3px;"
                    " font-size: 14px; }"
                    "QLineEdit:focus { border: 2px solid @highlight; }"))
                    + kButtons88
                    + QStringLiteral("QLabel#imgIcona { background: %1; color: white; border-radius: 10px;"
                                     " font-weight: bold; font-size: 15px; }")
                          .arg(accent.name())};
    case Look::Attachments:
        return {flat(Window),
                css(QStringLiteral(
                    "QFrame[slot=\"true\"] { background: @section; border: 1px solid @sectionBorder; border-radius: 8px; }"
                    "QLineEdit { background: white; border: 1px solid @fieldBorder; border-radius: 3px; padding: 2px; }"
                    "QLineEdit[readOnly=\"true\"] { color: grey; }"))};
    case Look::Folder:
        return {flat(Window),
                css(QStringLiteral(
                    "QLabel#imgTitolo { font-family: @text; font-size: 20px; font-weight: bold; color: @navy; }"
                    "QLabel[note=\"true\"] { background: @noteCard; border: 1px solid @noteCardBorder; border-radius: 6px; "
                    "padding: 8px; color: @noteCardInk; }"))};
    case Look::PrintCard:
        // QBrush() has style Qt::NoBrush, so apply() leaves this window's palette background
        // alone. The title's gradient comes from acrossGradient(). These sizes are in points,
        // unlike the pixel sizes of the other looks.
        return {QBrush(),
                QStringLiteral("QLabel#imgTitolo { background: ") + acrossGradient("steel", "lightSteel")
                    + QStringLiteral("; color: white; font-size: 18pt; font-weight: bold; padding: 10px 16px; }")
                    + css(QStringLiteral(
                        "QLabel#imgSpiegazione { background: @explanation; color: @explanationInk;"
                        " border: 1px solid @explanationBorder; border-radius: 4px; padding: 12px; font-size: 10pt; }"))};
    case Look::Period:
        // A vertical gradient from Sand to SandDark. The Exit button overrides the orange button
        // rule by its object name.
        return {downwards(Sand, SandDark),
                css(QStringLiteral(
                    "QWidget#panRiepilogo { background: white; border-radius: 14px; }"
                    "QLabel { color: @ink; }"
                    "QLabel[instruction=\"true\"] { color: @brown; }"
                    "QLabel#imgTitolo { font-size: 26px; font-weight: bold; color: @rust; }"
                    "QLabel#lblAttendere { color: @red; font-weight: bold; }"
                    "QLabel#lblAnnoInizio, QLabel#lblAnnoFine { font-weight: bold; font-size: 15px; }"
                    "QGroupBox { font-weight: bold; color: @rust; border: 1px solid @tanLight; border-radius: 6px; "
                    "margin-top: 10px; padding: 12px 8px 8px 8px; }"
                    "QGroupBox::title { subcontrol-origin: margin; left: 10px; }"
                    "QLineEdit, QComboBox { background: white; border: 1px solid @tan; border-radius: 3px; padding: 3px; }"
                    "QLineEdit:focus, QComboBox:focus { border: 2px solid @orange; }"
                    "QPushButton { background: @orange; color: white; font-weight: bold; border-radius: 5px; padding: 8px 18px; }"
                    "QPushButton:focus { background: @orangeDark; }"
                    "QPushButton#btnEsci { background: @grey; }"
                    "QPushButton#btnEsci:focus { background: @greyDark; }"))};
    case Look::Chart:
        // The same button scheme as Period, with btnChiudi taking the grey.
        return {flat(Sand),
                css(QStringLiteral(
                    "QFrame#panGrafico { background: white; border-radius: 8px; }"
                    "QPushButton { background: @orange; color: white; font-weight: bold; border-radius: 5px; padding: 7px 18px; }"
                    "QPushButton:focus { background: @orangeDark; }"
                    "QPushButton#btnChiudi { background: @grey; }"
                    "QPushButton#btnChiudi:focus { background: @greyDark; }"))};
    case Look::Backups:
        return {flat(PaleWindow),
                kButtons88 + css(QStringLiteral("QLabel#panInfo { color: @navy; }")) + bannerRule()};
    case Look::Statement:
        // The Period palette on a flat Sand background, with the cost total in DarkGreen.
        return {flat(Sand),
                css(QStringLiteral(
                    "QFrame#panRiepilogo, QFrame#panTotali { background: white; border-radius: 8px; }"
                    "QLabel { color: @ink; }"
                    "QLabel[hint=\"true\"] { color: @brown; }"
                    "QLabel[info=\"true\"] { font-weight: bold; color: @rust; }"
                    "QLabel#imgTitolo { font-size: 22px; font-weight: bold; color: @rust; }"
                    "QLabel#lblTotCosti { font-size: 17px; font-weight: bold; color: @darkGreen; }"
                    "QLineEdit { background: white; border: 1px solid @tan; border-radius: 3px; padding: 3px; }"
                    "QLineEdit:focus { border: 2px solid @orange; }"
                    "QPushButton { background: @orange; color: white; font-weight: bold; border-radius: 5px; padding: 7px 18px; }"
                    "QPushButton:focus { background: @orangeDark; }"
                    "QPushButton#btnEsci { background: @grey; }"
                    "QPushButton#btnEsci:focus { background: @greyDark; }"))};
    }
    // Reached only for a value outside the enumerators. It gives NoBrush and empty content, so
    // apply() leaves the palette alone but clears the children's style sheets.
    return {};
}

} // namespace

// The size is in pixels, like the px sizes in the sheets.
QFont text(int pixelSize, bool bold, bool italic)
{
    QFont font(kTextFamily);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont symbols(int pixelSize, bool bold)
{
    // Same pixel sizing as text(), without italic.
    QFont font(kSymbolFamily);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont listLines()
{
    QFont mono(kListFamily);
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFixedPitch(true);
    // In points, not pixels, unlike the other two font helpers.
    mono.setPointSize(12);
    return mono;
}

QString contentSheet(Look look, const QColor &accent)
{
    // Builds the whole Sheet and drops the brush, so the text matches what apply() would set.
    return sheetOf(look, accent).content;
}

void apply(QWidget *window, Look look, const QColor &accent)
{
    const Sheet sheet = sheetOf(look, accent);
    // The window itself carries no style sheet: one on it would reach, and
    // change, every dialog it opens. Its background is its palette's, which
    // Qt passes on to no other window.
    if (sheet.background.style() != Qt::NoBrush) {
        QPalette palette = window->palette();
        palette.setBrush(QPalette::Window, sheet.background);
        window->setPalette(palette);
        // Makes the widget fill itself with the palette's Window brush before its children paint.
        window->setAutoFillBackground(true);
    }
    // Only direct children get the sheet. Their descendants are reached because a style sheet
    // cascades down to children. Widgets added later get nothing until apply() runs again.
    for (QObject *child : window->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        // Skips child widgets that are windows, such as dialogs parented to this window, so they
        // keep their own look.
        if (widget && !widget->isWindow())
            widget->setStyleSheet(sheet.content);
    }
}

void styleFocusFrame(QFrame *frame, const QColor &colour)
{
    // The selector names the frame by its objectName, so widgets inside the frame, which inherit
    // the sheet, are not bordered too. The frame's object name must be set before this call.
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { border: 2px solid %2; border-radius: 3px; }")
                             .arg(frame->objectName(), colour.name()));
}

} // namespace Theme
