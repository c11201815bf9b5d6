/*
 * Runs a search window. The constructor builds a filter panel of FilterCount edits in the same
 * grid cell as the result panel and hides the result panel, so the filters show first. Cerca turns
 * each edit's text into a filter, through the field's prepare function when it has one, scans the
 * archive for records that match, sorts the lines if the window asks for it, fills the list and
 * shows the result panel in place of the filters. The archive name, record layout, line builder
 * and sort choice are fixed per window through the constructor, and m_layout holds a reference, so
 * the layout passed in must outlive the window.
 */
#include "lists/ui/SearchWindow.h"

#include "app/ui/FieldFrame.h"
#include "app/ui/FieldGuard.h"
#include "app/ui/Interaction.h"
#include "app/Text.h"
#include "app/ui/SlotGuard.h"
#include "app/ui/Theme.h"
#include "customers/ArchiveFile.h"
#include "customers/CardStore.h"
#include "lists/ui/ListModel.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

const QString SearchWindow::CountText = QStringLiteral("Il presente riepilogo contiene %1 schede.");

SearchWindow::SearchWindow(const QString &name, const QString &caption, const QString &printTitle,
                           const std::array<SearchField, FilterCount> &filters,
                           const QString &archive, const RecordLayout &layout,
                           ListSearch::LineBuilder line, bool sorted, QWidget *parent)
    : ListWindow(name, caption, printTitle, Kind::Search, parent)
    , m_archive(archive)
    , m_layout(layout)
    , m_line(line)
    , m_sorted(sorted)
{
    // Built after the base constructor, so the filter panel lands in the cell that panContainer
    // already holds; hiding panContainer leaves the filters in view.
    buildFilterPanel(filters);
    panContainer->hide();
    // Run again because the base constructor applied them before the filter widgets existed.
    Theme::apply(this, Theme::Look::List);
    FieldGuard::guardFields(this);
}

void SearchWindow::buildFilterPanel(const std::array<SearchField, FilterCount> &filters)
{
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("panAvvio"));
    panel->setProperty("panel", true);
    panAvvio = panel;

    lblRigo04 = makeLabel(QStringLiteral("lblRigo04"), QStringLiteral(
        "Immettere nei campi prescelti una o pi\u00F9 parole consecutive presenti nelle schede "
        "da trovare e premere il pulsante Cerca."));
    lblRigo05 = makeLabel(QStringLiteral("lblRigo05"),
                          QStringLiteral("Lasciare in bianco tutti gli altri campi."));
    lblRigo06 = makeLabel(QStringLiteral("lblRigo06"), QStringLiteral(
        "Per ogni ricerca \u00E8 possibile utilizzare uno o pi\u00F9 campi contemporaneamente."));
    for (QLabel *label : {lblRigo04, lblRigo05, lblRigo06})
        label->setProperty("hint", true);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(4);
    layout->addWidget(lblRigo04);
    layout->addWidget(lblRigo05);
    layout->addWidget(lblRigo06);
    layout->addSpacing(10);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(1, 1);
    for (int i = 0; i < FilterCount; ++i) {
        const SearchField &entry = filters[size_t(i)];
        // A copy is kept for btnCercaClick, which needs each field number and prepare function
        // later.
        m_filters[size_t(i)] = entry;
        auto *edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("txt") + QLatin1String(entry.name));
        // The filter lets Enter move focus on to the next edit.
        edit->installEventFilter(this);
        filterEdits[size_t(i)] = edit;
        auto *frame = new FieldFrame(edit, QStringLiteral("eff") + QLatin1String(entry.name),
                                     QColor(Theme::Colour::Highlight));
        // Captions are numbered from 01 with two digits: i = 0 gives lblCampo01 and i = 9 gives
        // lblCampo10.
        auto *label = makeLabel(QStringLiteral("lblCampo%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                QString::fromUtf8(entry.label));
        // The buddy lets a mnemonic in the caption focus the edit.
        label->setBuddy(edit);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, i, 0);
        grid->addWidget(frame, i, 1);
    }
    layout->addLayout(grid);
    layout->addStretch();

    lblAttendere = makeLabel(QStringLiteral("lblAttendere"),
                             QStringLiteral("Ricerca schede in corso. Attendere..."));
    lblAttendere->hide();
    // lblConta and lblMemory are placed in no layout; parenting them to the panel keeps them owned
    // while hidden.
    lblConta = makeLabel(QStringLiteral("lblConta"), QStringLiteral("0"), panel);
    lblConta->hide();
    lblMemory = makeLabel(QStringLiteral("lblMemory"), QString(), panel);
    lblMemory->hide();

    btnAnnulla = makeButton(QStringLiteral("btnAnnulla"), QStringLiteral("Chiudi"));
    btnCerca = makeButton(QStringLiteral("btnCerca"), QStringLiteral("Cerca"));
    SlotGuard::connect(btnAnnulla, &QPushButton::clicked, this, &SearchWindow::btnAnnullaClick);
    SlotGuard::connect(btnCerca, &QPushButton::clicked, this, &SearchWindow::btnCercaClick);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblAttendere);
    bottom->addStretch();
    bottom->addWidget(btnAnnulla);
    bottom->addWidget(btnCerca);
    layout->addLayout(bottom);

    panels()->addWidget(panel, 0, 0);

    // Tab runs through the filters, then Chiudi and Cerca, and on into the find edit, whose chain
    // on through the result panel the base already set.
    QList<QWidget *> order;
    for (QLineEdit *edit : filterEdits)
        order.append(edit);
    order << btnAnnulla << btnCerca << txtTrova;
    finishTabOrder(order);
}

void SearchWindow::btnCercaClick()
{
    // The search blocks the window: the notice must be on screen first.
    lblAttendere->show();
    // repaint rather than update, because an update waits for the event loop, which the scan below
    // holds.
    lblAttendere->repaint();

    std::vector<SearchFilters::Filter> filters;
    filters.reserve(FilterCount);
    for (int i = 0; i < FilterCount; ++i) {
        const SearchField &field = m_filters[size_t(i)];
        const QString typed = filterEdits[size_t(i)]->text();
        // Every edit yields a filter, empty text included; inUse below reports how many of them
        // SearchFilters takes into account.
        filters.push_back({field.field, field.prepare ? field.prepare(typed) : typed});
    }
    const SearchFilters search(m_layout, filters);
    lblConta->setText(QString::number(search.inUse()));

    std::vector<ListEntry> entries;
    // Emptied before the scan, so a failure shows only what this search read.
    model()->clear();
    try {
        ListSearch::scan(m_archive, m_layout,
                         [&search](const QByteArray &record) { return search.matches(record); },
                         m_line, entries);
    } catch (const ArchiveError &) {
        // On a read error the lines found so far go into the list, sorted if the window sorts,
        // with no item width; the result panel is not shown and the filter panel stays in front.
        if (m_sorted)
            ListLines::sort(entries);
        fillList(std::move(entries), false);
        MessageBox::plain(this, CardStore::AccessErrorText);
        return;
    }
    if (m_sorted)
        ListLines::sort(entries);
    // Counted before the move leaves entries empty.
    const int found = int(entries.size());
    fillList(std::move(entries), true);
    // e.g. 12 found lines put 12 in place of %1.
    lblTrovate->setText(CountText.arg(found));
    panContainer->show();
    panAvvio->hide();
    // The find edit starts empty for each result.
    txtTrova->clear();
    txtTrova->setFocus(Qt::OtherFocusReason);
}

void SearchWindow::btnAnnullaClick()
{
    reject();
}

void SearchWindow::formShow()
{
    ListWindow::formShow();
    // Focus goes to the first filter edit whenever the window is explicitly shown.
    filterEdits[0]->setFocus(Qt::OtherFocusReason);
}

void SearchWindow::formClose()
{
    ListWindow::formClose();
    lblAttendere->hide();
}

bool SearchWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A press on Cerca shows the notice before the click arrives; the event still goes on to the
    // base filter below.
    if (watched == btnCerca && event->type() == QEvent::MouseButtonPress)
        lblAttendere->show();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (int i = 0; i < FilterCount; ++i) {
                if (watched == filterEdits[size_t(i)]) {
                    // Focus wraps: Enter in the last edit, i = 9, goes to (9 + 1) % 10 = 0, the
                    // first.
                    filterEdits[size_t((i + 1) % FilterCount)]->setFocus(Qt::TabFocusReason);
                    return true;
                }
            }
        }
    }
    // Everything else, including Enter on the buttons, txtTrova and the list, goes to the base
    // filter.
    return ListWindow::eventFilter(watched, event);
}
