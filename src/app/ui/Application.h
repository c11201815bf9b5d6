#pragma once

#include <QApplication>

#include <exception>

// The application object. A failure that no command guards ends up here:
// it is shown with its own text and the program goes on.
class Application : public QApplication {
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    static void reportUnexpected(const QString &what);
    // The failure's own text (std::exception::what), or a general one.
    static void reportFailure(std::exception_ptr failure);
};
