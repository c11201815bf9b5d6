#pragma once

#include <QWidget>

class PictureButton;
class QLabel;
class StatusLine;

// The main menu: the hub between the three work areas.
class TfrmAvvio : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAvvio(QWidget *parent = nullptr);

    // The maker's web site, also linked from the splash window.
    static const QString WebSite;

    // The day's automatic copy of the archives, run once the password is
    // right; a copy that cannot be made is told in one warning.
    void dailyBackup();

    // The hint line at the foot of the menu.
    QLabel *panInfo = nullptr;

public slots:
    void imgClientiClick();
    void imgRegistroClick();
    void imgRiepilogoClick();
    void imgGuidaClick();
    void imgInfoClick();
    void imgCopyrightClick();
    void imgSitoClick();
    void imgEsciClick();
    void imgBackupClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Hides the menu behind a work window.
    void openWorkWindow(QWidget *window);
    QWidget *workArea(const QString &name, const QString &caption, const QString &note,
                      const QString &symbol, const QColor &colour, void (TfrmAvvio::*handler)());

    StatusLine *m_statusLine = nullptr;
};
