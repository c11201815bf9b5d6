/*
 * A button drawn entirely by hand. m_style chooses both its size hint and how paintEvent draws the
 * symbol, the caption or both. Entering and leaving the button flips m_hovered and repaints it,
 * which lightens the colour or changes the background. A focus frame is drawn over every style,
 * and Enter clicks the button just as Space does.
 */
#include "app/ui/PictureButton.h"

#include "app/ui/Theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

PictureButton::PictureButton(const QString &objectName, const QString &caption,
                             const QString &symbol, const QColor &colour, Style style,
                             QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_colour(colour)
    , m_style(style)
{
    setObjectName(objectName);
    setText(caption);
    // TabFocus and not StrongFocus: Tab reaches the button but a click does not move the focus to
    // it.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    // Tracking delivers mouse moves even with no button held, so mouseMoveEvent gets every move
    // over the command.
    setMouseTracking(true);
    setToolTip(QString());
}

// The fallback of 100×50 is reached only if m_style holds a value outside the enum.
QSize PictureButton::sizeHint() const
{
    switch (m_style) {
    case Style::Column:
        return {118, 58};
    case Style::Small:
        return {26, 24};
    case Style::Arrow:
        return {34, 30};
    case Style::Tile:
        return {170, 170};
    case Style::Strip:
        return {220, 34};
    case Style::Note:
        return {220, 110};
    }
    return {100, 50};
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Hovering brightens the colour by 15%.
    const QColor base = m_hovered ? m_colour.lighter(115) : m_colour;
    // Inset by 1 pixel so that 1-pixel pens on the outline are not clipped at the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);

    QFont symbolFont = Theme::symbols(12);
    switch (m_style) {
    case Style::Small:
    case Style::Arrow: {
        p.setPen(QPen(base.darker(130), 1));
        p.setBrush(base);
        p.drawRoundedRect(r, 5, 5);
        // The symbol scales with the height: at the hinted 24 pixels r is 22 high and the symbol
        // 13 pixels (22 × 0.62); at 30 it is 17.
        symbolFont.setPixelSize(int(r.height() * 0.62));
        symbolFont.setBold(true);
        p.setFont(symbolFont);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, m_symbol);
        break;
    }
    case Style::Column: {
        p.setPen(QPen(QColor(Theme::Colour::CommandFrame), 1));
        p.setBrush(m_hovered ? QColor(Theme::Colour::CommandHover) : QColor(Qt::white));
        p.drawRoundedRect(r, 8, 8);
        // The badge is a circle inset 8 pixels. At the hinted height of 58, r is 56 high, d is 40
        // and the symbol 22 pixels, and the caption starts d + 14 = 54 pixels in, 6 pixels right
        // of the badge.
        const qreal d = r.height() - 16;
        const QRectF badge(r.left() + 8, r.top() + 8, d, d);
        p.setPen(Qt::NoPen);
        p.setBrush(base);
        p.drawEllipse(badge);
        symbolFont.setPixelSize(int(d * 0.55));
        symbolFont.setBold(true);
        p.setFont(symbolFont);
        p.setPen(Qt::white);
        p.drawText(badge, Qt::AlignCenter, m_symbol);
        p.setFont(Theme::text(12, true));
        p.setPen(QColor(Theme::Colour::CommandCaption));
        p.drawText(r.adjusted(d + 14, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap,
                   text());
        break;
    }
    case Style::Tile: {
        // The circle takes the shorter side and is centred. The gradient's focal point, d/3 in
        // from the top-left, puts the lighter highlight upper left, and the 3-pixel outline is
        // drawn inset 2 so it stays inside.
        const qreal d = qMin(r.width(), r.height());
        const QRectF circle(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
        QRadialGradient gradient(circle.center(), d / 2, circle.topLeft() + QPointF(d / 3, d / 3));
        gradient.setColorAt(0, base.lighter(150));
        gradient.setColorAt(1, base);
        p.setPen(QPen(base.darker(120), 3));
        p.setBrush(gradient);
        p.drawEllipse(circle.adjusted(2, 2, -2, -2));
        symbolFont.setPixelSize(int(d * 0.42));
        p.setFont(symbolFont);
        p.setPen(Qt::white);
        p.drawText(circle, Qt::AlignCenter, m_symbol);
        break;
    }
    case Style::Strip: {
        p.setPen(Qt::NoPen);
        p.setBrush(base);
        // A corner radius of half the height gives round ends. At the hinted 34, r is 32 high and
        // the text size is 15.
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        p.setFont(Theme::text(int(r.height() * 0.48), true));
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, text());
        break;
    }
    case Style::Note: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(Theme::Colour::NoteShadow));
        // The shadow is offset by 3 and the paper shrunk 3 on the right and bottom, so a 3-pixel
        // strip of shadow shows along those two sides.
        p.drawRect(r.translated(3, 3).adjusted(0, 0, -3, -3));
        p.setBrush(m_hovered ? QColor(Theme::Colour::NoteHover) : QColor(Theme::Colour::NotePaper));
        p.drawRect(r.adjusted(0, 0, -3, -3));
        p.setFont(Theme::text(13, false, true));
        p.setPen(QColor(Theme::Colour::NoteInk));
        p.drawText(r.adjusted(10, 8, -12, -10), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text());
        break;
    }
    }
    // Without antialiasing, a 3-pixel pen centred 1.5 in from the edge covers exactly pixels 0 to
    // 3 inside the border.
    if (hasFocus()) {
        // Drawn over the picture, so it shows on every style and colour.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(Theme::Colour::Highlight), 3, Qt::SolidLine));
        p.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
}

// Space is the button's own key; Enter does the same, as on every button of
// the program.
void PictureButton::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Enter clicks; with any modifier, as in Shift+Enter, the key goes to the base
    // button. click() emits the same signals as a mouse click.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && event->modifiers() == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    // Space and every other key keep QAbstractButton's own handling.
    QAbstractButton::keyPressEvent(event);
}

void PictureButton::enterEvent(QEnterEvent *event)
{
    // update() schedules a repaint with the hover colour; enterEvent and leaveEvent are the only
    // places m_hovered changes.
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PictureButton::mouseMoveEvent(QMouseEvent *event)
{
    // The base handles moves first, so dragging off a pressed button still un-presses it;
    // accepting keeps the move from reaching the parent.
    QAbstractButton::mouseMoveEvent(event);
    event->accept();
}
