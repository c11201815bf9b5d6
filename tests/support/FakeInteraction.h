#pragma once

#include "app/ui/Interaction.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;

// Records every call that would wait on a person and answers from a script.
// Installed for its lifetime; the production instance comes back after.
class FakeInteraction : public Interaction {
public:
    struct Message {
        Kind kind;
        QString text;
    };

    FakeInteraction();
    ~FakeInteraction() override;

    Answer message(QWidget *parent, Kind kind, const QString &text) override;
    // Recorded among the messages as a confirmation; the answers offered go
    // to offeredAnswers.
    int choose(QWidget *parent, const QString &text, const QStringList &answers, int defaultAnswer,
               int escapeAnswer) override;
    // Recorded in questions, apart from the messages.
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

    // Answers for the next confirmations, in order; Yes once they run out.
    QList<Answer> answers;
    // The indexes chosen for the next questions with answers of their own,
    // in order; the escape answer once they run out.
    QList<int> choices;
    // Each such question's answers, its default and its escape answer.
    QList<QStringList> offeredAnswers;
    QList<int> defaultAnswers;
    QList<int> escapeAnswers;
    // Answers for the next three-answer questions, in order; No once they
    // run out.
    QList<Answer> questionAnswers;
    QStringList questions;
    // Paths for the next file-open dialogs, in order; "" (cancel) after.
    QStringList fileNames;
    // Paths for the next file-save dialogs, in order; "" (cancel) after.
    QStringList saveFileNames;
    // Paths for the next folder choosers, in order; "" (cancel) after.
    QStringList folderNames;
    // Runs while a modal window is "shown"; it may drive the window and
    // must close it if it wants a result. Called for each showModal.
    std::function<int(QDialog *)> onModal;
    // Runs while a message is "shown", after it is recorded (a test may put
    // a real window in front, as a message box does).
    std::function<void(const Message &)> onMessage;
    // The print dialog: false cancels. When a PDF path is set, printing goes
    // to that file so a test can read the page back. When a printer name is
    // set instead, the dialog answers with that printer, as a person picking
    // it from the list: the job goes to the print server in the printer's
    // own format.
    bool acceptPrintDialog = true;
    QString printToPdf;
    QString printToQueue;
    QString previewToPdf;

    QList<Message> messages;
    QStringList openedUrls;
    QStringList modalWindows;      // objectName or class name of each window
    QStringList fileDialogTitles;
    QStringList fileDialogFilters;
    // Each file-save dialog: its title, the proposed path and the filter.
    QStringList saveDialogTitles;
    QStringList saveDialogProposals;
    QStringList saveDialogFilters;
    QStringList folderDialogTitles;
    int printDialogs = 0;
    int previews = 0;

    // The texts of the messages shown so far, and clears the record.
    QStringList takeTexts();
    QString lastText() const;
    Kind lastKind() const;

private:
    Interaction *m_previous = nullptr;
};
