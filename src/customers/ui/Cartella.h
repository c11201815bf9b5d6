#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// Opens the folder of a stored customer card, "Cliente_" + its position in
// the program folder, creating it on first use.
class TfrmCartella : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCartella(QWidget *parent = nullptr);

    // Full path of the folder of the card at position.
    static QString folderFor(const QString &position);

    QLabel *lblMemory = nullptr;
    QPushButton *btnChiudi = nullptr;
    QPushButton *btnApriCartella = nullptr;

public slots:
    // A folder that cannot be created throws std::runtime_error with the
    // reason, for the application's handling of unexpected errors.
    void btnApriCartellaClick();
    void btnChiudiClick();
};
