/*
 * Builds and lays out the find-and-list panel shared by the list windows. build creates the hint
 * labels, the find edit with its button, and the line view bound to the given model; addTo places
 * them in a vertical layout; fill loads the model. The widgets are created without parents, and
 * adding them to a layout that is installed on a widget reparents them. fill sizes items from the
 * view's font, so it needs the view that build made.
 */
#include "lists/ui/ListPanel.h"

#include "lists/ui/ListModel.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace ListPanel {

Controls build(ListModel *model)
{
    Controls controls;
    controls.lblRigo01 = makeLabel(QStringLiteral("lblRigo01"), QStringLiteral(
        "Immettere una o pi\u00F9 parole consecutive presenti nella scheda in elenco da cercare "
        "e premere il pulsante Trova."));
    controls.lblRigo02 = makeLabel(QStringLiteral("lblRigo02"), QStringLiteral(
        "Per spostarsi sulla voce successiva contenente la stessa chiave di ricerca, "
        "fare di nuovo clic su Trova."));
    for (QLabel *label : {controls.lblRigo01, controls.lblRigo02})
        label->setProperty("hint", true);
    controls.txtTrova = new QLineEdit;
    controls.txtTrova->setObjectName(QStringLiteral("txtTrova"));
    controls.btnTrova = makeButton(QStringLiteral("btnTrova"), QStringLiteral("Trova"));
    controls.lstRecords = createLineView(model);
    return controls;
}

void addTo(QVBoxLayout *layout, const Controls &controls)
{
    layout->addWidget(controls.lblRigo01);
    layout->addWidget(controls.lblRigo02);
    auto *findRow = new QHBoxLayout;
    // Stretch 1 gives the edit the row's spare width while the button keeps its own size.
    findRow->addWidget(controls.txtTrova, 1);
    findRow->addWidget(controls.btnTrova);
    layout->addLayout(findRow);
    layout->addWidget(controls.lstRecords, 1);
}

void fill(QListView *view, ListModel *model, std::vector<ListEntry> entries, bool complete)
{
    QSize itemSize;
    // Only a complete list gets a fixed item size: width ItemWidth, height the font's line height
    // plus 2 pixels, e.g. 16 + 2 = 18 for a 16-pixel line. A partial list keeps an invalid size,
    // so rows are measured from their text.
    if (complete) {
        const QFontMetrics metrics(view->font());
        itemSize = QSize(ItemWidth, metrics.height() + 2);
    }
    model->setEntries(std::move(entries), itemSize);
    // Forced on after the reset; the view was built with the horizontal bar off.
    if (complete) {
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
}

QLabel *makeLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QPushButton *makeButton(const QString &name, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    // Both flags are cleared: with autoDefault on, a button would become the default whenever it
    // takes focus in a dialog.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace ListPanel
