/*
 * Shows the folder kept for a stored customer card, explains where it lives, and opens it. The
 * opener writes the card's position into the hidden lblMemory before showing the dialog. "Apri
 * cartella" turns that position into a path with folderFor, creates the folder when it is missing,
 * opens it through TMisc::Open and closes with accept. "Chiudi" closes with reject. folderPicture
 * draws the dialog's image.
 */
#include "customers/ui/Cartella.h"

#include "app/Formats.h"
#include "app/ui/OpenURL.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"
#include "app/ui/FixedWindow.h"
#include "app/ui/SlotGuard.h"
#include "app/ui/Theme.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// A drawn folder for the window's picture.
QPixmap folderPicture()
{
    // The canvas starts transparent so that only the drawn folder shows.
    QPixmap picture(96, 80);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(Theme::Colour::FolderEdge), 2));
    p.setBrush(QColor(Theme::Colour::FolderBack));
    // The back panel: a top tab from x 4 to 34 at y 14 that slopes down to y 22, then the full
    // back down to y 74.
    QPainterPath back;
    back.moveTo(4, 14);
    back.lineTo(34, 14);
    back.lineTo(42, 22);
    back.lineTo(90, 22);
    back.lineTo(90, 74);
    back.lineTo(4, 74);
    back.closeSubpath();
    p.drawPath(back);
    // The front is drawn after the back, in its own colour, so it covers the lower part of the
    // back and leaves the tab and the top edge showing.
    p.setBrush(QColor(Theme::Colour::FolderFront));
    p.drawRoundedRect(QRectF(4, 32, 86, 42), 4, 4);
    return picture;
}

} // namespace

TfrmCartella::TfrmCartella(QWidget *parent)
    : QDialog(parent)
{
    Formats::apply();
    setObjectName(QStringLiteral("frmCartella"));
    setWindowTitle(QStringLiteral(" Gestione cartella abbinata alla scheda corrente"));
    FixedWindow::setUp(this, FixedWindow::Centre::OnScreen);

    auto *folder = new QLabel;
    folder->setObjectName(QStringLiteral("imgCartella"));
    folder->setPixmap(folderPicture());
    auto *title = new QLabel(QStringLiteral("Cartella abbinata alla scheda"));
    title->setObjectName(QStringLiteral("imgTitolo"));

    auto *first = new QLabel(QStringLiteral(
        "Alla scheda corrente \u00E8 abbinata una cartella nella quale \u00E8 possibile conservare "
        "qualsiasi file riguardante il cliente. Per aprirla fare clic sul pulsante sottostante."));
    first->setObjectName(QStringLiteral("imgIstruzioni1"));
    auto *second = new QLabel(QStringLiteral(
        "La cartella si trova nella cartella di installazione del programma: copiando l'intera "
        "cartella di installazione su un disco esterno o su una chiavetta USB si esegue la copia "
        "di sicurezza del programma con tutti i suoi dati."));
    second->setObjectName(QStringLiteral("imgIstruzioni2"));
    // At a fixed width of 420 the notes wrap to several lines instead of widening the dialog.
    for (QLabel *note : {first, second}) {
        note->setProperty("note", true);
        note->setWordWrap(true);
        note->setFixedWidth(420);
    }

    btnChiudi = new QPushButton(QStringLiteral("Chiudi"));
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    SlotGuard::connect(btnChiudi, &QPushButton::clicked, this, &TfrmCartella::btnChiudiClick);
    btnApriCartella = new QPushButton(QStringLiteral("Apri cartella"));
    btnApriCartella->setObjectName(QStringLiteral("btnApriCartella"));
    SlotGuard::connect(btnApriCartella, &QPushButton::clicked, this, &TfrmCartella::btnApriCartellaClick);
    // With autoDefault off, pressing Enter in the dialog does not press whichever button has the
    // focus.
    for (QPushButton *button : {btnChiudi, btnApriCartella})
        button->setAutoDefault(false);

    // Never shown. It carries the card's position from the opener to btnApriCartellaClick.
    lblMemory = new QLabel(this);
    lblMemory->setObjectName(QStringLiteral("lblMemory"));
    lblMemory->hide();

    auto *texts = new QVBoxLayout;
    texts->setSpacing(10);
    texts->addWidget(title);
    texts->addWidget(first);
    texts->addWidget(second);
    auto *top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(folder, 0, Qt::AlignTop);
    top->addLayout(texts);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnApriCartella);
    buttons->addWidget(btnChiudi);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(18, 16, 18, 14);
    outer->setSpacing(14);
    outer->addLayout(top);
    outer->addLayout(buttons);
    // The dialog takes the size of its layout and cannot be resized.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // The focus starts on Chiudi, and Tab moves from it to Apri cartella.
    setTabOrder(btnChiudi, btnApriCartella);
    btnChiudi->setFocus();
    Theme::apply(this, Theme::Look::Folder);
}

QString TfrmCartella::folderFor(const QString &position)
{
    // The position is trimmed before it is used. For example, " 12 " gives the folder "Cliente_12"
    // in the program folder, with the platform's separators.
    return QDir::toNativeSeparators(
        ProgramFolder::filePath(QStringLiteral("Cliente_") + Text::trimmed(position)));
}

void TfrmCartella::btnApriCartellaClick()
{
    const QString folder = folderFor(lblMemory->text());
    // mkpath also succeeds when the folder already exists. isDir then confirms that a directory
    // really is at that path.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        throw std::runtime_error(
            QStringLiteral("Impossibile creare la cartella \"%1\".").arg(folder).toStdString());
    TMisc::Open(QLatin1Char('"') + folder + QLatin1Char('"'));
    // The dialog closes only after the folder was created and handed to TMisc::Open.
    accept();
}

void TfrmCartella::btnChiudiClick()
{
    reject();
}
