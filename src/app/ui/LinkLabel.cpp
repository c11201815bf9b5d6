/*
 * Draws and drives clickable links, either underlined text or a 32×32 picture. The text
 * constructor colours the label through its palette, and the picture constructor paints a pixmap
 * with drawPicture(). Both keep the colour in m_colour for colour(). The mouse handlers turn
 * left-button presses and releases into the pressed, released and clicked signals.
 */
#include "app/ui/LinkLabel.h"

#include "app/ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

const QColor LinkLabel::DarkBlue = QColor(Theme::Colour::Link);
const QColor LinkLabel::Orange = QColor(Theme::Colour::LinkPressed);

namespace {

// Paints on a transparent 32×32 pixmap in pixel coordinates, with antialiasing; each picture sets
// its own pen and brush.
QPixmap drawPicture(LinkLabel::Picture picture)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    // A page whose top-right corner is cut from (20,2) to (27,9), with a red band from y 15 to 25
    // that sticks out past the page's left edge (x 3) and carries "PDF" in white.
    case LinkLabel::Picture::Pdf: {
        QPainterPath page;
        page.moveTo(6, 2);
        page.lineTo(20, 2);
        page.lineTo(27, 9);
        page.lineTo(27, 30);
        page.lineTo(6, 30);
        page.closeSubpath();
        p.setPen(QPen(QColor(Theme::Colour::PageEdge), 1.2));
        p.setBrush(Qt::white);
        p.drawPath(page);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(Theme::Colour::Red));
        p.drawRect(QRectF(3, 15, 22, 10));
        p.setFont(Theme::symbols(8, true));
        p.setPen(Qt::white);
        p.drawText(QRectF(3, 15, 22, 10), Qt::AlignCenter, QStringLiteral("PDF"));
        break;
    }
    // The flap is two lines from the top corners to the body's centre, (16, 16.5).
    case LinkLabel::Picture::Envelope: {
        const QRectF body(3, 8, 26, 17);
        p.setPen(QPen(QColor(Theme::Colour::Navy), 1.5));
        p.setBrush(QColor(Theme::Colour::EnvelopePaper));
        p.drawRect(body);
        p.drawLine(body.topLeft(), body.center());
        p.drawLine(body.topRight(), body.center());
        break;
    }
    // A 26-pixel circle with a 12-pixel-wide ellipse for the meridian, the equator at y 16 and two
    // parallels at y 9.5 and 22.5, which are shortened to x 6..26 to stay close to the curve.
    case LinkLabel::Picture::Globe: {
        const QRectF ball(3, 3, 26, 26);
        p.setPen(QPen(QColor(Theme::Colour::Navy), 1.5));
        p.setBrush(QColor(Theme::Colour::GlobeSea));
        p.drawEllipse(ball);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(10, 3, 12, 26));
        p.drawLine(QPointF(3, 16), QPointF(29, 16));
        p.drawLine(QPointF(16, 3), QPointF(16, 29));
        p.drawLine(QPointF(6, 9.5), QPointF(26, 9.5));
        p.drawLine(QPointF(6, 22.5), QPointF(26, 22.5));
        break;
    }
    }
    return pixmap;
}

} // namespace

LinkLabel::LinkLabel(const QString &objectName, const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setObjectName(objectName);
    // Plain text, so characters in a caption are never read as rich-text markup.
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    // Takes no focus, so clicking a link leaves the keyboard where it was.
    setFocusPolicy(Qt::NoFocus);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setColour(DarkBlue);
}

LinkLabel::LinkLabel(const QString &objectName, Picture picture, QWidget *parent)
    : QLabel(parent)
{
    setObjectName(objectName);
    setPixmap(drawPicture(picture));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // A picture has no text to colour, so only the value is kept and the palette stays as it is.
    m_colour = DarkBlue;
}

void LinkLabel::setColour(const QColor &colour)
{
    m_colour = colour;
    QPalette pal = palette();
    // WindowText is the palette role a QLabel draws its text with.
    pal.setColor(QPalette::WindowText, colour);
    setPalette(pal);
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit pressed();
    // Every press is accepted, including other buttons, so it never passes on to the parent
    // widget.
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    emit released();
    // The position is relative to the label: pressing, dragging off and releasing outside gives
    // released without clicked.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
    event->accept();
}
