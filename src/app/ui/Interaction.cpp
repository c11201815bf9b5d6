/*
 * Keeps the one Interaction in use: a pointer set by install() wins, and while it is null
 * current() falls back to the production instance. question() is built on choose(), and the
 * MessageBox functions send each kind of box through current(), so an installed replacement sees
 * every message.
 */
#include "app/ui/Interaction.h"

namespace {
// Returns a reference to the stored pointer, so install() can both read and overwrite it through
// the same call.
Interaction *&installed()
{
    static Interaction *instance = nullptr;
    return instance;
}
} // namespace

Interaction &Interaction::current()
{
    Interaction *replacement = installed();
    return replacement ? *replacement : production();
}

Interaction *Interaction::install(Interaction *replacement)
{
    Interaction *previous = installed();
    installed() = replacement;
    return previous;
}

Interaction::Answer Interaction::question(QWidget *parent, const QString &text)
{
    static const QStringList answers{QStringLiteral("S\u00EC"), QStringLiteral("No"), QStringLiteral("Annulla")};
    // Index 0 ("Sì") is the Enter answer and index 2 ("Annulla") the Escape answer; any result
    // other than 0 or 1 gives Cancel.
    switch (choose(parent, text, answers, 0, 2)) {
    case 0:
        return Answer::Yes;
    case 1:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

namespace MessageBox {

void plain(QWidget *parent, const QString &text)
{
    Interaction::current().message(parent, Interaction::Kind::Plain, text);
}

void warning(QWidget *parent, const QString &text)
{
    Interaction::current().message(parent, Interaction::Kind::Warning, text);
}

void error(QWidget *parent, const QString &text)
{
    Interaction::current().message(parent, Interaction::Kind::Error, text);
}

void information(QWidget *parent, const QString &text)
{
    Interaction::current().message(parent, Interaction::Kind::Information, text);
}

bool confirm(QWidget *parent, const QString &text)
{
    // Only an explicit No refuses; any other answer, such as Ok, counts as confirmed.
    return Interaction::current().message(parent, Interaction::Kind::Confirmation, text)
           != Interaction::Answer::No;
}

} // namespace MessageBox
