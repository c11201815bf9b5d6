/*
 * Implements the base dialog of the list windows. The constructor builds the result panel from
 * ListPanel, puts it in a grid cell that subclasses may share with their own panels, and wires
 * Trova, Stampa and Chiudi through SlotGuard. Keyboard and double-click handling go through one
 * event filter, installed on the edit, the buttons, the list and its viewport, which turns Enter
 * into a focus move, a button click or opening a card. Showing clears the find key, every way out
 * through done empties the model, and opening a card defers to the subclass's openCard, accepting
 * the dialog when it succeeds.
 */
#include "lists/ui/ListWindow.h"

#include "app/ui/FieldGuard.h"
#include "app/Formats.h"
#include "app/ui/FixedWindow.h"
#include "app/ui/SlotGuard.h"
#include "app/ui/Theme.h"
#include "customers/ArchiveFile.h"
#include "lists/ui/ListModel.h"
#include "lists/ui/ListPanel.h"
#include "reports/ui/ListPrintout.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>


namespace {

// Only key presses count, and both the main Return key and the keypad Enter are taken as Enter.
bool isEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // The type check above makes the cast to QKeyEvent valid.
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

ListWindow::ListWindow(const QString &name, const QString &caption, const QString &printTitle,
                       Kind kind, QWidget *parent)
    : QDialog(parent)
    , m_model(new ListModel(this))
    , m_printTitle(printTitle)
{
    Formats::apply();
    setObjectName(name);
    setWindowTitle(caption);
    FixedWindow::setUp(this, FixedWindow::Centre::OnScreen, QSize(1000, 640));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 14, 14, 14);
    m_panels = new QGridLayout;
    m_panels->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(m_panels);
    // buildContainer adds to m_panels, so the grid must exist before it runs.
    buildContainer(kind);
    Theme::apply(this, Theme::Look::List);
    FieldGuard::guardFields(this);
}

QPushButton *ListWindow::makeButton(const QString &name, const QString &text)
{
    // Enter in an edit never presses a button; Enter on a focused button does.
    QPushButton *button = ListPanel::makeButton(name, text);
    // The filter lets eventFilter turn Enter on this button into a click.
    button->installEventFilter(this);
    return button;
}

QLabel *ListWindow::makeLabel(const QString &name, const QString &text, QWidget *parent)
{
    return ListPanel::makeLabel(name, text, parent);
}

void ListWindow::buildContainer(Kind kind)
{
    panContainer = new QFrame;
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->setProperty("panel", true);

    const ListPanel::Controls list = ListPanel::build(m_model);
    lblRigo01 = list.lblRigo01;
    lblRigo02 = list.lblRigo02;
    txtTrova = list.txtTrova;
    btnTrova = list.btnTrova;
    lstRecords = list.lstRecords;
    lblRigo03 = makeLabel(QStringLiteral("lblRigo03"), QStringLiteral(
        "Per richiamare i dati di una scheda, selezionarla con un doppio clic oppure evidenziarla e premere Invio."));
    lblRigo03->setProperty("hint", true);

    // txtTrova and btnTrova come from ListPanel rather than this class's makeButton, so they get
    // the filter here.
    txtTrova->installEventFilter(this);
    btnTrova->installEventFilter(this);
    btnStampa = makeButton(QStringLiteral("btnStampa"), QStringLiteral("Stampa"));
    btnChiudi = makeButton(QStringLiteral("btnChiudi"), QStringLiteral("Chiudi"));
    SlotGuard::connect(btnTrova, &QPushButton::clicked, this, &ListWindow::btnTrovaClick);
    SlotGuard::connect(btnStampa, &QPushButton::clicked, this, &ListWindow::btnStampaClick);
    SlotGuard::connect(btnChiudi, &QPushButton::clicked, this, &ListWindow::btnChiudiClick);

    // Double-clicks arrive at the viewport and key presses at the view itself, so both are
    // filtered.
    lstRecords->viewport()->installEventFilter(this);
    lstRecords->installEventFilter(this);

    auto *layout = new QVBoxLayout(panContainer);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(6);
    ListPanel::addTo(layout, list);
    layout->addWidget(lblRigo03);
    auto *bottom = new QHBoxLayout;
    // Kept so addFootLine can insert labels ahead of the stretch added next.
    m_foot = bottom;
    bottom->addStretch();
    bottom->addWidget(btnStampa);
    bottom->addWidget(btnChiudi);
    layout->addLayout(bottom);

    m_panels->addWidget(panContainer, 0, 0);
    if (kind == Kind::Search) {
        lblTrovate = addFootLine(QStringLiteral("lblTrovate"));
        lblTrovate->setText(QStringLiteral("Il presente elenco contiene 0 schede."));
    }

    // As the panel reads: the find key with "Trova" beside it, the list,
    // the buttons at its foot.
    finishTabOrder({txtTrova, btnTrova, lstRecords, btnStampa, btnChiudi});
}

QLabel *ListWindow::addFootLine(const QString &name)
{
    // Foot labels start empty. m_footLines counts those already inserted, so the first goes at
    // index 0 and the next at 1, each ahead of the stretch; in a search window lblTrovate takes
    // index 0.
    QLabel *label = makeLabel(name, QString());
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    // After the other foot lines, before the stretch that pushes the buttons
    // to the right.
    m_foot->insertWidget(m_footLines++, label);
    return label;
}

void ListWindow::finishTabOrder(const QList<QWidget *> &order)
{
    // Links each widget to the next: n widgets make n - 1 links, and a list of one or none sets
    // nothing.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QStringList ListWindow::lines() const
{
    return m_model->lines();
}

int ListWindow::selectedRow() const
{
    return selectedLine(lstRecords);
}

void ListWindow::selectRow(int row)
{
    selectLine(lstRecords, row);
}

void ListWindow::fillList(std::vector<ListEntry> entries, bool complete)
{
    ListPanel::fill(lstRecords, m_model, std::move(entries), complete);
}

void ListWindow::btnTrovaClick()
{
    // lastFindKey returns a key by reference, so findInLines writes this find's key back into it.
    findInLines(this, lstRecords, m_model, txtTrova->text(), lastFindKey());
}

QStringList ListWindow::printLines() const
{
    return lines();
}

Report::Template ListWindow::printout() const
{
    // printLines is virtual, so a window that adds lines after the list gets them in the printout
    // too.
    return ListPrintout::fill(m_printTitle, printLines());
}

// No question first; an empty list prints its title and footer.
void ListWindow::btnStampaClick()
{
    Report::print(this, printout().prepare());
}

void ListWindow::btnChiudiClick()
{
    reject();
}

void ListWindow::lstRecordsDblClick()
{
    const int row = selectedRow();
    // With no line selected the window closes without opening anything.
    if (row < 0) {
        reject();
        return;
    }
    try {
        // The row comes from the view's selection, so it indexes the model's current entries;
        // record is the archive position stored with that line.
        openCard(m_model->entries()[size_t(row)].record);
    } catch (const ArchiveError &) {
        // The card can no longer be read: the window just closes.
        reject();
        return;
    }
    // accept goes through done, which empties the list through formClose.
    accept();
}

void ListWindow::formShow()
{
    lastFindKey().clear();
    txtTrova->clear();
}

void ListWindow::formClose()
{
    m_model->clear();
}

void ListWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, e.g. restoring a minimized window; only
    // an explicit show runs formShow, so a restore neither clears the key nor rebuilds a
    // subclass's list.
    if (!event->spontaneous())
        formShow();
}

void ListWindow::done(int result)
{
    // accept, reject and close all end in done, so the list is emptied on every way out.
    formClose();
    QDialog::done(result);
}

void ListWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape is "Chiudi", on either panel.
    if (event->key() == Qt::Key_Escape) {
        // Handled here, so Escape runs the same slot as the Chiudi button instead of QDialog's own
        // Escape handling.
        event->accept();
        btnChiudiClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool ListWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the find edit moves focus to Trova rather than searching; a second Enter then
    // clicks it through the branch below.
    if (watched == txtTrova && isEnter(event)) {
        btnTrova->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Covers every filtered push button; returning true keeps the dialog from treating Enter as a
    // default-button press.
    if (auto *button = qobject_cast<QPushButton *>(watched); button && isEnter(event)) {
        button->click();
        return true;
    }
    // Enter on a selected line opens its card, as a double-click does.
    if (watched == lstRecords && isEnter(event)) {
        // Enter on the list with no selection is swallowed and does nothing.
        if (selectedRow() >= 0)
            SlotGuard::run([this] { lstRecordsDblClick(); });
        return true;
    }
    // A double-click anywhere on the viewport takes the same path; with no selection,
    // lstRecordsDblClick closes the window.
    if (watched == lstRecords->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        SlotGuard::run([this] { lstRecordsDblClick(); });
        return true;
    }
    // Every other event goes on unchanged.
    return QDialog::eventFilter(watched, event);
}
