/*
 * Lets the user replace the stored password with three masked fields and an OK button that is
 * enabled only while all three hold non-blank text. On OK, a chain of checks runs. It reads the
 * stored password and compares it with the normalized old entry. It then compares the trimmed new
 * and confirm entries, rejects a new password that PasswordFile::isStorable refuses, and only then
 * writes it. Each failed step shows its message, clears the fields it concerns and moves the focus
 * back for another try. Every close that reaches closeEvent emits closed, so the opener can take
 * over again.
 */
#include "start/ui/CambiaPassword.h"

#include "app/ui/FieldFrame.h"
#include "app/ui/FieldGuard.h"
#include "app/ui/FixedWindow.h"
#include "app/ui/Interaction.h"
#include "app/NoLinks.h"
#include "app/PasswordFile.h"
#include "app/Text.h"
#include "app/ui/SlotGuard.h"
#include "app/ui/Theme.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <exception>

namespace {
const QString WrongOldPassword = QStringLiteral("Attenzione: vecchia password errata.");
const QString NotConfirmed = QStringLiteral(
    "Attenzione: la nuova password non \u00E8 stata confermata correttamente. "
    "E' necessario reinserire entrambi i valori.");
// The file keeps one byte per character and at most 255 of them: anything
// else would not come back as typed and would lock the user out.
const QString NotStorable = QStringLiteral(
    "Attenzione: la nuova password non pu\u00F2 essere memorizzata. "
    "Sono ammessi al massimo 255 caratteri, scelti tra lettere, cifre e simboli "
    "dell'alfabeto latino (non sono ammessi, ad esempio, il simbolo dell'euro e le virgolette "
    "curve). La vecchia password resta valida. E' necessario reinserire entrambi i valori.");
const QString Changed = QStringLiteral("Modifica della password completata con successo.");
const QString ChangeFailure = QStringLiteral(
    "Attenzione: si \u00E8 verificato un errore durante la procedura di modifica della password. "
    "Si consiglia di reinstallare il software.");

// All three fields come from here, so they share the Password echo mode that hides what is typed.
QLineEdit *passwordEdit(const char *name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}
} // namespace

TfrmCambiaPassword::TfrmCambiaPassword(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCambiaPassword"));
    setWindowTitle(QStringLiteral(" Cambia password"));
    FixedWindow::setUp(this, FixedWindow::Centre::OnScreen, QSize(460, 270));

    txtPasswordOld = passwordEdit("txtPasswordOld");
    txtPasswordNew = passwordEdit("txtPasswordNew");
    txtConferma = passwordEdit("txtConferma");

    const QColor highlight(Theme::Colour::Highlight);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    // One entry per grid row, in order: label text, edit, the frame's object name, and the member
    // that receives the frame FieldFrame builds. The loop below fills effPasswordOld,
    // effPasswordNew and effConferma for rows 0, 1 and 2.
    const struct {
        const char *label;
        QLineEdit *edit;
        const char *frame;
        QWidget **frameMember;
    } rows[] = {
        {"Vecchia password:", txtPasswordOld, "effPasswordOld", &effPasswordOld},
        {"Nuova password:", txtPasswordNew, "effPasswordNew", &effPasswordNew},
        {"Conferma nuova password:", txtConferma, "effConferma", &effConferma},
    };
    int row = 0;
    for (const auto &r : rows) {
        auto *frame = new FieldFrame(r.edit, QLatin1String(r.frame), highlight);
        *r.frameMember = frame->frame();
        grid->addWidget(new QLabel(QLatin1String(r.label)), row, 0);
        grid->addWidget(frame, row, 1);
        // Text changes here and key releases in eventFilter both rerun txtPasswordChange, so OK's
        // enabled state keeps pace with the fields.
        connect(r.edit, &QLineEdit::textChanged, this, &TfrmCambiaPassword::txtPasswordChange);
        // The window filters the fields' key events so that Enter moves between fields instead of
        // reaching the line edit.
        r.edit->installEventFilter(this);
        ++row;
    }

    cmdEsci = new QPushButton(QStringLiteral("Chiudi"));
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Disabled at first because all three fields start empty; only txtPasswordChange turns it on.
    cmdOK->setEnabled(false);
    SlotGuard::connect(cmdEsci, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdEsciClick);
    SlotGuard::connect(cmdOK, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdOKClick);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdEsci);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(24, 14, 24, 18);
    body->addLayout(grid);
    body->addStretch();
    body->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FixedWindow::banner(QStringLiteral("Cambia password")));
    layout->addLayout(body);

    // As the window reads: the fields, then OK beside Chiudi. Enter on a
    // focused button presses it.
    setTabOrder(txtPasswordOld, txtPasswordNew);
    setTabOrder(txtPasswordNew, txtConferma);
    setTabOrder(txtConferma, cmdOK);
    setTabOrder(cmdOK, cmdEsci);
    cmdOK->setAutoDefault(true);
    cmdEsci->setAutoDefault(true);

    Theme::apply(this, Theme::Look::Login);
    FieldGuard::guardFields(this);
}

void TfrmCambiaPassword::txtPasswordChange()
{
    // Blank-only entries count as empty, so a field holding just spaces keeps OK disabled.
    cmdOK->setEnabled(!Text::trimmed(txtPasswordOld->text()).isEmpty()
                      && !Text::trimmed(txtPasswordNew->text()).isEmpty()
                      && !Text::trimmed(txtConferma->text()).isEmpty());
}

void TfrmCambiaPassword::cmdOKClick()
{
    // Any std::exception thrown by the PasswordFile calls below ends up in the catch, which shows
    // one message and leaves the window open.
    try {
        const QString stored = PasswordFile::readPassword();
        // The old entry is normalized before the comparison, the same way a new password is
        // normalized below before it is written.
        if (stored != PasswordFile::normalized(txtPasswordOld->text())) {
            MessageBox::plain(this, WrongOldPassword);
            // Only the old field is cleared; the new and confirm entries stay for the next try.
            txtPasswordOld->clear();
            txtPasswordOld->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The comparison is on trimmed text, so "abc " and "abc" agree here; what is stored
        // afterwards is the normalized new entry, not the trimmed one.
        if (Text::trimmed(txtPasswordNew->text()) != Text::trimmed(txtConferma->text())) {
            MessageBox::plain(this, NotConfirmed);
            txtPasswordNew->clear();
            txtConferma->clear();
            txtPasswordNew->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The storability check runs on the normalized text because that is exactly what the file
        // would receive.
        const QString password = PasswordFile::normalized(txtPasswordNew->text());
        if (!PasswordFile::isStorable(password)) {
            MessageBox::warning(this, NotStorable);
            txtPasswordNew->clear();
            txtConferma->clear();
            txtPasswordNew->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The write is reached only after all three checks pass. If it throws, the catch reports
        // the failure and the success message is never shown.
        PasswordFile::writePassword(password);
    } catch (const std::exception &failure) {
        // A link in the file's place is never written, whatever it reads as.
        const QString file = PasswordFile::path();
        // The link test comes first, so a link at the file's path gets the refusal text even when
        // the exception was a Damaged one.
        if (NoLinks::isLink(file))
            MessageBox::plain(this, NoLinks::refusalText(file));
        else if (dynamic_cast<const PasswordFile::Damaged *>(&failure))
            MessageBox::plain(this, PasswordFile::DamagedText);
        else
            MessageBox::plain(this, ChangeFailure);
        return;
    }
    // Success is announced first; the close that follows emits closed through closeEvent.
    MessageBox::plain(this, Changed);
    close();
}

void TfrmCambiaPassword::cmdEsciClick()
{
    close();
}

void TfrmCambiaPassword::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only a show the program asks for resets the fields; a spontaneous one from the window
    // system, such as a restore, keeps what was typed.
    if (event->spontaneous())
        return;
    txtPasswordOld->clear();
    txtPasswordNew->clear();
    txtConferma->clear();
    // Clearing fires textChanged for any field that held text, so OK is disabled again before the
    // focus lands on the first field.
    txtPasswordOld->setFocus(Qt::OtherFocusReason);
}

// Escape is "Chiudi".
void TfrmCambiaPassword::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        cmdEsciClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmCambiaPassword::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Emitted on every accepted close: Chiudi, Escape, OK after a successful change, or the
    // window's own close button.
    emit closed();
}

bool TfrmCambiaPassword::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter in the first field moves to the second, and in the second to the third. Returning
        // true swallows the key so the line edit never sees it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QLineEdit *next = nullptr;
            if (watched == txtPasswordOld)
                next = txtPasswordNew;
            else if (watched == txtPasswordNew)
                next = txtConferma;
            else if (watched == txtConferma) {
                // The last field confirms once all three are filled in;
                // until then Enter goes to the first one still empty.
                if (cmdOK->isEnabled()) {
                    // click() runs cmdOKClick through the same connection as a mouse press would.
                    cmdOK->click();
                    return true;
                }
                // Example: with the old and confirm fields filled and the new one blank, Enter in
                // the confirm field moves the focus to the new field.
                for (QLineEdit *edit : {txtPasswordOld, txtPasswordNew, txtConferma}) {
                    if (Text::trimmed(edit->text()).isEmpty()) {
                        next = edit;
                        break;
                    }
                }
            }
            // With no target, for example Enter on an object other than the three fields, the key
            // falls through to the default handling.
            if (next) {
                next->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
    } else if (event->type() == QEvent::KeyRelease
               && (watched == txtPasswordOld || watched == txtPasswordNew || watched == txtConferma)) {
        // Key releases in any of the fields recompute OK's state as well.
        txtPasswordChange();
    }
    return QWidget::eventFilter(watched, event);
}
