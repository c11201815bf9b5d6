/*
 * Attaches one validator to each line edit and turns every incoming text into a single line. User
 * edits are told from program ones by the field's modified flag. m_shown follows textChanged, so
 * validate compares against the text before the change. Program text is accepted as it is. User
 * text may first lose its pasted blanks, and is then checked against the key filter and the typed
 * limit.
 */
#include "app/ui/FieldGuard.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

FieldGuard::FieldGuard(QLineEdit *field)
    : QValidator(field)
    , m_field(field)
    , m_shown(field->text())
{
    connect(field, &QLineEdit::textChanged, this, [this] { m_shown = m_field->text(); });
}

void FieldGuard::guardFields(QWidget *window)
{
    const QList<QLineEdit *> fields = window->findChildren<QLineEdit *>();
    for (QLineEdit *field : fields) {
        if (!qobject_cast<QAbstractSpinBox *>(field->parentWidget()))
            guard(field);
    }
}

FieldGuard *FieldGuard::guard(QLineEdit *field)
{
    if (auto *existing = qobject_cast<FieldGuard *>(const_cast<QValidator *>(field->validator())))
        return existing;
    // A validator of another kind is left in place, and the setting calls below then do nothing
    // for this field.
    if (field->validator())
        return nullptr;
    auto *guard = new FieldGuard(field);
    field->setValidator(guard);
    // The text the field already holds follows the same rules.
    const QString text = field->text();
    const QString clean = FieldInput::oneLine(text);
    if (clean != text)
        field->setText(clean);
    return guard;
}

void FieldGuard::acceptOnly(QLineEdit *field, FieldInput::Accepts what)
{
    if (FieldGuard *g = guard(field))
        g->m_accepts = what;
}

void FieldGuard::limitTyped(QLineEdit *field, int limit)
{
    if (FieldGuard *g = guard(field))
        g->m_typedLimit = limit;
}

void FieldGuard::dropPastedBlanks(QLineEdit *field)
{
    if (FieldGuard *g = guard(field))
        g->m_dropPastedBlanks = true;
}

QValidator::State FieldGuard::validate(QString &input, int &position) const
{
    const QString clean = FieldInput::oneLine(input);
    const bool cleaned = clean != input;
    input = clean;

    // A field's modified flag is cleared by every setText and set by every
    // change the user makes: without it the text comes from the program.
    if (!m_field->isModified()) {
        if (m_keepCursor)
            m_keepCursor = false;
        else
            position = 0;
        return Acceptable;
    }

    bool squeezed = false;
    if (m_dropPastedBlanks) {
        const QString kept = FieldInput::withoutPastedBlanks(m_shown, input);
        if (kept != input) {
            // The cursor moves back by the number of characters dropped. For example, "AB CD" with
            // the cursor at 5 becomes "ABCD" with the cursor at 4.
            position = qBound(0, position - int(input.size() - kept.size()), int(kept.size()));
            input = kept;
            squeezed = true;
        }
    }
    if (!FieldInput::admits(m_accepts, m_shown, input))
        return Invalid;
    // A text over the limit is refused only when it grows, so deleting from an over-long program
    // text still works.
    if (m_typedLimit >= 0 && input.size() > m_typedLimit && input.size() > m_shown.size())
        return Invalid;
    if (cleaned || squeezed)
        m_keepCursor = true;
    return Acceptable;
}
