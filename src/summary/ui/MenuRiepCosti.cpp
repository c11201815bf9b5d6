/*
 * Builds the period window for the income statement. It has a year field, customer and code
 * filters, and two day-and-month pickers whose year labels copy the year field. The window filters
 * the key and focus events of the four date combos itself, so a value can only be picked from
 * their lists, and a text that fits no item is cleared when the field is left. btnVisualizzaClick
 * hands the texts to PeriodCheck::check, stores the checked dates in the hidden lblDataInizio and
 * lblDataFine, and opens TfrmRiepCosti modally. That dialog calls statementRequest for its filters
 * and dates, and statementClosed to hide the waiting text.
 */
#include "summary/ui/MenuRiepCosti.h"

#include "app/ui/FieldGuard.h"
#include "app/Formats.h"
#include "app/ui/Interaction.h"
#include "app/ui/KeyFilter.h"
#include "app/Text.h"
#include "app/ui/SlotGuard.h"
#include "app/ui/Theme.h"
#include "summary/PeriodCheck.h"
#include "summary/TypedChoice.h"
#include "summary/ui/RiepCosti.h"

#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <exception>

namespace {

// A word-wrapped explanatory label, tagged with the dynamic property "instruction" so it can be
// told apart from the field labels, for example by a style sheet selector.
QLabel *instruction(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setProperty("instruction", true);
    return label;
}

// The focus moves for the popup list and for other windows do not count as
// entering or leaving a field.
bool isFieldFocusChange(const QEvent *event)
{
    // The static_cast holds only for focus events; eventFilter calls this for FocusIn and FocusOut
    // only.
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace

TfrmMenuRiepCosti::TfrmMenuRiepCosti(QWidget *parent)
    : QWidget(parent)
{
    Formats::apply();
    setObjectName(QStringLiteral("frmMenuRiepCosti"));
    setWindowTitle(QStringLiteral(" Quorvia 3.0 - Riepilogo Entrate"));

    auto *outer = new QGridLayout(this);
    outer->addWidget(buildPanel(), 1, 1);
    outer->setRowStretch(0, 1);
    outer->setRowStretch(2, 1);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);

    // The two hidden labels hold the start and end dates from the last PeriodCheck::check. They
    // are never shown and only feed statementRequest.
    lblDataInizio = new QLabel(this);
    lblDataInizio->setObjectName(QStringLiteral("lblDataInizio"));
    lblDataInizio->hide();
    lblDataFine = new QLabel(this);
    lblDataFine->setObjectName(QStringLiteral("lblDataFine"));
    lblDataFine->hide();

    // The tab order follows the same sequence as nextInChain's Enter chain, with Esci added at the
    // end.
    setTabOrder(txtAnno, txtCliente);
    setTabOrder(txtCliente, txtCodice);
    setTabOrder(txtCodice, txtGiornoInizio);
    setTabOrder(txtGiornoInizio, txtMeseInizio);
    setTabOrder(txtMeseInizio, txtGiornoFine);
    setTabOrder(txtGiornoFine, txtMeseFine);
    setTabOrder(txtMeseFine, btnVisualizza);
    setTabOrder(btnVisualizza, btnEsci);
    Theme::apply(this, Theme::Look::Period);
    FieldGuard::guardFields(this);
}

QWidget *TfrmMenuRiepCosti::buildPanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("panRiepilogo"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setMinimumWidth(640);

    auto *title = new QLabel(QStringLiteral("Riepilogo Entrate"));
    title->setObjectName(QStringLiteral("imgTitolo"));

    txtAnno = new QLineEdit;
    txtAnno->setObjectName(QStringLiteral("txtAnno"));
    txtAnno->setMaxLength(4);
    txtAnno->setFixedWidth(70);
    // txtAnno has two filters, the digit filter and this window. The window uses its filter only
    // to copy the year when the field loses focus.
    txtAnno->installEventFilter(new DigitKeyFilter(false, txtAnno));
    FieldGuard::acceptOnly(txtAnno, FieldInput::Accepts::Digits);
    txtAnno->installEventFilter(this);
    // Each edit copies the trimmed year into both date groups at once. Typing "2024" shows "2024"
    // as the year of the start and end dates.
    connect(txtAnno, &QLineEdit::textChanged, this, &TfrmMenuRiepCosti::copyYear);
    // Enter moves on with TabFocusReason, which isFieldFocusChange counts as a field change, so
    // the next field's FocusIn handling runs as it would for a Tab.
    connect(txtAnno, &QLineEdit::returnPressed, this, [this] { txtCliente->setFocus(Qt::TabFocusReason); });

    txtCliente = new QLineEdit;
    txtCliente->setObjectName(QStringLiteral("txtCliente"));
    connect(txtCliente, &QLineEdit::returnPressed, this, [this] { txtCodice->setFocus(Qt::TabFocusReason); });
    txtCodice = new QLineEdit;
    txtCodice->setObjectName(QStringLiteral("txtCodice"));
    connect(txtCodice, &QLineEdit::returnPressed, this,
            [this] { txtGiornoInizio->setFocus(Qt::TabFocusReason); });

    auto *filters = new QGridLayout;
    filters->setHorizontalSpacing(10);
    filters->setVerticalSpacing(8);
    const auto addRow = [filters](int row, const char *name, const QString &text, QWidget *field) {
        auto *label = new QLabel(text);
        label->setObjectName(QLatin1String(name));
        label->setBuddy(field);
        filters->addWidget(label, row, 0);
        filters->addWidget(field, row, 1, Qt::AlignLeft);
    };
    addRow(0, "lblAnno", QStringLiteral("Anno:"), txtAnno);
    addRow(1, "lblCliente", QStringLiteral("Cliente:"), txtCliente);
    addRow(2, "lblCodice", QStringLiteral("Codice prodotto / servizio:"), txtCodice);
    txtCliente->setMinimumWidth(380);
    txtCodice->setMinimumWidth(380);
    filters->setColumnStretch(1, 1);

    // buildDateGroup creates the combos and the year label through the pointer-to-pointer
    // arguments. These members exist only after the two calls, so their object names are set
    // afterwards.
    grpDataInizio = buildDateGroup("grpDataInizio", QStringLiteral(" Data inizio intervallo: "), &txtGiornoInizio,
                                   &txtMeseInizio, &lblAnnoInizio);
    grpDataFine = buildDateGroup("grpDataFine", QStringLiteral(" Data fine intervallo: "), &txtGiornoFine,
                                 &txtMeseFine, &lblAnnoFine);
    lblAnnoInizio->setObjectName(QStringLiteral("lblAnnoInizio"));
    lblAnnoFine->setObjectName(QStringLiteral("lblAnnoFine"));
    txtGiornoInizio->setObjectName(QStringLiteral("txtGiornoInizio"));
    txtMeseInizio->setObjectName(QStringLiteral("txtMeseInizio"));
    txtGiornoFine->setObjectName(QStringLiteral("txtGiornoFine"));
    txtMeseFine->setObjectName(QStringLiteral("txtMeseFine"));
    auto *dates = new QHBoxLayout;
    dates->setSpacing(16);
    dates->addWidget(grpDataInizio);
    dates->addWidget(grpDataFine);

    lblAttendere = new QLabel(QStringLiteral("Caricamento riepilogo in corso. Attendere..."));
    lblAttendere->setObjectName(QStringLiteral("lblAttendere"));
    // Retaining the size while hidden keeps the buttons in place when the waiting text appears or
    // disappears.
    QSizePolicy keepPlace = lblAttendere->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    lblAttendere->setSizePolicy(keepPlace);
    lblAttendere->hide();

    btnVisualizza = new QPushButton(QStringLiteral("Visualizza riepilogo"));
    btnVisualizza->setObjectName(QStringLiteral("btnVisualizza"));
    btnVisualizza->setAutoDefault(true);
    // pressed fires when the button goes down, before clicked, so the waiting text is already up
    // when the work starts.
    connect(btnVisualizza, &QPushButton::pressed, this, &TfrmMenuRiepCosti::btnVisualizzaMouseDown);
    SlotGuard::connect(btnVisualizza, &QPushButton::clicked, this, &TfrmMenuRiepCosti::btnVisualizzaClick);
    btnEsci = new QPushButton(QStringLiteral("Esci"));
    btnEsci->setObjectName(QStringLiteral("btnEsci"));
    btnEsci->setAutoDefault(true);
    SlotGuard::connect(btnEsci, &QPushButton::clicked, this, &TfrmMenuRiepCosti::btnEsciClick);
    auto *commands = new QHBoxLayout;
    commands->addWidget(lblAttendere, 1);
    commands->addWidget(btnVisualizza);
    commands->addWidget(btnEsci);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(36, 24, 36, 24);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addWidget(instruction(QStringLiteral(
        "Indicare l'anno solare di interesse, il nome del cliente e il codice del prodotto o servizio.")));
    layout->addLayout(filters);
    layout->addWidget(instruction(QStringLiteral(
        "Per ottenere il riepilogo di tutti gli importi incassati nell'intervallo di tempo, lasciare in bianco "
        "i campi di testo soprastanti.")));
    layout->addSpacing(8);
    layout->addWidget(instruction(QStringLiteral(
        "Indicare l'intervallo di tempo relativo al periodo da riepilogare in base alla data delle operazioni.")));
    layout->addLayout(dates);
    layout->addSpacing(8);
    layout->addLayout(commands);
    return panel;
}

QGroupBox *TfrmMenuRiepCosti::buildDateGroup(const char *name, const QString &title, QComboBox **day,
                                             QComboBox **month, QLabel **year)
{
    auto *group = new QGroupBox(title);
    group->setObjectName(QLatin1String(name));

    QStringList days;
    // Gives the items "01" to "31". The same 31 days are offered whatever month is chosen.
    for (int d = 1; d <= 31; ++d)
        days.append(QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')));
    // The combos are editable only so they can show text. NoInsert and no completer stop typed
    // text from becoming an item, and index -1 leaves the field blank at start.
    const auto makeCombo = [this](const QStringList &items, int maxLength, int width) {
        auto *combo = new QComboBox;
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        combo->addItems(items);
        combo->setCurrentIndex(-1);
        combo->setMaxVisibleItems(12);
        // Caps the edit text at 2 characters for days and 9 for months.
        combo->lineEdit()->setMaxLength(maxLength);
        combo->setFixedWidth(width);
        // Routes the combo's key and focus events to eventFilter, which handles them through
        // dateFieldKeyDown and dateFieldExit.
        combo->installEventFilter(this);
        // No typing, no pasting: a value comes only from the list.
        FieldGuard::acceptOnly(combo->lineEdit(), FieldInput::Accepts::Nothing);
        return combo;
    };
    *day = makeCombo(days, 2, 70);
    *month = makeCombo(PeriodCheck::monthNames(), 9, 140);
    *year = new QLabel(QStringLiteral("ANNO"));
    // As wide as the widest year, so the panel stands still while the year
    // is typed (three digits, four, none).
    (*year)->ensurePolished();
    // ensurePolished runs first so the metrics use the font the style applies. The width is the
    // wider of "ANNO" and "0000" plus 4 pixels.
    const QFontMetrics metrics((*year)->font());
    (*year)->setFixedWidth(qMax(metrics.horizontalAdvance(QStringLiteral("ANNO")),
                                metrics.horizontalAdvance(QStringLiteral("0000"))) + 4);

    auto *layout = new QHBoxLayout(group);
    layout->setSpacing(8);
    auto *dayLabel = new QLabel(QStringLiteral("Giorno:"));
    dayLabel->setBuddy(*day);
    auto *monthLabel = new QLabel(QStringLiteral("Mese:"));
    monthLabel->setBuddy(*month);
    layout->addWidget(dayLabel);
    layout->addWidget(*day);
    layout->addSpacing(6);
    layout->addWidget(monthLabel);
    layout->addWidget(*month);
    layout->addSpacing(6);
    layout->addWidget(*year);
    layout->addStretch();
    return group;
}

void TfrmMenuRiepCosti::copyYear()
{
    // A blank or all-space year leaves both year labels empty.
    const QString year = Text::trimmed(txtAnno->text());
    lblAnnoInizio->setText(year);
    lblAnnoFine->setText(year);
}

QWidget *TfrmMenuRiepCosti::nextInChain(QWidget *control) const
{
    // Esci is not in the chain. For btnVisualizza, the last entry, or for any control outside the
    // chain, the result is nullptr: with 8 entries the loop checks indexes 0 to 6 only.
    const QWidget *const chain[] = {txtAnno, txtCliente, txtCodice, txtGiornoInizio,
                                    txtMeseInizio, txtGiornoFine, txtMeseFine, btnVisualizza};
    for (int i = 0; i + 1 < int(std::size(chain)); ++i) {
        if (chain[i] == control)
            return const_cast<QWidget *>(chain[i + 1]);
    }
    return nullptr;
}

bool TfrmMenuRiepCosti::dateFieldKeyDown(QComboBox *field, QKeyEvent *event)
{
    // operator[] adds an empty entry the first time a field is seen. The reference stays valid
    // here because nothing else is inserted during the call.
    QString &typed = m_typed[field];
    // last is 30 for the day list (31 items).
    const int last = field->count() - 1;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // With Alt held, Up and Down go to the combo's own handling.
        if (event->modifiers() & Qt::AltModifier)
            return false; // the list opens
    {
        typed.clear();
        // From the item shown: the list forgets its choice when the field
        // takes the focus, the text stays.
        const int shown = field->findText(field->currentText());
        // Worked example: a blank field or text not in the list (shown -1) goes to item 0. Shown 5
        // with Up gives 4. qBound keeps item 0 with Up at 0 and the last item with Down at last.
        field->setCurrentIndex(shown < 0 ? 0 : qBound(0, shown + (event->key() == Qt::Key_Up ? -1 : 1), last));
        return true;
    }
    case Qt::Key_Home:
    case Qt::Key_End:
        typed.clear();
        field->setCurrentIndex(event->key() == Qt::Key_Home ? 0 : last);
        return true;
    // F4 is left to the combo's own handling.
    case Qt::Key_F4:
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on txtMeseFine moves to btnVisualizza. The key is consumed even when nextInChain
        // finds nothing.
        if (QWidget *next = nextInChain(field))
            next->setFocus(Qt::TabFocusReason);
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // Backspace and Delete empty the field completely; no single character is removed.
        typed.clear();
        field->setCurrentIndex(-1);
        field->setEditText(QString());
        return true;
    // These keys reach the combo, so the caret can move and Tab can change focus.
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        break;
    }
    // Typing picks an item of the list by its number or its first letters
    // ("1", "5": the 15th; "mag": Maggio); a character that continues no
    // item starts a new pick. The text is always an item of the list.
    const QString character = event->text();
    // Only a single letter or digit without Ctrl or Alt can pick an item. The pick first tries the
    // characters typed so far plus this one, then this character alone.
    if (character.size() == 1 && character.at(0).isLetterOrNumber()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QStringList items;
        for (int i = 0; i <= last; ++i)
            items.append(field->itemText(i));
        QString candidate = typed + character;
        int index = TypedChoice::pick(items, candidate);
        // If "1", "5" picked the 15th and "3" follows, "153" is tried first; if it picks nothing,
        // "3" is tried alone and becomes the new start.
        if (index < 0) {
            candidate = character;
            index = TypedChoice::pick(items, candidate);
        }
        // A character that picks nothing, even on its own, leaves both the field and the typed
        // text as they were.
        if (index >= 0) {
            typed = candidate;
            field->setCurrentIndex(index);
        }
    }
    // Every other key, Ctrl+V included, is consumed here and never reaches the line edit.
    return true;
}

void TfrmMenuRiepCosti::dateFieldExit(QComboBox *field)
{
    const bool isDay = field == txtGiornoInizio || field == txtGiornoFine;
    const QString text = field->currentText();
    // A day must pass isDayText, and a month must give a month number.
    const bool valid = isDay ? PeriodCheck::isDayText(text) : !PeriodCheck::monthNumber(text).isEmpty();
    // A blank field is left blank; only a text that fits no item is cleared.
    if (!valid && !text.isEmpty()) {
        field->setCurrentIndex(-1);
        field->setEditText(QString());
    }
}

bool TfrmMenuRiepCosti::eventFilter(QObject *watched, QEvent *event)
{
    // Besides textChanged, the year is copied again when the field is left. The event is always
    // passed on.
    if (watched == txtAnno) {
        if (event->type() == QEvent::FocusOut && isFieldFocusChange(event))
            copyYear();
        return QWidget::eventFilter(watched, event);
    }
    auto *field = qobject_cast<QComboBox *>(watched);
    // Other combos are not handled here.
    if (!field || (field != txtGiornoInizio && field != txtMeseInizio && field != txtGiornoFine
                   && field != txtMeseFine))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        // dateFieldKeyDown's return decides whether the combo still sees the key.
        return dateFieldKeyDown(field, static_cast<QKeyEvent *>(event));
    case QEvent::FocusIn:
        if (isFieldFocusChange(event)) {
            // Each entry into the field starts a new multi-character pick.
            m_typed[field].clear();
            // The list starts with no item chosen; the text stays.
            const QString text = field->currentText();
            // The blocker keeps the index change from emitting signals. setEditText puts back the
            // text that setCurrentIndex(-1) cleared, so Up and Down later start from findText.
            const QSignalBlocker blocker(field);
            field->setCurrentIndex(-1);
            field->setEditText(text);
        }
        break;
    case QEvent::FocusOut:
        if (isFieldFocusChange(event))
            dateFieldExit(field);
        break;
    default:
        break;
    }
    // The focus events still reach the combo afterwards, so its own focus handling runs.
    return QWidget::eventFilter(watched, event);
}

void TfrmMenuRiepCosti::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only a show the program asks for resets the fields. A spontaneous show coming from the
    // window system leaves the entries as they are.
    if (!event->spontaneous())
        FormShow();
}

// Resets every field for a new request. The explicit copyYear covers a year field that already
// holds the current year, since setText may then signal no change.
void TfrmMenuRiepCosti::FormShow()
{
    txtCliente->clear();
    txtCodice->clear();
    for (QComboBox *field : {txtGiornoInizio, txtMeseInizio, txtGiornoFine, txtMeseFine}) {
        field->setCurrentIndex(-1);
        field->setEditText(QString());
    }
    txtAnno->setText(QDate::currentDate().toString(QStringLiteral("yyyy")));
    copyYear();
    // The focus goes to the customer field, so the year is prefilled and the cursor starts on the
    // filters.
    txtCliente->setFocus(Qt::OtherFocusReason);
}

void TfrmMenuRiepCosti::btnVisualizzaMouseDown()
{
    lblAttendere->show();
}

void TfrmMenuRiepCosti::btnVisualizzaClick()
{
    try {
        // The labels are emptied first, so an exception from check leaves no dates from an earlier
        // request.
        lblDataInizio->clear();
        lblDataFine->clear();
        PeriodCheck::Input input;
        input.anno = txtAnno->text();
        input.giornoInizio = txtGiornoInizio->currentText();
        input.meseInizio = txtMeseInizio->currentText();
        input.annoInizio = lblAnnoInizio->text();
        input.giornoFine = txtGiornoFine->currentText();
        input.meseFine = txtMeseFine->currentText();
        input.annoFine = lblAnnoFine->text();
        // The check receives the raw year text, while the year labels carry its trimmed copy.
        const PeriodCheck::Outcome outcome = PeriodCheck::check(input);
        lblDataInizio->setText(outcome.dataInizio);
        lblDataFine->setText(outcome.dataFine);
        // On failure the waiting text goes, the message is shown and the focus goes to the field
        // the outcome names. With Focus::None the focus stays where it is.
        if (!outcome.ok) {
            lblAttendere->hide();
            Interaction::current().message(this, outcome.kind, outcome.message);
            QWidget *focus = nullptr;
            switch (outcome.focus) {
            case PeriodCheck::Focus::Anno: focus = txtAnno; break;
            case PeriodCheck::Focus::GiornoInizio: focus = txtGiornoInizio; break;
            case PeriodCheck::Focus::MeseInizio: focus = txtMeseInizio; break;
            case PeriodCheck::Focus::GiornoFine: focus = txtGiornoFine; break;
            case PeriodCheck::Focus::MeseFine: focus = txtMeseFine; break;
            case PeriodCheck::Focus::None: break;
            }
            if (focus)
                focus->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The statement may take a while on a long register: the waiting
        // text is painted before the work starts.
        lblAttendere->show();
        // repaint paints at once, not at the next event loop pass, so the text is visible before
        // the statement reads the register.
        lblAttendere->repaint();
        // The statement needs this window as its parent because its constructor casts the parent
        // to StatementPeriod. It lives until showModal returns, and its done hides the waiting
        // text through statementClosed.
        TfrmRiepCosti statement(this);
        Interaction::current().showModal(&statement);
    } catch (const std::exception &) {
        lblAttendere->hide();
        MessageBox::plain(this, ArchiveErrorText);
    }
}

// The customer and code go out untrimmed. The dates are those of the last successful check.
Statement::Request TfrmMenuRiepCosti::statementRequest() const
{
    Statement::Request request;
    request.customer = txtCliente->text();
    request.code = txtCodice->text();
    request.start = lblDataInizio->text();
    request.end = lblDataFine->text();
    return request;
}

void TfrmMenuRiepCosti::statementClosed()
{
    // Called by the statement's done on every way it closes.
    lblAttendere->hide();
}

void TfrmMenuRiepCosti::btnEsciClick()
{
    close();
}
