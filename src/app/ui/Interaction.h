#pragma once

#include "app/MessageKind.h"

#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QPrinter;
class QWidget;

// Everything that waits on a person goes through here: message boxes, the
// file-open dialog, the folder chooser, print dialogs and previews, the desktop shell's open and
// the showing of modal windows. Production talks to Qt; tests install a
// scripted stand-in that records every call.
class Interaction {
public:
    using Kind = MessageKind;
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~Interaction() = default;

    // Plain: OK. Warning, error, information: OK and Cancel.
    // Confirmation: Yes and No.
    virtual Answer message(QWidget *parent, Kind kind, const QString &text) = 0;
    // A question whose answers the caller names, shown as buttons in the
    // given order; returns the index of the one chosen. Enter chooses
    // defaultAnswer; Escape or closing the box chooses escapeAnswer.
    virtual int choose(QWidget *parent, const QString &text, const QStringList &answers,
                       int defaultAnswer, int escapeAnswer) = 0;
    // A question with three answers: Yes ("S\u00EC"), No and Cancel
    // ("Annulla"), asked through choose(); Escape or closing it is Cancel.
    // Virtual only so that a test can script it apart from other choices.
    virtual Answer question(QWidget *parent, const QString &text);
    // Returns the chosen file's path, or an empty text when cancelled.
    // filter names the file types offered, as "Tutti i file (*.*)".
    virtual QString openFileName(QWidget *parent, const QString &title, const QString &folder,
                                 const QString &filter) = 0;
    // The file-save dialog, opening on the proposed path (folder and name);
    // returns the chosen path, or an empty text when cancelled. Replacing an
    // existing file is confirmed in the dialog itself.
    virtual QString saveFileName(QWidget *parent, const QString &title, const QString &proposed,
                                 const QString &filter) = 0;
    // Returns the chosen folder's path, or an empty text when cancelled.
    virtual QString chooseFolder(QWidget *parent, const QString &title, const QString &folder) = 0;
    // Hands a URL (file, web or mail address) to the desktop shell; the
    // shell's answer is not reported.
    virtual void openUrl(const QString &url) = 0;
    // Shows a window modally and returns its result when it closes.
    virtual int showModal(QDialog *dialog) = 0;
    // The print dialog on the given printer; false when cancelled.
    virtual bool choosePrinter(QWidget *parent, QPrinter *printer) = 0;
    // A print preview; paint draws every page on the printer it is given.
    virtual void preview(QWidget *parent, QPrinter *printer,
                         const std::function<void(QPrinter *)> &paint) = 0;

    // The one instance in use.
    static Interaction &current();
    // Installs a replacement (tests) and returns the previous one; nullptr
    // restores the production instance.
    static Interaction *install(Interaction *replacement);

private:
    // The production instance (QtInteraction), made on first use.
    static Interaction &production();
};

// Message boxes by kind; the text is shown exactly as given.
namespace MessageBox {
void plain(QWidget *parent, const QString &text);
void warning(QWidget *parent, const QString &text);
void error(QWidget *parent, const QString &text);
void information(QWidget *parent, const QString &text);
// True unless the user answers No.
bool confirm(QWidget *parent, const QString &text);
} // namespace MessageBox
