/*
 * Maps command control names to shortcut keys through a fixed table and builds hints that name the
 * key. It also binds each key to a window-wide shortcut that clicks its button. bind registers the
 * window and key with an application-wide event filter, created on first use. That filter claims
 * the key's ShortcutOverride, so a focused edit field cannot keep the key for itself.
 */
#include "app/ui/CommandKeys.h"


#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

namespace CommandKeys {

namespace {

struct Entry {
    const char *command;
    QKeyCombination key;
    const char *shown; // as an Italian keyboard names the keys
};

// The table is searched in order by control name, and two names may share one key, as the two help
// entries do.
const Entry kKeys[] = {
    {"cmdNuovo", Qt::CTRL | Qt::Key_N, "Ctrl+N"},
    {"cmdSalva", Qt::CTRL | Qt::Key_S, "Ctrl+S"},
    {"cmdTrova", Qt::CTRL | Qt::Key_F, "Ctrl+F"},
    {"cmdStampa", Qt::CTRL | Qt::Key_P, "Ctrl+P"},
    {"cmdIndietro", QKeyCombination(Qt::Key_PageUp), "Pag su"},
    {"cmdAvanti", QKeyCombination(Qt::Key_PageDown), "Pag gi\u00F9"},
    {"cmdPrimo", Qt::CTRL | Qt::Key_Home, "Ctrl+Inizio"},
    {"cmdUltimo", Qt::CTRL | Qt::Key_End, "Ctrl+Fine"},
    {"cmdGuida", QKeyCombination(Qt::Key_F1), "F1"},
    {"imgGuida", QKeyCombination(Qt::Key_F1), "F1"},
};

const Entry *entryOf(const QString &commandName)
{
    for (const Entry &entry : kKeys) {
        if (commandName == QLatin1String(entry.command))
            return &entry;
    }
    return nullptr;
}

// An edit field asks to keep some command keys for itself (Ctrl+Home moves
// its cursor); in a window with picture commands the command wins.
class CommandKeysFirst : public QObject {
public:
    static CommandKeysFirst &instance()
    {
        // The filter is made once, on the first call, and parented to the application object so it
        // is deleted with it. A QCoreApplication must already exist by then.
        static auto *filter = [] {
            auto *made = new CommandKeysFirst(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(made);
            return made;
        }();
        return *filter;
    }

    void add(QWidget *window, const QKeySequence &key) { m_bound.append({window, key}); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        const QWidget *window = static_cast<QWidget *>(watched)->window();
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        // Windows are held through QPointer, so the entry of a deleted window holds null and never
        // matches a live window.
        for (const Bound &bound : std::as_const(m_bound)) {
            // Left unaccepted and undelivered: the shortcut then runs.
            if (bound.window == window && bound.key == pressed)
                return true;
        }
        return false;
    }

private:
    using QObject::QObject;
    struct Bound {
        QPointer<QWidget> window;
        QKeySequence key;
    };
    QList<Bound> m_bound;
};

} // namespace

QKeySequence keyOf(const QString &commandName)
{
    const Entry *entry = entryOf(commandName);
    return entry ? QKeySequence(entry->key) : QKeySequence();
}

QString hintWithKey(const QString &hint, const QString &commandName)
{
    const Entry *entry = entryOf(commandName);
    if (!entry)
        return hint;
    return hint + QStringLiteral(" (") + QString::fromUtf8(entry->shown) + QLatin1Char(')');
}

void bind(QWidget *window, QAbstractButton *button)
{
    const QKeySequence key = keyOf(button->objectName());
    if (key.isEmpty())
        return;
    auto *shortcut = new QShortcut(key, window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        // A button that is disabled, or hidden within its window, ignores its key.
        if (button->isEnabled() && button->isVisibleTo(button->window()))
            button->click();
    });
    // Without this registration a focused edit field would take keys such as Ctrl+Home and
    // Ctrl+End, and the shortcut would never fire.
    CommandKeysFirst::instance().add(window, key);
}

} // namespace CommandKeys
