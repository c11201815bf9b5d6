/*
 * Runs the login step with one masked field and an OK button that is enabled only while the field
 * holds non-blank text. On OK, the normalized entry is checked against the stored password. A
 * match emits accessGranted and hides the window; a mismatch clears the field for another try.
 * Cambia password emits changeAsked and hides the window, and showAgain brings it back empty with
 * the focus in the field. Closing this window, by Esci or by the window's close button, quits the
 * whole application.
 */
#include "start/ui/Password.h"

#include "app/ui/FieldFrame.h"
#include "app/ui/FieldGuard.h"
#include "app/ui/FixedWindow.h"
#include "app/ui/Interaction.h"
#include "app/PasswordFile.h"
#include "app/Text.h"
#include "app/ui/SlotGuard.h"
#include "app/ui/Theme.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <exception>

namespace {
const QString WrongPassword = QStringLiteral("Attenzione: password errata.");
const QString ReadFailure = QStringLiteral(
    "Attenzione: si \u00E8 verificato un errore durante la procedura di lettura della password. "
    "Si consiglia di reinstallare il software.");
} // namespace

TfrmPassword::TfrmPassword(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral(" Quorvia 3.0 - Autenticazione"));
    FixedWindow::setUp(this, FixedWindow::Centre::OnScreen, QSize(420, 230));

    lblRigo05 = new QLabel(QStringLiteral("Immetti la password e premi OK."));
    lblRigo05->setObjectName(QStringLiteral("lblRigo05"));

    txtPassword = new QLineEdit;
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    auto *frame = new FieldFrame(txtPassword, QStringLiteral("effPassword"), QColor(Theme::Colour::Highlight));
    effPassword = frame->frame();

    cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Disabled until txtPasswordChange sees non-blank text.
    cmdOK->setEnabled(false);
    cmdEsci = new QPushButton(QStringLiteral("Esci"));
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    btnCambiaPassword = new QPushButton(QStringLiteral("Cambia password"));
    btnCambiaPassword->setObjectName(QStringLiteral("btnCambiaPassword"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnCambiaPassword);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdEsci);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(24, 16, 24, 18);
    body->setSpacing(8);
    body->addWidget(lblRigo05);
    body->addWidget(frame);
    body->addStretch();
    body->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FixedWindow::banner(QStringLiteral("Accesso al software")));
    layout->addLayout(body);

    // Tab runs field, OK, Esci and then Cambia password, even though Cambia password sits first in
    // the button row.
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdEsci);
    setTabOrder(cmdEsci, btnCambiaPassword);

    // Text changes here and key releases in eventFilter both recompute OK's state.
    connect(txtPassword, &QLineEdit::textChanged, this, &TfrmPassword::txtPasswordChange);
    SlotGuard::connect(cmdOK, &QPushButton::clicked, this, &TfrmPassword::cmdOKClick);
    SlotGuard::connect(cmdEsci, &QPushButton::clicked, this, &TfrmPassword::cmdEsciClick);
    SlotGuard::connect(btnCambiaPassword, &QPushButton::clicked, this, &TfrmPassword::btnCambiaPasswordClick);
    txtPassword->installEventFilter(this);

    Theme::apply(this, Theme::Look::Login);
    FieldGuard::guardFields(this);
}

void TfrmPassword::txtPasswordChange()
{
    cmdOK->setEnabled(!Text::trimmed(txtPassword->text()).isEmpty());
}

void TfrmPassword::cmdOKClick()
{
    QString stored;
    try {
        // Damaged is caught first so that a damaged file gets its own text; any other failure gets
        // ReadFailure. Either way the window stays as it was.
        stored = PasswordFile::readPassword();
    } catch (const PasswordFile::Damaged &) {
        // Said as it is, never as a wrong password the user cannot get past.
        MessageBox::plain(this, PasswordFile::DamagedText);
        return;
    } catch (const std::exception &) {
        MessageBox::plain(this, ReadFailure);
        return;
    }
    // The typed text is normalized before the comparison, the same way the change-password window
    // normalizes a new password before writing it.
    if (PasswordFile::normalized(txtPassword->text()) != stored) {
        MessageBox::plain(this, WrongPassword);
        txtPassword->clear();
        txtPassword->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Hidden rather than closed, because closing would quit the application through closeEvent.
    emit accessGranted();
    hide();
}

void TfrmPassword::cmdEsciClick()
{
    close();
}

void TfrmPassword::btnCambiaPasswordClick()
{
    emit changeAsked();
    // Hidden rather than closed, for the same reason: closing would end the program.
    hide();
}

void TfrmPassword::showAgain()
{
    // Clearing before the show means the empty field and the disabled OK are already in place when
    // the window appears.
    txtPassword->clear();
    show();
    txtPassword->setFocus(Qt::OtherFocusReason);
}

void TfrmPassword::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    txtPassword->setFocus(Qt::OtherFocusReason);
}

void TfrmPassword::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Quitting here makes this window's close the end of the program, even with other windows
    // still open.
    QApplication::quit();
}

bool TfrmPassword::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtPassword) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter runs the OK check only when the field holds non-blank text, the same test
                // that enables OK. In either case the key is swallowed.
                if (!Text::trimmed(txtPassword->text()).isEmpty())
                    cmdOKClick();
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            // Key releases recompute OK's state as well as text changes.
            txtPasswordChange();
        }
    }
    return QWidget::eventFilter(watched, event);
}
