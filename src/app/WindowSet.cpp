#include "app/WindowSet.h"

#include "app/Avvio.h"
#include "app/Formats.h"
#include "customers/Clienti.h"
#include "register/Registro.h"
#include "summary/MenuRiepCosti.h"

namespace {
WindowSet *current = nullptr;
}

WindowSet::WindowSet()
{
    Q_ASSERT(!current);
    current = this;
    Formats::apply();
    frmAvvio = new TfrmAvvio;
    frmClienti = new TfrmClienti;
    frmRegistro = new TfrmRegistro;
    frmMenuRiepCosti = new TfrmMenuRiepCosti;
}

WindowSet::~WindowSet()
{
    delete frmMenuRiepCosti;
    delete frmRegistro;
    delete frmClienti;
    delete frmAvvio;
    current = nullptr;
}

WindowSet &WindowSet::instance()
{
    Q_ASSERT(current);
    return *current;
}

void WindowSet::start()
{
    frmAvvio->showMaximized();
}
