/*
 * Runs the commands that both card windows share, on top of CardStore's archive work: moving a
 * record into a window's controls and back out, saving with a check for changes made elsewhere,
 * duplicating, screening texts the archive cannot store, and moving between records. CardControls
 * keeps two snapshots. baseline is the stored record as last read or written, and save hands it to
 * CardStore as the expected state. unchanged is the window's values as last shown or saved, and
 * comparing values() with it tells mayReplace whether edits are pending. show and a successful
 * save refresh both snapshots, so a card that was just loaded or written counts as having no
 * edits.
 */
#include "customers/ui/CardCommands.h"

#include "customers/ArchiveFile.h"

#include "app/Text.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

// Builds the list in record order: the edit texts, then the flag's stored text, then the six
// attachment labels. The extra 7 in reserve makes room for the flag and the six labels.
QStringList CardControls::values() const
{
    QStringList values;
    values.reserve(int(edits.size()) + 7);
    for (QLineEdit *edit : edits)
        values.append(edit->text());
    values.append(Flag::fromChecked(flag->isChecked()));
    for (QLabel *label : attachments)
        values.append(label->text());
    return values;
}

void CardControls::show(const QStringList &record, qint64 cardPosition)
{
    // baseline keeps the record exactly as handed in, untrimmed, because save compares it with
    // what the archive holds.
    baseline = record;
    const int count = int(edits.size());
    for (int i = 0; i < count; ++i) {
        // QStringList::value returns an empty string for an index past the end, so a short record
        // blanks the remaining fields instead of failing.
        edits[i]->setText(Text::trimmed(record.value(i)));
        // A long text shows from its start, also when it was already there.
        edits[i]->setCursorPosition(0);
    }
    // The flag sits right after the edit texts. With N edits it is at index N, and the attachments
    // are at N+1 to N+6.
    const QString stored = Text::trimmed(record.value(count));
    if (stored == Flag::Yes)
        flag->setChecked(true);
    else if (stored == Flag::No)
        flag->setChecked(false);
    for (int i = 0; i < 6; ++i)
        attachments[i]->setText(Text::trimmed(record.value(count + 1 + i)));
    position->setText(CardStore::positionText(cardPosition));
    // Runs only after every control is filled, so the card just shown counts as having no unsaved
    // edits.
    markUnchanged();
}

void CardControls::markDuplicated()
{
    // Starts past the flag, at the first attachment entry. duplicate has already blanked the
    // labels, so blanking the same six entries here keeps the dropped attachments from looking
    // like edits. The data carried over from the stored card still matches, so an unsaved
    // duplicate raises no question when the user leaves it.
    const int first = int(edits.size()) + 1;
    for (int i = first; i < first + 6 && i < unchanged.size(); ++i)
        unchanged[i].clear();
}

namespace CardCommands {

bool save(QWidget *window, CardControls &controls, const QString &fileName, const RecordLayout &layout,
          const QStringList &values)
{
    // A blank or unstored position reads as 0. A new card then sends an empty expected list, while
    // a stored card sends the fields this window last saw.
    const qint64 shown = CardStore::positionFromText(controls.position->text());
    QStringList expected = shown > 0 ? controls.baseline : QStringList();
    CardStore::SaveOutcome outcome;
    // Each pass tries the write. When the stored card no longer matches expected, the outcome
    // carries its current fields. After the user confirms, those fields become the new expectation
    // and the write is tried again, so a further change made while the question was open triggers
    // another question.
    for (;;) {
        try {
            outcome = CardStore::saveUnlessChanged(fileName, layout, values, shown, expected);
        } catch (const ArchiveBusy &) {
            // A locked archive and a failing archive both end here with nothing written, and the
            // controls keep their state.
            MessageBox::warning(window, CardStore::BusyText);
            return false;
        } catch (const ArchiveError &error) {
            MessageBox::error(window, CardStore::saveFailureText(error));
            return false;
        }
        if (outcome.what == CardStore::SaveOutcome::What::Saved)
            break;
        // No question is asked under the lock: a Yes replaces exactly the
        // changes the user was told of, and asks again if there are newer.
        if (!MessageBox::confirm(window, CardStore::ChangedElsewhereText))
            return false;
        expected = outcome.fields;
    }
    // From now on the card's baseline is what this window wrote, so the next save of the same card
    // is compared with it.
    controls.baseline = outcome.fields;
    // A newly appended card takes its position from the outcome, and that position turns the next
    // save into a rewrite.
    controls.position->setText(CardStore::positionText(outcome.position));
    controls.markUnchanged();
    // shown was taken before the write, so it tells a rewrite (non-zero) apart from an insertion
    // (0).
    if (shown > 0)
        MessageBox::information(window, QStringLiteral(
            "Le modifiche apportate alla scheda corrente sono state salvate in archivio."));
    else
        MessageBox::information(window, QStringLiteral("La scheda corrente \u00E8 stata inserita in archivio."));
    return true;
}

void duplicate(QWidget *window, QLabel *position, const std::array<QLabel *, 6> &attachments,
               const QString &fileName, int recordSize, QWidget *focus, Interaction::Kind failureKind)
{
    // A card that was never stored has no position to duplicate from.
    if (CardStore::positionFromText(position->text()) == 0) {
        MessageBox::warning(window, QStringLiteral(
            "Attenzione: la duplicazione di una scheda pu\u00F2 avvenire soltanto dopo che questa \u00E8 "
            "stata inserita in archivio."));
        return;
    }
    // The attachments and the position are cleared before the archive is touched. If touch fails,
    // the card is therefore already a new one without attachments.
    for (QLabel *label : attachments)
        label->clear();
    position->clear();
    try {
        CardStore::touch(fileName, recordSize);
    } catch (const ArchiveError &) {
        Interaction::current().message(window, failureKind, CardStore::AccessErrorText);
        return;
    }
    focus->setFocus();
    MessageBox::information(window, QStringLiteral(
        "E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
        "Al termine premere Salva per inserire la scheda in archivio."));
}

bool onlyStorableLetters(QWidget *window, const std::vector<NamedText> &texts)
{
    // A text with an edit field is read from the edit; otherwise it is read from its hidden label.
    const auto textOf = [](const NamedText &t) { return t.edit ? t.edit->text() : t.label->text(); };
    QStringList lines;
    QWidget *first = nullptr;
    bool replaceable = true;
    bool fits = true; // a letter may become two (the ligature "\uFB01" is "fi")
    for (const NamedText &t : texts) {
        const QStringList missing = Text::notInCp1252(textOf(t));
        if (missing.isEmpty())
            continue;
        QString whole;
        // Only edits have a length limit to check. For example, an edit with maxLength 30 whose 30
        // characters include the ligature would need 31 once the ligature becomes "fi".
        if (t.edit && Text::nearestCp1252(textOf(t), &whole) && whole.size() > t.edit->maxLength())
            fits = false;
        QStringList shown;
        for (const QString &c : missing) {
            QString nearest;
            if (Text::nearestCp1252(c, &nearest)) {
                shown.append(c + QStringLiteral(" \u2192 ") + nearest);
            } else {
                shown.append(c);
                replaceable = false;
            }
        }
        lines.append(t.name + QStringLiteral(": ") + shown.join(QStringLiteral(", ")));
        // first can only be an edit: a description label leaves it null, and a later problem edit
        // can still take the focus.
        if (!first)
            first = t.edit;
    }
    if (lines.isEmpty())
        return true;
    const QString head = QStringLiteral(
        "Attenzione: l'archivio non pu\u00F2 contenere alcuni caratteri della scheda.\n\r\n\r");
    const QString list = lines.join(QStringLiteral("\n\r"));
    // A character with no replacement outranks a text that would grow too long. Both cases only
    // warn, and the save does not go ahead.
    if (!replaceable) {
        MessageBox::warning(window, head + list + QStringLiteral(
            "\n\r\n\rI caratteri senza una lettera corrispondente vanno sostituiti a mano prima di salvare la "
            "scheda."));
    } else if (!fits) {
        MessageBox::warning(window, head + list + QStringLiteral(
            "\n\r\n\rCon le lettere indicate il testo non entrerebbe pi\u00F9 nel suo campo: va accorciato a "
            "mano prima di salvare la scheda."));
    } else if (MessageBox::confirm(window, head + list + QStringLiteral(
                   "\n\r\n\rSi vuole salvare la scheda con le lettere indicate al loro posto?\n\r"
                   "Rispondendo No si torna alla scheda senza salvare."))) {
        for (const NamedText &t : texts) {
            QString nearest;
            // Only texts that hold non-storable characters, and whose whole replacement was found,
            // are rewritten. At this point every character had a nearest letter.
            if (Text::notInCp1252(textOf(t)).isEmpty() || !Text::nearestCp1252(textOf(t), &nearest))
                continue;
            if (t.edit)
                t.edit->setText(nearest);
            else
                t.label->setText(nearest);
        }
        return true;
    }
    // Reached on either warning or on a No. The cursor goes back to the first edit that was named.
    if (first)
        first->setFocus();
    return false;
}

bool mayReplace(QWidget *window, bool changed, const std::function<bool()> &save)
{
    if (!changed)
        return true;
    switch (Interaction::current().question(window, QStringLiteral(
        "La scheda corrente contiene modifiche che non sono state salvate in archivio.\n\r\n\r"
        "Si vogliono salvare prima di proseguire?\n\r\n\r"
        "S\u00EC: salva la scheda e prosegue; No: prosegue senza salvare le modifiche; "
        "Annulla: torna alla scheda."))) {
    case Interaction::Answer::Yes:
        // When the user says Yes, the command goes on only if the card was actually written. A
        // refused or failed save keeps the card.
        return save();
    case Interaction::Answer::No:
        return true;
    default:
        return false;
    }
}

QStringList readAgain(const QString &fileName, const RecordLayout &layout, qint64 position,
                      const QStringList &readBefore)
{
    try {
        // Positions as shown count from 1, while CardStore::read takes an index from 0. For
        // example, position 5 reads record 4.
        return CardStore::read(fileName, layout, position - 1);
    } catch (const ArchiveError &) {
        // A card that can no longer be read falls back to the record read before.
        return readBefore;
    }
}

void move(QWidget *window, QLabel *position, const QString &fileName, const RecordLayout &layout,
          CardStore::Move move, const std::function<void(const QStringList &, qint64)> &show)
{
    CardStore::Outcome outcome;
    try {
        // The move starts from the position in the label. A blank label reads as 0.
        outcome = CardStore::move(fileName, layout.recordSize(), move,
                                  CardStore::positionFromText(position->text()));
    } catch (const ArchiveError &) {
        MessageBox::error(window, CardStore::AccessErrorText);
        return;
    }
    switch (outcome.what) {
    case CardStore::Outcome::What::Show:
        show(layout.decode(outcome.record), outcome.position);
        break;
    // The label is blanked first, and then the same message as for Empty follows.
    case CardStore::Outcome::What::EmptyForgetPosition:
        position->clear();
        [[fallthrough]];
    case CardStore::Outcome::What::Empty:
        MessageBox::information(window, QStringLiteral("L'archivio non contiene nessuna scheda."));
        break;
    case CardStore::Outcome::What::Nothing:
        break;
    }
}

} // namespace CardCommands
