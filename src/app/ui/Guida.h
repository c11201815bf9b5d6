#pragma once

#include "app/HelpTopics.h"

#include <QDialog>

class LinkLabel;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The help window: a topic title, its text and a link to the user guide.
// Every help command creates a fresh one through showHelp.
class TfrmGuida : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGuida(QWidget *parent = nullptr);

    // The title and the text exactly as the help command builds them
    // (paragraphs joined by "\r\n\r\n").
    void setTopic(const QString &title, const QString &text);
    QString helpText() const { return m_text; }

    // The command handed to the desktop shell for the user guide.
    static QString guideCommand();

    QLabel *lblTitolo = nullptr;
    QPlainTextEdit *txtGuida = nullptr;
    LinkLabel *imgPDF = nullptr;
    LinkLabel *lnkWeb = nullptr;
    QPushButton *btnChiudi = nullptr;

public slots:
    void btnChiudiClick();
    void lnkWebClick();
    void lnkWebMouseDown();
    void lnkWebMouseUp();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_text;
};

// The help procedure of every window: a fresh help window owned by the
// caller, shown modally with the topic's title and text, gone when closed.
void showHelp(QWidget *owner, HelpTopic topic);
