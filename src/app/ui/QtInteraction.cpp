/*
 * The Qt implementation of Interaction. production() makes a single QtInteraction on first use.
 * Each method builds a modal Qt dialog, runs exec() and maps the result to an Answer, a path or a
 * flag. Message boxes show plain text with Italian titles and captions. The Qt file-open dialog
 * and the print preview are sized to the screen through fitToScreen, which uses ScreenFit. The
 * preview wraps QPrintPreviewWidget in its own window and toolbar, and every callback there runs
 * through SlotGuard::run.
 */
#include "app/ui/QtInteraction.h"

#include "app/ui/SlotGuard.h"

#include "app/ui/ScreenFit.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

Interaction &Interaction::production()
{
    // A function-local static, built on the first call and kept until the program exits.
    static QtInteraction instance;
    return instance;
}

Interaction::Answer QtInteraction::message(QWidget *parent, Kind kind, const QString &text)
{
    QMessageBox box(parent);
    box.setText(text);
    // Plain text, so the message shows exactly as given and is never read as markup.
    box.setTextFormat(Qt::PlainText);
    switch (kind) {
    case Kind::Plain:
        box.setWindowTitle(QStringLiteral("Quorvia 3.0"));
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Kind::Warning:
        box.setWindowTitle(QStringLiteral("Avviso"));
        box.setIcon(QMessageBox::Warning);
        // Warning, error and information boxes offer OK and Cancel, so a caller can tell from the
        // result which one was pressed.
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Kind::Error:
        box.setWindowTitle(QStringLiteral("Errore"));
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Kind::Information:
        box.setWindowTitle(QStringLiteral("Informazioni"));
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Kind::Confirmation:
        box.setWindowTitle(QStringLiteral("Conferma"));
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    }
    // Only some kinds have a Cancel or Yes button, and button() gives null for an absent one,
    // hence the checks.
    if (auto *b = box.button(QMessageBox::Cancel))
        b->setText(QStringLiteral("Annulla"));
    if (auto *b = box.button(QMessageBox::Yes))
        b->setText(QStringLiteral("S\u00EC"));
    // exec() returns the standard button pressed; Ok, or any code not listed, gives Answer::Ok.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return Answer::Ok;
    }
}

// Overrides the choose()-based question with a QMessageBox whose Yes, No and Cancel buttons always
// exist, so button() cannot give null here.
Interaction::Answer QtInteraction::question(QWidget *parent, const QString &text)
{
    QMessageBox box(parent);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(QStringLiteral("Conferma"));
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Yes as default and Cancel as Escape, the same as indices 0 and 2 in the base question().
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("S\u00EC"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Annulla"));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

namespace {

// The area of the screen a window opened over parent may use.
QRect availableArea(QWidget *parent)
{
    // Uses the parent's screen, then the primary screen, and a fixed 1024×768 area only when Qt
    // reports no screen.
    QScreen *screen = parent ? parent->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Sizes a window as it would like on a large screen, and to the whole
// available area (maximised) where that does not fit. Room is kept for the
// window's frame and title bar, which the geometry does not include.
void fitToScreen(QWidget *window, QWidget *parent, const QSize &wanted)
{
    // Keeps 8 pixels on the left, right and bottom and 32 at the top: an available area of
    // 1920×1040 leaves a room of 1904×1000 at (8,32).
    const QRect room = availableArea(parent).adjusted(8, 32, -8, -8);
    const ScreenFit::Placement placement = ScreenFit::place(wanted, room);
    window->setGeometry(placement.geometry);
    // The geometry is set first and maximising is added on top of the window's current state
    // flags.
    if (placement.maximised)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

} // namespace

QString QtInteraction::openFileName(QWidget *parent, const QString &title, const QString &folder,
                                   const QString &filter)
{
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setObjectName(QStringLiteral("dlgFile"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile: the dialog accepts only a file that already exists.
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Qt's own dialog (where the desktop offers none): the size, type and
    // date columns as wide as what they show, the name taking the rest.
    if (auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        // After every column is sized to its contents, column 0 (the name) alone stretches; with
        // the last-section stretch off, the date column does not grow as well.
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        // Sized only when Qt's own widget dialog is in use, the only case in which its tree view
        // can be found.
        fitToScreen(&dialog, parent, QSize(860, 540));
    }
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty text if nothing was selected.
    return dialog.selectedFiles().value(0);
}

QString QtInteraction::saveFileName(QWidget *parent, const QString &title, const QString &proposed,
                                   const QString &filter)
{
    // Splits the proposal, so "docs/elenco.pdf" gives the folder "docs", the name "elenco.pdf" and
    // the default suffix "pdf".
    const QFileInfo proposal(proposed);
    QFileDialog dialog(parent, title, proposal.path(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without extension takes the proposed one before the
    // dialog asks whether to replace an existing file.
    dialog.setDefaultSuffix(proposal.suffix());
    dialog.selectFile(proposal.fileName());
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QString QtInteraction::chooseFolder(QWidget *parent, const QString &title, const QString &folder)
{
    // Qt's static chooser, which returns an empty text when cancelled.
    return QFileDialog::getExistingDirectory(parent, title, folder);
}

void QtInteraction::openUrl(const QString &url)
{
    QDesktopServices::openUrl(QUrl(url));
}

int QtInteraction::showModal(QDialog *dialog)
{
    // Blocks until the window closes and returns the code it was closed with.
    return dialog->exec();
}

bool QtInteraction::choosePrinter(QWidget *parent, QPrinter *printer)
{
    QPrintDialog dialog(printer, parent);
    dialog.setWindowTitle(QStringLiteral("Stampa"));
    return dialog.exec() == QDialog::Accepted;
}

void QtInteraction::preview(QWidget *parent, QPrinter *printer,
                            const std::function<void(QPrinter *)> &paint)
{
    // Our own frame around Qt's preview: print, zoom, full screen and close,
    // and nothing that would change the page.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmAnteprima"));
    dialog.setWindowTitle(QStringLiteral("Anteprima di stampa"));
    // Owned by the dialog, so it is destroyed with it when preview() returns.
    auto *view = new QPrintPreviewWidget(printer, &dialog);
    QObject::connect(view, &QPrintPreviewWidget::paintRequested, &dialog,
                     [&paint](QPrinter *target) { SlotGuard::run([&] { paint(target); }); });
    // Opens at actual size, a factor of 1.0.
    view->setZoomMode(QPrintPreviewWidget::CustomZoom);
    view->setZoomFactor(1.0);

    auto *bar = new QToolBar(&dialog);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Adds a text-only action with its shortcut, runs its slot through SlotGuard::run, and returns
    // the action so a caller can change it further.
    auto add = [bar](const QString &text, const QKeySequence &shortcut, auto slot) {
        QAction *action = bar->addAction(text);
        action->setShortcut(shortcut);
        QObject::connect(action, &QAction::triggered, bar, [slot] { SlotGuard::run(slot); });
        return action;
    };
    // Asks for the printer on the same QPrinter the preview uses, and prints only when the dialog
    // is accepted; print() paints through paintRequested again.
    add(QStringLiteral("Stampa"), QKeySequence::Print, [this, &dialog, view, printer] {
        if (choosePrinter(&dialog, printer))
            view->print();
    });
    bar->addSeparator();
    add(QStringLiteral("Zoom +"), QKeySequence::ZoomIn, [view] { view->zoomIn(); });
    add(QStringLiteral("Zoom \u2212"), QKeySequence::ZoomOut, [view] { view->zoomOut(); });
    add(QStringLiteral("100 %"), QKeySequence(), [view] {
        // Sets the mode back to custom first, because "Pagina intera" switches it to fit-in-view.
        view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view->setZoomFactor(1.0);
    });
    add(QStringLiteral("Pagina intera"), QKeySequence(), [view] { view->fitInView(); });
    bar->addSeparator();
    add(QStringLiteral("Pagina precedente"), QKeySequence(Qt::Key_PageUp),
        [view] { view->setCurrentPage(view->currentPage() - 1); });
    add(QStringLiteral("Pagina successiva"), QKeySequence(Qt::Key_PageDown),
        [view] { view->setCurrentPage(view->currentPage() + 1); });
    bar->addSeparator();
    QAction *fullScreen = add(QStringLiteral("Schermo intero"), QKeySequence(Qt::Key_F11), [&dialog] {
        if (dialog.isFullScreen())
            dialog.showNormal();
        else
            dialog.showFullScreen();
    });
    // Checkable, so the button shows as pressed after each toggle.
    fullScreen->setCheckable(true);
    // reject() ends exec(), and with it preview().
    add(QStringLiteral("Chiudi"), QKeySequence(), [&dialog] { dialog.reject(); });

    auto *layout = new QVBoxLayout(&dialog);
    // No margins or spacing: the toolbar sits on top and the view, with stretch factor 1, takes
    // all the remaining height.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(view, 1);
    // Never larger than the screen: maximised where it would not fit.
    fitToScreen(&dialog, parent, QSize(1000, 800));
    // The dialog's result is not used; preview() reports nothing.
    dialog.exec();
}
