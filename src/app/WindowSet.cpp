#include "app/WindowSet.h"

#include "app/Avvio.h"
#include "app/Formats.h"
#include "customers/Clienti.h"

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
}

WindowSet::~WindowSet()
{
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
