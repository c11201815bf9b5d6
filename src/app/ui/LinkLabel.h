#pragma once

#include <QColor>
#include <QLabel>

// A text link or its picture in the help, information and splash windows:
// reports the mouse button going down and up and a click, and never takes
// the keyboard focus.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    enum class Picture { Pdf, Envelope, Globe };

    static const QColor DarkBlue;
    static const QColor Orange;

    // A text link, dark blue and underlined.
    LinkLabel(const QString &objectName, const QString &text, QWidget *parent = nullptr);
    // A picture beside a link.
    LinkLabel(const QString &objectName, Picture picture, QWidget *parent = nullptr);

    void setColour(const QColor &colour);
    QColor colour() const { return m_colour; }

signals:
    void pressed();
    void released();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_colour;
};
