#pragma once

#include "app/ui/CommandKeys.h"
#include "app/ui/PictureButton.h"
#include "app/ui/SlotGuard.h"
#include "app/ui/StatusLine.h"

#include <QColor>
#include <QSize>

// The picture commands of the card and export windows, as tables of one
// type built by one builder.
namespace Commands {

// One command: its control name, caption (empty for an arrow), symbol,
// colour (Theme::Colour), hint and handler.
template <class Window>
struct Command {
    const char *name;
    const char *caption;
    const char *symbol;
    QRgb colour;
    const char *hint;
    void (Window::*handler)();
};

// How a table's commands look: a captioned command is a column picture of
// one fixed size; one without a caption an arrow (or a small square) of
// another.
struct Shape {
    QSize captioned;
    QSize plain;
    PictureButton::Style plainStyle = PictureButton::Style::Arrow;
};

// The picture of one command, shaped as its table says. A click, Space or
// Enter on it, or its key (CommandKeys) runs the handler (through the slot
// guard); the mouse over it, or the focus on it, shows the hint with the key
// on the window's hint line.
template <class Window>
PictureButton *build(Window *window, StatusLine *hints, const Command<Window> &command, const Shape &shape)
{
    const bool plain = command.caption[0] == '\0';
    auto *button = new PictureButton(QLatin1String(command.name), QString::fromUtf8(command.caption),
                                     QString::fromUtf8(command.symbol), QColor(command.colour),
                                     plain ? shape.plainStyle : PictureButton::Style::Column);
    button->setFixedSize(plain ? shape.plain : shape.captioned);
    SlotGuard::connect(button, &PictureButton::clicked, window, command.handler);
    hints->addHint(button, CommandKeys::hintWithKey(QString::fromUtf8(command.hint), button->objectName()));
    CommandKeys::bind(window, button);
    return button;
}

} // namespace Commands
