/*
 * The income statement window, filled once on its first non-spontaneous show from the period
 * window's fields. It reads the register file in order through a Statement::Selection, then puts
 * the taken lines into a list model and shows the customer, the interval and the total. Read
 * failures and damaged-card warnings are queued, so they appear only after the window is on
 * screen. Trova, Stampa, help and Esci work on the lines already loaded. Every close path clears
 * the lines and hides the period window's waiting label.
 */
#include "summary/RiepCosti.h"

#include "app/Formats.h"
#include "app/Guida.h"
#include "app/Interaction.h"
#include "app/PictureButton.h"
#include "app/Text.h"
#include "customers/ArchiveFile.h"
#include "lists/ListModel.h"
#include "register/RegisterRecord.h"
#include "reports/ListPrintout.h"
#include "summary/MenuRiepCosti.h"
#include "summary/Statement.h"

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

// Lines are wider than the list, so they scroll sideways.
constexpr int kItemWidth = 1600;

QLabel *makeLabel(const char *name, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(QLatin1String(name));
    return label;
}

// With autoDefault off, Return in the search field does not press a button of the dialog.
QPushButton *makeButton(const char *name, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The period window is both the parent and the source read in FormShow and touched in done, so it
// must outlive this dialog.
TfrmRiepCosti::TfrmRiepCosti(TfrmMenuRiepCosti *period)
    : QDialog(period)
    , m_period(period)
{
    Formats::apply();
    setObjectName(QStringLiteral("frmRiepCosti"));
    setWindowTitle(QStringLiteral(" Quorvia 3.0 - Riepilogo Entrate"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    // The window state is set before the first show, so it opens maximized.
    setWindowState(Qt::WindowMaximized);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "TfrmRiepCosti { background: #f5e1cc; }"
        "QFrame#panRiepilogo, QFrame#panTotali { background: white; border-radius: 8px; }"
        "QLabel { color: #1b2631; }"
        "QLabel[hint=\"true\"] { color: #6e4a1f; }"
        "QLabel[info=\"true\"] { font-weight: bold; color: #a04000; }"
        "QLineEdit { background: white; border: 1px solid #c9a27a; border-radius: 3px; padding: 3px; }"
        "QPushButton { background: #e67e22; color: white; font-weight: bold; border-radius: 5px; padding: 7px 18px; }"
        "QPushButton:focus { background: #ca6f1e; }"
        "QPushButton#btnEsci { background: #7f8c8d; }"
        "QPushButton#btnEsci:focus { background: #616a6b; }"));

    auto *title = makeLabel("imgTitolo", QStringLiteral("Riepilogo Entrate"));
    title->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold; color: #a04000;"));
    imgGuida = new PictureButton(QStringLiteral("imgGuida"), QString(), QStringLiteral("?"),
                                 QColor(0x2e, 0x86, 0xc1), PictureButton::Style::Arrow);
    imgGuida->setFixedSize(34, 34);
    connect(imgGuida, &PictureButton::clicked, this, &TfrmRiepCosti::imgGuidaClick);
    auto *top = new QHBoxLayout;
    top->addWidget(title);
    top->addStretch();
    top->addWidget(imgGuida);

    auto *hint1 = makeLabel("lblRigo01", QStringLiteral(
        "Immettere una o pi\u00F9 parole consecutive presenti nella scheda in elenco da cercare e premere il "
        "pulsante Trova."));
    auto *hint2 = makeLabel("lblRigo02", QStringLiteral(
        "Per spostarsi sulla voce successiva contenente la stessa chiave di ricerca, fare di nuovo clic su "
        "Trova."));
    for (QLabel *hint : {hint1, hint2})
        hint->setProperty("hint", true);

    txtTrova = new QLineEdit;
    txtTrova->setObjectName(QStringLiteral("txtTrova"));
    btnTrova = makeButton("btnTrova", QStringLiteral("Trova"));
    connect(btnTrova, &QPushButton::clicked, this, &TfrmRiepCosti::btnTrovaClick);
    auto *findRow = new QHBoxLayout;
    findRow->addWidget(txtTrova, 1);
    findRow->addWidget(btnTrova);

    // The model is parented to the dialog, so it goes with it.
    m_lines = new ListModel(this);
    lstRecords = createLineView(m_lines);

    lblTipologia = makeLabel("lblTipologia", QStringLiteral("Cliente selezionato:"));
    titTipologia = makeLabel("titTipologia", QStringLiteral("- - -"));
    infIntervallo = makeLabel("infIntervallo", QStringLiteral("Intervallo selezionato:"));
    lblIntervallo = makeLabel("lblIntervallo", QStringLiteral("Dal gg/mm/aaaa al gg/mm/aaaa"));
    infTotKmPercorsi = makeLabel("infTotKmPercorsi", QStringLiteral("Totale importi:"));
    lblTotCosti = makeLabel("lblTotCosti", QStringLiteral("0,00"));
    lblTotCosti->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotCosti->setMinimumWidth(160);
    lblTotCosti->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: bold; color: #1e8449;"));
    for (QLabel *info : {lblTipologia, infIntervallo, infTotKmPercorsi})
        info->setProperty("info", true);
    lblConta = makeLabel("lblConta", QStringLiteral("0"));
    // The label sits in no layout, so it is parented by hand; it stays hidden and only holds the
    // filter count.
    lblConta->setParent(this);
    lblConta->hide();

    btnStampa = makeButton("btnStampa", QStringLiteral("Stampa riepilogo"));
    connect(btnStampa, &QPushButton::clicked, this, &TfrmRiepCosti::btnStampaClick);
    btnEsci = makeButton("btnEsci", QStringLiteral("Esci"));
    connect(btnEsci, &QPushButton::clicked, this, &TfrmRiepCosti::btnEsciClick);

    auto *totals = new QFrame;
    totals->setObjectName(QStringLiteral("panTotali"));
    auto *grid = new QGridLayout(totals);
    grid->setContentsMargins(14, 8, 14, 8);
    grid->setHorizontalSpacing(10);
    grid->addWidget(lblTipologia, 0, 0);
    grid->addWidget(titTipologia, 0, 1);
    grid->addWidget(infIntervallo, 1, 0);
    grid->addWidget(lblIntervallo, 1, 1);
    grid->addWidget(infTotKmPercorsi, 0, 3);
    grid->addWidget(lblTotCosti, 0, 4);
    grid->setColumnStretch(2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(btnStampa);
    buttons->addWidget(btnEsci);
    grid->addLayout(buttons, 1, 3, 1, 2, Qt::AlignRight);

    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("panRiepilogo"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(14, 10, 14, 12);
    layout->setSpacing(6);
    layout->addLayout(top);
    layout->addWidget(hint1);
    layout->addWidget(hint2);
    layout->addLayout(findRow);
    layout->addWidget(lstRecords, 1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->setSpacing(10);
    outer->addWidget(panel, 1);
    outer->addWidget(totals);

    // Tab runs search field, Trova, list, Stampa, Esci, in the same order as on screen.
    setTabOrder(txtTrova, btnTrova);
    setTabOrder(btnTrova, lstRecords);
    setTabOrder(lstRecords, btnStampa);
    setTabOrder(btnStampa, btnEsci);
}

QString &TfrmRiepCosti::lastSearchKey()
{
    // A function-local static: one key shared by every instance of this window and kept for the
    // whole run, handed to findInLines by reference.
    static QString key;
    return key;
}

void TfrmRiepCosti::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Shows caused by the window system, such as restoring from minimized, are spontaneous and
    // skipped. m_built limits the read to the first show of this instance.
    if (!event->spontaneous() && !m_built)
        FormShow();
}

void TfrmRiepCosti::FormShow()
{
    // Set before reading, so a failed read is not tried again on a later show.
    m_built = true;
    Statement::Request request;
    request.customer = m_period->txtCliente->text();
    request.code = m_period->txtCodice->text();
    request.start = m_period->lblDataInizio->text();
    request.end = m_period->lblDataFine->text();

    Statement::Selection selection(request);
    lblConta->setText(QString::number(selection.filterCount()));
    const QString customer = Text::trimmed(request.customer);
    titTipologia->setText(customer.isEmpty() ? QStringLiteral("- - -") : customer);

    // Any ArchiveError discards what the selection took so far, since the return comes before the
    // list and the total are set.
    try {
        ArchiveFile file(RegisterRecord::FileName, RegisterRecord::Size);
        file.openOrCreate();
        file.readInOrder([&selection](qint64 record, const QByteArray &bytes) {
            selection.take(record, bytes);
            return true;
        });
        file.close();
    } catch (const ArchiveError &) {
        // A register read only in part would give a wrong statement: none is
        // shown, and the user is told once the window is up.
        QMetaObject::invokeMethod(this, [this] { closeUnreadable(); }, Qt::QueuedConnection);
        return;
    }

    const QFontMetrics metrics(lstRecords->font());
    // The entries are moved out, so this is the last use of selection.entries. Each line gets a
    // fixed width of kItemWidth and one text line plus 2 pixels of height.
    m_lines->setEntries(std::move(selection.entries), QSize(kItemWidth, metrics.height() + 2));
    lstRecords->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstRecords->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lblIntervallo->setText(Statement::intervalText(Text::trimmed(request.start), Text::trimmed(request.end)));
    txtTrova->setFocus(Qt::OtherFocusReason);
    // The total is read after the move, and it stays intact because only the entries were moved.
    lblTotCosti->setText(Statement::totalText(selection.total.units()));

    // Damaged cards are named once the statement stands on screen.
    const QString warning = Statement::leftOutWarning(selection.leftOut);
    if (!warning.isEmpty())
        QMetaObject::invokeMethod(this, [this, warning] { warnLeftOut(warning); }, Qt::QueuedConnection);
}

void TfrmRiepCosti::warnLeftOut(const QString &text)
{
    if (isVisible())
        MessageBox::warning(this, text);
}

void TfrmRiepCosti::closeUnreadable()
{
    if (!isVisible())
        return;
    // reject() goes through done, so the empty model and the waiting label are handled as on any
    // other close.
    MessageBox::plain(this, TfrmMenuRiepCosti::ArchiveErrorText);
    reject();
}

int TfrmRiepCosti::selectedRow() const
{
    return selectedLine(lstRecords);
}

void TfrmRiepCosti::selectRow(int row)
{
    selectLine(lstRecords, row);
}

void TfrmRiepCosti::btnTrovaClick()
{
    // The last key is passed by reference, so findInLines can compare it with the new text and
    // keep it across clicks.
    findInLines(this, lstRecords, m_lines, txtTrova->text(), lastSearchKey());
}

QStringList TfrmRiepCosti::printLines() const
{
    // Built from the model's lines and the labels as shown, so the printout matches the screen.
    return Statement::printLines(m_lines->lines(), Text::trimmed(lblIntervallo->text()),
                                 Text::trimmed(lblTotCosti->text()));
}

void TfrmRiepCosti::btnStampaClick()
{
    // Checked before the confirmation, so an empty statement never asks for it.
    if (m_lines->rowCount() == 0) {
        MessageBox::warning(this, QStringLiteral(
            "Operazione di stampa non applicabile: il riepilogo non contiene nessuna voce."));
        return;
    }
    if (!MessageBox::confirm(this, QStringLiteral("Si vuole stampare il presente riepilogo?")))
        return;
    ListPrintout::print(this, QStringLiteral("Riepilogo entrate"), printLines(),
                        ListPrintout::Variant::IncomeStatement);
}

void TfrmRiepCosti::imgGuidaClick()
{
    showHelp(this, HelpTopic::Entrate);
}

void TfrmRiepCosti::btnEsciClick()
{
    reject();
}

// Every close passes here (Esci, title bar, an unreadable register), so the lines are always freed
// and the period window's waiting label hidden.
void TfrmRiepCosti::done(int result)
{
    m_lines->clear();
    m_period->lblAttendere->hide();
    QDialog::done(result);
}

void TfrmRiepCosti::keyPressEvent(QKeyEvent *event)
{
    // Escape would drop a statement that may have taken long to build: the
    // window closes through Esci or its title bar.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event keeps QDialog from seeing Escape, which would otherwise reject the
        // dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
