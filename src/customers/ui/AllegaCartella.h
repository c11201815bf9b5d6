#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class PictureButton;

// Up to three files attached to a customer or register card. The opener
// fills lblMemory and the six fields; "Applica e chiudi" writes the fields
// back into the card window that lblMemory names.
class TfrmAllegaCartella : public QDialog {
    Q_OBJECT
public:
    static constexpr int Slots = 3;

    explicit TfrmAllegaCartella(QWidget *parent = nullptr);

    // Full path of the folder that holds every attached file.
    static QString attachmentFolder();

    QLabel *lblMemory = nullptr;
    std::array<QLineEdit *, Slots> txtFile{};
    std::array<QLineEdit *, Slots> txtDesc{};
    std::array<QPushButton *, Slots> btnSfoglia{};
    std::array<QPushButton *, Slots> btnApri{};
    std::array<PictureButton *, Slots> imgCancella{};
    QPushButton *btnApplica = nullptr;
    QPushButton *btnAnnulla = nullptr;

    // Fills the window from a card's six attachment texts, in record order
    // (three names, then three descriptions), and names the caller.
    void fill(const QString &callerMarker, const QStringList &attachments);

public slots:
    void txtFile01Change() { txtFileChange(0); }
    void txtFile02Change() { txtFileChange(1); }
    void txtFile03Change() { txtFileChange(2); }
    void btnSfoglia01Click() { browse(0); }
    void btnSfoglia02Click() { browse(1); }
    void btnSfoglia03Click() { browse(2); }
    void btnApri01Click() { open(0); }
    void btnApri02Click() { open(1); }
    void btnApri03Click() { open(2); }
    void imgCancella01Click() { clearName(0); }
    void imgCancella02Click() { clearName(1); }
    void imgCancella03Click() { clearName(2); }
    void btnApplicaClick();
    void btnAnnullaClick();

private:
    void txtFileChange(int slot);
    void browse(int slot);
    void open(int slot);
    void clearName(int slot);
    // The question about a file of the same name already in the folder;
    // returns the index of the answer (replace, use it, keep both).
    int askAboutExisting(int slot, const QString &name, const QString &secondName);
};
