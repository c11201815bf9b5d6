#pragma once

#include "app/Maker.h"

#include <QWidget>

class PictureButton;
class QLabel;
class StatusLine;

// The main menu: the hub between the three work areas.
class TfrmAvvio : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAvvio(QWidget *parent = nullptr);

    // The three work windows the pictures open. The menu hides behind the
    // one it opens and shows again whenever one of them closes: the one
    // place that brings it back.
    void setWorkWindows(QWidget *customers, QWidget *takings, QWidget *summary);

    // The maker's web site, also linked from the splash window.
    static inline const QString &WebSite = Maker::WebSite;

    // The day's automatic copy of the archives, run once the password is
    // right; a copy that cannot be made is told in one warning.
    void dailyBackup();

    // The hint line at the foot of the menu.
    QLabel *panInfo = nullptr;

signals:
    // Archives were put back from a copy: what any window shows of them is
    // out of date.
    void archivesRestored();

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
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Hides the menu behind a work window.
    void openWorkWindow(QWidget *window);
    bool isWorkWindow(const QObject *object) const;
    QWidget *workArea(const QString &name, const QString &caption, const QString &note,
                      const QString &symbol, const QColor &colour, void (TfrmAvvio::*handler)());

    StatusLine *m_statusLine = nullptr;
    QWidget *m_customers = nullptr;
    QWidget *m_takings = nullptr;
    QWidget *m_summary = nullptr;
};
