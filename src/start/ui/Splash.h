/*
 * Declares the splash dialog, with two link labels, a close button, slots for clicking, pressing
 * and releasing the web link, and its own handling of show events.
 */
#pragma once

#include <QDialog>

class LinkLabel;
class QPushButton;

// The splash window: the maker's banner and web address.
class TfrmSplash : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget *parent = nullptr);

    LinkLabel *imgWeb = nullptr;
    LinkLabel *lnkWeb = nullptr;
    QPushButton *btnChiudi = nullptr;

public slots:
    void btnChiudiClick();
    void lnkWebClick();
    void lnkWebMouseDown();
    void lnkWebMouseUp();

protected:
    void showEvent(QShowEvent *event) override;
};
