/*
 * Stands in for every call that would wait on a person: each override records what was asked in
 * the public lists, then answers from the queue a test filled, falling back to a cancel-like
 * default once that queue is empty. The constructor installs this object and keeps what `install`
 * handed back; the destructor reinstalls that, so fakes created inside one another must be
 * destroyed in the reverse order.
 */
#include "FakeInteraction.h"

#include <QDialog>
#include <QPrinter>

FakeInteraction::FakeInteraction()
    : m_previous(Interaction::install(this))
{
}

FakeInteraction::~FakeInteraction()
{
    Interaction::install(m_previous);
}

// Only confirmations take an answer from the queue. Every other kind is recorded and answered Ok,
// so plain messages and warnings between two confirmations do not use up a scripted answer.
Interaction::Answer FakeInteraction::message(QWidget *, Kind kind, const QString &text)
{
    messages.append({kind, text});
    if (onMessage)
        onMessage(messages.last());
    if (kind != Kind::Confirmation)
        return Answer::Ok;
    return answers.isEmpty() ? Answer::Yes : answers.takeFirst();
}

int FakeInteraction::choose(QWidget *, const QString &text, const QStringList &answers,
                            int defaultAnswer, int escapeAnswer)
{
    // Logged among the messages as a Confirmation, so `takeTexts` and `lastText` see it. The four
    // lists grow together, one entry per call, so index i of each describes the i-th such
    // question.
    messages.append({Kind::Confirmation, text});
    offeredAnswers.append(answers);
    defaultAnswers.append(defaultAnswer);
    escapeAnswers.append(escapeAnswer);
    if (onMessage)
        onMessage(messages.last());
    // With no scripted choice left, the escape index comes back, as if the person pressed Escape.
    return choices.isEmpty() ? escapeAnswer : choices.takeFirst();
}

Interaction::Answer FakeInteraction::question(QWidget *, const QString &text)
{
    // Kept out of `messages`, so `takeTexts` and `lastKind` never see these questions.
    questions.append(text);
    return questionAnswers.isEmpty() ? Answer::No : questionAnswers.takeFirst();
}

QString FakeInteraction::openFileName(QWidget *, const QString &title, const QString &,
                                      const QString &filter)
{
    fileDialogTitles.append(title);
    fileDialogFilters.append(filter);
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

QString FakeInteraction::saveFileName(QWidget *, const QString &title, const QString &proposed,
                                      const QString &filter)
{
    saveDialogTitles.append(title);
    saveDialogProposals.append(proposed);
    saveDialogFilters.append(filter);
    return saveFileNames.isEmpty() ? QString() : saveFileNames.takeFirst();
}

QString FakeInteraction::chooseFolder(QWidget *, const QString &title, const QString &)
{
    folderDialogTitles.append(title);
    return folderNames.isEmpty() ? QString() : folderNames.takeFirst();
}

void FakeInteraction::openUrl(const QString &url)
{
    openedUrls.append(url);
}

int FakeInteraction::showModal(QDialog *dialog)
{
    modalWindows.append(dialog->objectName().isEmpty()
                            ? QString::fromLatin1(dialog->metaObject()->className())
                            : dialog->objectName());
    // Without `onModal` the dialog is never shown and the call reports Rejected, as a dismissed
    // window would.
    if (onModal)
        return onModal(dialog);
    return QDialog::Rejected;
}

bool FakeInteraction::choosePrinter(QWidget *, QPrinter *printer)
{
    // Counted even when refused. When both `printToPdf` and `printToQueue` are set, the PDF wins;
    // with neither set, the printer stays as the caller configured it.
    ++printDialogs;
    if (!acceptPrintDialog)
        return false;
    if (!printToPdf.isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printToPdf);
    } else if (!printToQueue.isEmpty()) {
        printer->setOutputFormat(QPrinter::NativeFormat);
        printer->setPrinterName(printToQueue);
    }
    return true;
}

void FakeInteraction::preview(QWidget *, QPrinter *printer,
                              const std::function<void(QPrinter *)> &paint)
{
    // The preview is always counted, but `paint` runs only when `previewToPdf` is set.
    ++previews;
    if (!previewToPdf.isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(previewToPdf);
        paint(printer);
    }
}

QStringList FakeInteraction::takeTexts()
{
    QStringList texts;
    for (const Message &m : messages)
        texts.append(m.text);
    // Draining the record lets each step of a test compare only the messages it caused.
    messages.clear();
    return texts;
}

QString FakeInteraction::lastText() const
{
    return messages.isEmpty() ? QString() : messages.last().text;
}

Interaction::Kind FakeInteraction::lastKind() const
{
    // Plain on an empty record, so the kind alone cannot tell "no message" from a plain one.
    return messages.isEmpty() ? Kind::Plain : messages.last().kind;
}
