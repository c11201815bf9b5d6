#pragma once

#include <QObject>

#include <exception>
#include <utility>

// Failures that a command does not guard itself (printing, PDF export,
// creating a customer folder, a programming error) never throw through a
// signal-slot call: the windows connect their commands through here, and
// such a failure ends in the application's unexpected-error message, with
// the failure's own text, after which the program goes on.
namespace SlotGuard {

// Shows the failure as the application's unexpected-error message.
void report(std::exception_ptr failure);

template <class Function>
void run(Function &&function) noexcept
{
    try {
        std::forward<Function>(function)();
    } catch (...) {
        report(std::current_exception());
    }
}

// As QObject::connect with a member slot, the slot running guarded.
template <class Sender, class Signal, class Receiver, class Object, class... Args>
QMetaObject::Connection connect(const Sender *sender, Signal signal, Receiver *receiver,
                                void (Object::*slot)(Args...))
{
    return QObject::connect(sender, signal, receiver, [receiver, slot](Args... args) {
        run([&] { (receiver->*slot)(args...); });
    });
}

} // namespace SlotGuard
