#pragma once

class TfrmPassword;
class TfrmAvvio;
class TfrmCambiaPassword;
class TfrmClienti;
class TfrmRegistro;
class TfrmMenuRiepCosti;

// The windows that live for the whole run and are only shown and hidden.
// They are created once, in a fixed order, and reached through here by the
// windows that write into them.
class WindowSet {
public:
    WindowSet();
    ~WindowSet();
    WindowSet(const WindowSet &) = delete;
    WindowSet &operator=(const WindowSet &) = delete;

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
