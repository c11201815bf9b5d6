#pragma once

#include <QDialog>

class PictureButton;
class QLabel;
class QListWidget;
class QPushButton;
class StatusLine;

// The hourglass over the program while a copy is written or read back.
class BackupWaitCursor {
public:
    BackupWaitCursor();
    ~BackupWaitCursor();
    BackupWaitCursor(const BackupWaitCursor &) = delete;
    BackupWaitCursor &operator=(const BackupWaitCursor &) = delete;
};

// Completes or undoes a restore that was cut short (see
// Backups::finishInterruptedRestore) and tells the user what it did; the
// start-up calls it before anything reads the archives.
void finishInterruptedRestore(QWidget *parent);

// The copies of safety window, opened from the main menu: the copies in the
// folder "Backup", newest first, and the commands that make one now,
// restore one, or write one to another disk. The work is done by Backups.
class TfrmBackup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBackup(QWidget *parent = nullptr);

    QLabel *lblIntestazione = nullptr;
    QListWidget *lstCopie = nullptr;
    QLabel *lblLegenda = nullptr;
    QPushButton *btnCrea = nullptr;
    QPushButton *btnRipristina = nullptr;
    QPushButton *btnCopiaSu = nullptr;
    QPushButton *btnChiudi = nullptr;
    PictureButton *imgGuida = nullptr;
    QLabel *panInfo = nullptr;

    // The copy of the selected line; empty when none is selected.
    QString selectedCopy() const;

signals:
    // The archives were replaced by a copy: what the card windows show no
    // longer comes from them.
    void archivesRestored();

public slots:
    void btnCreaClick();
    void btnRipristinaClick();
    void btnCopiaSuClick();
    void btnChiudiClick();
    void imgGuidaClick();
    // Reads the copies again; the line of `select` (else the newest) is
    // selected.
    void fillList(const QString &select = QString());

protected:
    void showEvent(QShowEvent *event) override;

private:
    void selectionChanged();

    StatusLine *m_statusLine = nullptr;
};
