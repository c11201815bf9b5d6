#pragma once

#include <QColor>
#include <QFrame>
#include <QWidget>

// Holds one edit field with its highlight frame (named "eff" + the field's
// name without "txt"), shown while the field has the focus.
class FieldFrame : public QWidget {
    Q_OBJECT
public:
    FieldFrame(QWidget *editor, const QString &frameName, const QColor &colour,
               QWidget *parent = nullptr);

    QFrame *frame() const { return m_frame; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_editor;
    QFrame *m_frame;
};
