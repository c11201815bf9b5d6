#include "start/ui/WindowSet.h"

#include "start/ui/Avvio.h"
#include "start/ui/CambiaPassword.h"
#include "app/Formats.h"
#include "backup/ui/Backup.h"
#include "start/ui/Password.h"
#include "customers/ui/Clienti.h"
#include "register/ui/Registro.h"
#include "summary/ui/MenuRiepCosti.h"

namespace {
WindowSet *current = nullptr;
}

WindowSet::WindowSet()
{
    Q_ASSERT(!current);
    current = this;
    Formats::apply();
    frmPassword = new TfrmPassword;
    frmAvvio = new TfrmAvvio;
    frmCambiaPassword = new TfrmCambiaPassword;
    frmClienti = new TfrmClienti;
    frmRegistro = new TfrmRegistro;
    frmMenuRiepCosti = new TfrmMenuRiepCosti;

    // How the windows hand the screen to each other.
    QObject::connect(frmPassword, &TfrmPassword::accessGranted, frmAvvio, &QWidget::showMaximized);
    // The day's copy of the archives once the main menu stands.
    QObject::connect(frmPassword, &TfrmPassword::accessGranted, frmAvvio, &TfrmAvvio::dailyBackup);
    // Restored archives: what the card windows show no longer comes from
    // them, so both start again from a new card.
    QObject::connect(frmAvvio, &TfrmAvvio::archivesRestored, frmClienti, &TfrmClienti::cmdNuovoClick);
    QObject::connect(frmAvvio, &TfrmAvvio::archivesRestored, frmRegistro, &TfrmRegistro::cmdNuovoClick);
    QObject::connect(frmPassword, &TfrmPassword::changeAsked, frmCambiaPassword, &QWidget::show);
    QObject::connect(frmCambiaPassword, &TfrmCambiaPassword::closed, frmPassword, &TfrmPassword::showAgain);
    frmAvvio->setWorkWindows(frmClienti, frmRegistro, frmMenuRiepCosti);
}

WindowSet::~WindowSet()
{
    delete frmMenuRiepCosti;
    delete frmRegistro;
    delete frmClienti;
    delete frmCambiaPassword;
    delete frmAvvio;
    delete frmPassword;
    current = nullptr;
}

WindowSet &WindowSet::instance()
{
    Q_ASSERT(current);
    return *current;
}

void WindowSet::start()
{
    // A restore cut short is completed or undone before anything reads the
    // archives, on whichever workstation starts first.
    finishInterruptedRestore(frmPassword);
    frmPassword->show();
}
