/*
 * Shows the program's messages, file choice, printer choice and print preview with Qt's standard
 * dialogs. Each one runs modally, so every function returns only after the user closes its window.
 * message maps each kind to a title, an icon and a set of buttons, then maps the clicked button
 * back to an Interaction answer.
 */
#include "app/QtInteraction.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QUrl>

Interaction::Answer QtInteraction::message(QWidget *parent, Kind kind, const QString &text)
{
    QMessageBox box(parent);
    box.setText(text);
    // Plain text keeps markup-like characters in the message from being read as rich text.
    box.setTextFormat(Qt::PlainText);
    switch (kind) {
    case Kind::Plain:
        box.setWindowTitle(QStringLiteral("Quorvia 3.0"));
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Kind::Warning:
        box.setWindowTitle(QStringLiteral("Avviso"));
        box.setIcon(QMessageBox::Warning);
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
    // Only the buttons present in the chosen set are relabelled.
    if (auto *b = box.button(QMessageBox::Cancel))
        b->setText(QStringLiteral("Annulla"));
    if (auto *b = box.button(QMessageBox::Yes))
        b->setText(QStringLiteral("S\u00EC"));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    // Ok and every other result map to Ok.
    default:
        return Answer::Ok;
    }
}

QString QtInteraction::openFileName(QWidget *parent, const QString &title, const QString &folder)
{
    return QFileDialog::getOpenFileName(parent, title, folder);
}

void QtInteraction::openUrl(const QString &url)
{
    QDesktopServices::openUrl(QUrl(url));
}

int QtInteraction::showModal(QDialog *dialog)
{
    return dialog->exec();
}

bool QtInteraction::choosePrinter(QWidget *parent, QPrinter *printer)
{
    QPrintDialog dialog(printer, parent);
    dialog.setWindowTitle(QStringLiteral("Stampa"));
    // Only an accepted dialog counts as a chosen printer; closing it returns false.
    return dialog.exec() == QDialog::Accepted;
}

void QtInteraction::preview(QWidget *parent, QPrinter *printer,
                            const std::function<void(QPrinter *)> &paint)
{
    QPrintPreviewDialog dialog(printer, parent);
    dialog.setWindowTitle(QStringLiteral("Anteprima di stampa"));
    // The reference capture of paint is used only while exec below runs within this call.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter *target) { paint(target); });
    // When the preview widget is found, the preview opens at zoom factor 1.0; otherwise its
    // default zoom stays.
    if (auto *view = dialog.findChild<QPrintPreviewWidget *>()) {
        view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view->setZoomFactor(1.0);
    }
    dialog.exec();
}
