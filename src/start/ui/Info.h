#pragma once

#include <QDialog>

class LinkLabel;
class QPushButton;

// The information window: the product and the maker's contact address,
// whose link starts a new mail message.
class TfrmInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget *parent = nullptr);

    static const QString MailAddress;
    // The command handed to the desktop shell for a new message to the maker.
    static QString mailCommand();

    LinkLabel *imgEmail = nullptr;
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
