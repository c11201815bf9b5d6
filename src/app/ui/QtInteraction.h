/*
 * Declares a concrete Interaction that overrides its message and question boxes, file and folder
 * choosers, URL opening, modal showing, printer choice and print preview. Code written against the
 * Interaction interface reaches these through virtual calls. The preview hands the printer to a
 * caller-supplied paint function.
 */
#pragma once

#include "app/ui/Interaction.h"

// The production Interaction: real Qt dialogs and the desktop shell.
class QtInteraction : public Interaction {
public:
    Answer message(QWidget *parent, Kind kind, const QString &text) override;
    Answer question(QWidget *parent, const QString &text) override;
    QString openFileName(QWidget *parent, const QString &title, const QString &folder,
                         const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &title, const QString &proposed,
                         const QString &filter) override;
    QString chooseFolder(QWidget *parent, const QString &title, const QString &folder) override;
    void openUrl(const QString &url) override;
    int showModal(QDialog *dialog) override;
    bool choosePrinter(QWidget *parent, QPrinter *printer) override;
    void preview(QWidget *parent, QPrinter *printer,
                 const std::function<void(QPrinter *)> &paint) override;
};
