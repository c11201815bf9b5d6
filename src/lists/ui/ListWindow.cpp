#include "lists/ui/ListWindow.h"

#include "app/Formats.h"
#include "app/ui/SlotGuard.h"
#include "customers/ArchiveFile.h"
#include "lists/ui/ListModel.h"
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
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>


namespace {

// Long lines scroll sideways rather than being cut at the list's edge.
constexpr int ItemWidth = 1600;

bool isEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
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
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(1000, 640);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "ListWindow { background: #dfe8f1; }"
        "QFrame[panel=\"true\"] { background: #d6eaf8; border: 1px solid #aed0ea; border-radius: 8px; }"
        "QLabel { color: #1b2631; }"
        "QLabel[hint=\"true\"] { color: #1f4e79; }"
        "QLineEdit { background: white; border: 1px solid #9fb6cd; border-radius: 3px; padding: 3px; }"
        "QPushButton { background: #1f4e79; color: white; border: none; border-radius: 5px;"
        " padding: 6px 18px; min-width: 80px; font-weight: bold; }"
        "QPushButton:hover { background: #2e86c1; }"
        "QPushButton:focus { border: 2px solid #f39c12; }"
        "QListView { background: white; border: 1px solid #9fb6cd; }"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 14, 14, 14);
    m_panels = new QGridLayout;
    m_panels->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(m_panels);
    buildContainer(kind);
}

QPushButton *ListWindow::makeButton(const QString &name, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    // Enter in an edit never presses a button; Enter on a focused button does.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->installEventFilter(this);
    return button;
}

QLabel *ListWindow::makeLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

void ListWindow::buildContainer(Kind kind)
{
    panContainer = new QFrame;
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->setProperty("panel", true);

    lblRigo01 = makeLabel(QStringLiteral("lblRigo01"), QStringLiteral(
        "Immettere una o pi\u00F9 parole consecutive presenti nella scheda in elenco da cercare "
        "e premere il pulsante Trova."));
    lblRigo02 = makeLabel(QStringLiteral("lblRigo02"), QStringLiteral(
        "Per spostarsi sulla voce successiva contenente la stessa chiave di ricerca, "
        "fare di nuovo clic su Trova."));
    lblRigo03 = makeLabel(QStringLiteral("lblRigo03"), QStringLiteral(
        "Per richiamare i dati di una scheda, selezionarla con un doppio clic."));
    for (QLabel *label : {lblRigo01, lblRigo02, lblRigo03})
        label->setProperty("hint", true);

    txtTrova = new QLineEdit;
    txtTrova->setObjectName(QStringLiteral("txtTrova"));
    txtTrova->installEventFilter(this);
    btnTrova = makeButton(QStringLiteral("btnTrova"), QStringLiteral("Trova"));
    btnStampa = makeButton(QStringLiteral("btnStampa"), QStringLiteral("Stampa"));
    btnChiudi = makeButton(QStringLiteral("btnChiudi"), QStringLiteral("Chiudi"));
    SlotGuard::connect(btnTrova, &QPushButton::clicked, this, &ListWindow::btnTrovaClick);
    SlotGuard::connect(btnStampa, &QPushButton::clicked, this, &ListWindow::btnStampaClick);
    SlotGuard::connect(btnChiudi, &QPushButton::clicked, this, &ListWindow::btnChiudiClick);

    lstRecords = createLineView(m_model);
    lstRecords->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(panContainer);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(6);
    layout->addWidget(lblRigo01);
    layout->addWidget(lblRigo02);
    auto *findRow = new QHBoxLayout;
    findRow->addWidget(txtTrova, 1);
    findRow->addWidget(btnTrova);
    layout->addLayout(findRow);
    layout->addWidget(lstRecords, 1);
    layout->addWidget(lblRigo03);
    auto *bottom = new QHBoxLayout;
    if (kind == Kind::Search) {
        lblTrovate = makeLabel(QStringLiteral("lblTrovate"),
                               QStringLiteral("Il presente elenco contiene 0 schede."));
        QFont bold = lblTrovate->font();
        bold.setBold(true);
        lblTrovate->setFont(bold);
        bottom->addWidget(lblTrovate);
    }
    bottom->addStretch();
    bottom->addWidget(btnStampa);
    bottom->addWidget(btnChiudi);
    layout->addLayout(bottom);

    m_panels->addWidget(panContainer, 0, 0);

    if (kind == Kind::Search)
        finishTabOrder({txtTrova, btnTrova, lstRecords, btnStampa, btnChiudi});
    else
        finishTabOrder({txtTrova, lstRecords, btnStampa, btnTrova, btnChiudi});
}

void ListWindow::finishTabOrder(const QList<QWidget *> &order)
{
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
    QSize itemSize;
    if (complete) {
        const QFontMetrics metrics(lstRecords->font());
        itemSize = QSize(ItemWidth, metrics.height() + 2);
    }
    m_model->setEntries(std::move(entries), itemSize);
    if (complete) {
        lstRecords->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        lstRecords->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
}

void ListWindow::btnTrovaClick()
{
    findInLines(this, lstRecords, m_model, txtTrova->text(), lastFindKey());
}

Report::Template ListWindow::printout() const
{
    return ListPrintout::fill(m_printTitle, lines());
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
    if (row < 0) {
        reject();
        return;
    }
    try {
        openCard(m_model->entries()[size_t(row)].record);
    } catch (const ArchiveError &) {
        // The card can no longer be read: the window just closes.
        reject();
        return;
    }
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

void ListWindow::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        if (QScreen *screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
    }
    QDialog::setVisible(visible);
}

void ListWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        formShow();
}

void ListWindow::done(int result)
{
    formClose();
    QDialog::done(result);
}

void ListWindow::keyPressEvent(QKeyEvent *event)
{
    // The window is left through its own commands only.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool ListWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtTrova && isEnter(event)) {
        btnTrova->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (auto *button = qobject_cast<QPushButton *>(watched); button && isEnter(event)) {
        button->click();
        return true;
    }
    if (watched == lstRecords->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        SlotGuard::run([this] { lstRecordsDblClick(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
