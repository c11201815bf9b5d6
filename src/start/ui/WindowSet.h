#pragma once

class TfrmPassword;
class TfrmAvvio;
class TfrmCambiaPassword;
class TfrmClienti;
class TfrmRegistro;
class TfrmMenuRiepCosti;

// The windows that live for the whole run and are only shown and hidden.
// They are created once, in a fixed order, and wired together here: the
// login window hands the screen to the main menu or to the change-password
// window, the main menu to the three work windows. No window reaches
// another through here; subsidiary windows hand their results back to their
// opener (app/ui/HandBack.h).
class WindowSet {
public:
    WindowSet();
    ~WindowSet();
    WindowSet(const WindowSet &) = delete;
    WindowSet &operator=(const WindowSet &) = delete;

    // The one set (tests and main() create it).
    static WindowSet &instance();

    // Shows the application's first window, the login window.
    void start();

    TfrmPassword *frmPassword = nullptr;
    TfrmAvvio *frmAvvio = nullptr;
    TfrmCambiaPassword *frmCambiaPassword = nullptr;
    TfrmClienti *frmClienti = nullptr;
    TfrmRegistro *frmRegistro = nullptr;
    TfrmMenuRiepCosti *frmMenuRiepCosti = nullptr;
};
