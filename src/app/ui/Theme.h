#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QFrame;
class QWidget;

// The look of every window in one place: the colours, the fonts and the
// style sheets. A window's style sheet reaches the window's own widgets only,
// never the dialogs it opens (print, file and message dialogs, the help
// window): see apply().
namespace Theme {

// The colours, by what they colour.
namespace Colour {
// Text and backgrounds
constexpr QRgb Ink = 0x1b2631;            // labels
constexpr QRgb Navy = 0x1f4e79;           // titles, bars, list buttons
constexpr QRgb Slate = 0x55708a;          // the main menu's subtitle
constexpr QRgb Window = 0xdfe8f1;         // card, list, export and check windows
constexpr QRgb PaleWindow = 0xeef3f8;     // login, change password, help, information
constexpr QRgb Section = 0xd6eaf8;        // the panels of a card or list window
constexpr QRgb SectionBorder = 0xaed0ea;
constexpr QRgb FieldBorder = 0x9fb6cd;
constexpr QRgb Highlight = 0xf39c12;      // the frame of the field or picture with the focus
constexpr QRgb MenuTop = 0x2d5d8a;        // the main menu's background
constexpr QRgb MenuBottom = 0x173550;
constexpr QRgb Steel = 0x4682b4;          // the register card's background
constexpr QRgb LightSteel = 0xb0c4de;
constexpr QRgb Sky = 0x87ceeb;            // the register card's fields
constexpr QRgb Marked = 0xffff00;         // the register card's field with the focus
constexpr QRgb Unreadable = 0xf5b7b1;     // an amount that cannot be read
constexpr QRgb GridAlternate = 0xeaf2fa;  // the export grids
constexpr QRgb GridLines = 0xc8d6e5;
// The income summary
constexpr QRgb Sand = 0xf5e1cc;
constexpr QRgb SandDark = 0xd9a66f;
constexpr QRgb Tan = 0xc9a27a;
constexpr QRgb TanLight = 0xe0b98f;
constexpr QRgb Rust = 0xa04000;
constexpr QRgb Brown = 0x6e4a1f;
constexpr QRgb Orange = 0xe67e22;
constexpr QRgb OrangeDark = 0xca6f1e;
constexpr QRgb Grey = 0x7f8c8d;
constexpr QRgb GreyDark = 0x616a6b;
// Picture commands, by their meaning
constexpr QRgb Blue = 0x2e86c1;           // new, arrows, checks, the customer area
constexpr QRgb HelpBlue = 0x2874a6;       // help
constexpr QRgb FindBlue = 0x1f618d;       // find
constexpr QRgb Green = 0x28a745;          // save, import, the register area
constexpr QRgb DarkGreen = 0x1e8449;      // export, totals
constexpr QRgb ExcelGreen = 0x1e7145;     // the export command
constexpr QRgb Teal = 0x117a65;           // preview, partita IVA
constexpr QRgb Purple = 0x8e44ad;         // attachments, IBAN, copyright
constexpr QRgb Steelgrey = 0x5d6d7e;      // duplicate, information
constexpr QRgb Charcoal = 0x34495e;       // print
constexpr QRgb Red = 0xc0392b;            // PDF, leaving, deleting, waiting notices
constexpr QRgb DarkRed = 0xa93226;        // exit
constexpr QRgb Pumpkin = 0xd35400;        // lists to act on, credit card
constexpr QRgb Copper = 0xca6f1e;         // the customer's folder
// Drawn pictures
constexpr QRgb CommandFrame = 0xd0d8e0;
constexpr QRgb CommandHover = 0xeef5fc;
constexpr QRgb CommandCaption = 0x223344;
constexpr QRgb NotePaper = 0xffee88;
constexpr QRgb NoteHover = 0xfff4a8;
constexpr QRgb NoteInk = 0x443a10;
constexpr QRgb NoteShadow = 0x1e000000;   // black, alpha 30 (QColor::fromRgba)
constexpr QRgb NoteCard = 0xfff6c8;       // the notes of the folder window
constexpr QRgb NoteCardBorder = 0xe6d37a;
constexpr QRgb NoteCardInk = 0x3b3410;
constexpr QRgb Explanation = 0xfffbe6;    // the explanation of the print window
constexpr QRgb ExplanationBorder = 0xe0c060;
constexpr QRgb ExplanationInk = 0x333333;
constexpr QRgb Link = 0x00008b;           // a text link
constexpr QRgb LinkPressed = 0xff8c00;    // a text link while the mouse button is down
constexpr QRgb PageEdge = 0x7b7d7d;       // the PDF picture
constexpr QRgb EnvelopePaper = 0xf7dc6f;
constexpr QRgb GlobeSea = 0x85c1e9;
constexpr QRgb FolderEdge = 0xa05a16;
constexpr QRgb FolderBack = 0xe5982e;
constexpr QRgb FolderFront = 0xf5b94a;
} // namespace Colour

// The fonts: the text of the windows, the symbols of the picture commands,
// and the fixed-width lines of the lists.
QFont text(int pixelSize, bool bold = false, bool italic = false);
QFont symbols(int pixelSize, bool bold = false);
QFont listLines();

// The style sheet of each kind of window.
enum class Look {
    Login,         // login and change password
    Help,          // help and information
    Splash,
    MainMenu,
    CustomerCard,
    RegisterCard,
    List,          // searches and lists
    Export,
    Check,         // the four identifier checks; accent colours the picture
    Attachments,
    Folder,        // the customer's folder
    PrintCard,     // printing a register card
    Period,        // the summary period window
    Statement,     // the income statement
    Chart,         // the statement's monthly chart
    Backups        // the copies of safety
};

// Gives a window its look. The window's background is its palette's (a
// palette reaches no other window); the style sheet goes onto each of the
// window's own widgets (its direct children that are not windows), never
// onto the window, so that nothing reaches a dialog the window opens. Call it
// once the window's widgets stand; a window that adds widgets later calls it
// again.
void apply(QWidget *window, Look look, const QColor &accent = QColor());

// The style sheet apply() gives the window's own widgets (for tests).
QString contentSheet(Look look, const QColor &accent = QColor());

// The frame (objectName "eff...") that marks the field with the focus.
void styleFocusFrame(QFrame *frame, const QColor &colour);

} // namespace Theme
