#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// The change-password window, reached from the login window, which it
// replaces while open and always gives back when it closes.
class TfrmCambiaPassword : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCambiaPassword(QWidget *parent = nullptr);

    QLineEdit *txtPasswordOld = nullptr;
    QLineEdit *txtPasswordNew = nullptr;
    QLineEdit *txtConferma = nullptr;
    QWidget *effPasswordOld = nullptr;
    QWidget *effPasswordNew = nullptr;
    QWidget *effConferma = nullptr;
    QPushButton *cmdEsci = nullptr;
    QPushButton *cmdOK = nullptr;

signals:
    // The window closed, whatever the way: the login window comes back.
    void closed();

public slots:
    void txtPasswordChange();
    void cmdOKClick();
    void cmdEsciClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
