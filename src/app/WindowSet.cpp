/*
 * Creates the program's lasting windows once, in a fixed order, and makes the one live set
 * reachable through instance(). The constructor must run before any instance() call, and the
 * destructor clears the pointer again.
 */
#include "app/WindowSet.h"

#include "app/Avvio.h"
#include "app/CambiaPassword.h"
#include "app/Formats.h"
#include "app/Password.h"
#include "customers/Clienti.h"
#include "register/Registro.h"
#include "summary/MenuRiepCosti.h"

namespace {
WindowSet *current = nullptr;
}

WindowSet::WindowSet()
{
    // Only one set may exist at a time, because instance() returns the single stored pointer.
    Q_ASSERT(!current);
    current = this;
    Formats::apply();
    frmPassword = new TfrmPassword;
    frmAvvio = new TfrmAvvio;
    frmCambiaPassword = new TfrmCambiaPassword;
    frmClienti = new TfrmClienti;
    frmRegistro = new TfrmRegistro;
    frmMenuRiepCosti = new TfrmMenuRiepCosti;
}

WindowSet::~WindowSet()
{
    // Windows are deleted in the reverse of their creation order.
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
    frmPassword->show();
}
