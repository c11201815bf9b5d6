#pragma once

#include <QColor>
#include <QDialog>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The shape the four identifier checks share: an instruction line, one
// field, "Controlla" and "Chiudi"; fixed size, centred on the screen, no
// title-bar buttons. Enter in the field moves to "Controlla".
class CheckDialog : public QDialog {
    Q_OBJECT
public:
    QLabel *lblTitolo = nullptr;
    QPushButton *btnControlla = nullptr;
    QPushButton *btnChiudi = nullptr;

    // The longest text the user can type; a longer one placed by the opener
    // stays whole so that the check sees what the card holds.
    int typedLimit() const { return m_typedLimit; }

public slots:
    virtual void btnControllaClick() = 0;
    void btnChiudiClick();
    void FormShow();

protected:
    struct Look {
        const char *objectName;
        const char *caption;
        const char *instruction;
        const char *fieldName;
        int typedLimit;
        const char *symbol;
        QRgb colour;
    };

    CheckDialog(const Look &look, QWidget *parent);

    QLineEdit *field() const { return m_field; }
    // Typing rule of the free-text fields: trimmed and upper-cased (ASCII);
    // the text placed by the opener is left as it is until the user types.
    void trimUpperField();
    // Key rule of the number fields: digits, Enter, Backspace, Delete, Left
    // and Right only.
    void digitKeysOnly();
    // A panel between the field and the buttons, and a button before
    // "Controlla" (last in the tab order), for a check that shows more.
    void addPanel(QWidget *panel);
    void addButton(QPushButton *button);

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_field = nullptr;
    QGridLayout *m_grid = nullptr;
    QHBoxLayout *m_buttons = nullptr;
    int m_typedLimit = 0;
};
