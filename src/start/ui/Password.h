#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The login window: the first window of the program and its main window.
// A right password shows the main menu and hides this window for good.
class TfrmPassword : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPassword(QWidget *parent = nullptr);

    QLabel *lblRigo05 = nullptr;
    QLineEdit *txtPassword = nullptr;
    QWidget *effPassword = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdEsci = nullptr;
    QPushButton *btnCambiaPassword = nullptr;

    // Back from the change-password window: an empty field with the focus.
    void showAgain();

signals:
    // A right password: the main menu takes over.
    void accessGranted();
    // "Cambia password": the change-password window takes over.
    void changeAsked();

public slots:
    void txtPasswordChange();
    void cmdOKClick();
    void cmdEsciClick();
    void btnCambiaPasswordClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
