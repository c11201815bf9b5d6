#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QLabel;
class QWidget;

// The hint line at the foot of a window: the mouse over a command, or the
// keyboard focus coming to it, shows the command's hint; the mouse over the
// window's background empties the line; edit fields and labels change
// nothing.
class StatusLine : public QObject {
    Q_OBJECT
public:
    explicit StatusLine(QLabel *line, QObject *parent = nullptr);

    void addHint(QWidget *control, const QString &hint);
    void addBackground(QWidget *background);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QLabel> m_line;
    QHash<QObject *, QString> m_hints;
};
