#pragma once

class TfrmAvvio;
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

    // Shows the application's first window.
    void start();

    TfrmAvvio *frmAvvio = nullptr;
    TfrmClienti *frmClienti = nullptr;
    TfrmRegistro *frmRegistro = nullptr;
    TfrmMenuRiepCosti *frmMenuRiepCosti = nullptr;
};
