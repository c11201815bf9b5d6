#pragma once

#include <QWidget>

class PictureButton;

// The main menu: the hub between the three work areas.
class TfrmAvvio : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAvvio(QWidget *parent = nullptr);

    // The maker's web site, also linked from the splash window.
    static const QString WebSite;

public slots:
    void imgClientiClick();
    void imgRegistroClick();
    void imgRiepilogoClick();
    void imgGuidaClick();
    void imgInfoClick();
    void imgCopyrightClick();
    void imgSitoClick();
    void imgEsciClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Hides the menu behind a work window.
    void openWorkWindow(QWidget *window);
    QWidget *workArea(const QString &name, const QString &caption, const QString &note,
                      const QString &symbol, const QColor &colour, void (TfrmAvvio::*handler)());
};
