#pragma once

#include <QAbstractButton>
#include <QColor>

// A picture command: a drawn symbol with its caption. A click leaves the
// keyboard focus where it was (in the field being typed in); Tab reaches the
// picture, which then shows a focus frame and acts on Space or Enter.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Style { Column, Small, Arrow, Tile, Strip, Note };

    PictureButton(const QString &objectName, const QString &caption, const QString &symbol,
                  const QColor &colour, Style style = Style::Column, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    // Moves over a command stay with it, so the background never clears its hint.
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QString m_symbol;
    QColor m_colour;
    Style m_style;
    bool m_hovered = false;
};
