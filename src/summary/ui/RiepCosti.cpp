/*
 * Shows the income statement for the period window that is its parent; the constructor refuses any
 * other parent. On the first show the program asks for, FormShow takes the request from that
 * window and reads the register in order into a Statement::Selection. It then fills the list, the
 * interval and the total from the selection. A read failure and any records left out are reported
 * through queued calls, so their messages come once the window is on screen. Search, print and
 * chart work from the filled lines and the same request. done clears the lines and tells the
 * period window the statement has closed.
 */
#include "summary/ui/RiepCosti.h"

#include "app/ui/FieldGuard.h"
#include "app/Formats.h"
#include "app/ui/CommandKeys.h"
#include "app/ui/Guida.h"
#include "app/ui/Interaction.h"
#include "app/ui/PictureButton.h"
#include "app/Text.h"
#include "app/ui/SlotGuard.h"
#include "app/ui/Theme.h"
#include "customers/ArchiveFile.h"
#include "lists/ui/ListModel.h"
#include "lists/ui/ListPanel.h"
#include "register/RegisterRecord.h"
#include "reports/ui/ListPrintout.h"
#include "summary/ui/StatementPeriod.h"
#include "summary/Statement.h"
#include "summary/ui/Grafico.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <stdexcept>

using ListPanel::makeButton;
using ListPanel::makeLabel;

// The dynamic_cast cross-casts from the QWidget side to the StatementPeriod base. It yields
// nullptr for any other parent, and the logic_error follows.
TfrmRiepCosti::TfrmRiepCosti(QWidget *period)
    : QDialog(period)
    , m_period(dynamic_cast<StatementPeriod *>(period))
{
    if (!m_period)
        throw std::logic_error("the income statement opens from the period window only");
    Formats::apply();
    setObjectName(QStringLiteral("frmRiepCosti"));
    setWindowTitle(QStringLiteral(" Quorvia 3.0 - Riepilogo Entrate"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);

    auto *title = makeLabel("imgTitolo", QStringLiteral("Riepilogo Entrate"));
    imgGuida = new PictureButton(QStringLiteral("imgGuida"), QString(), QStringLiteral("?"),
                                 QColor(Theme::Colour::Blue), PictureButton::Style::Arrow);
    imgGuida->setFixedSize(34, 34);
    SlotGuard::connect(imgGuida, &PictureButton::clicked, this, &TfrmRiepCosti::imgGuidaClick);
    CommandKeys::bind(this, imgGuida);
    auto *top = new QHBoxLayout;
    top->addWidget(title);
    top->addStretch();
    top->addWidget(imgGuida);

    m_lines = new ListModel(this);
    const ListPanel::Controls list = ListPanel::build(m_lines);
    txtTrova = list.txtTrova;
    btnTrova = list.btnTrova;
    lstRecords = list.lstRecords;
    SlotGuard::connect(btnTrova, &QPushButton::clicked, this, &TfrmRiepCosti::btnTrovaClick);

    lblTipologia = makeLabel("lblTipologia", QStringLiteral("Cliente selezionato:"));
    titTipologia = makeLabel("titTipologia", QStringLiteral("- - -"));
    infIntervallo = makeLabel("infIntervallo", QStringLiteral("Intervallo selezionato:"));
    lblIntervallo = makeLabel("lblIntervallo", QStringLiteral("Dal gg/mm/aaaa al gg/mm/aaaa"));
    infTotKmPercorsi = makeLabel("infTotKmPercorsi", QStringLiteral("Totale importi:"));
    lblTotCosti = makeLabel("lblTotCosti", QStringLiteral("0,00"));
    lblTotCosti->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotCosti->setMinimumWidth(160);
    for (QLabel *info : {lblTipologia, infIntervallo, infTotKmPercorsi})
        info->setProperty("info", true);
    // lblConta keeps the selection's filter count out of sight. It is placed in no layout, so
    // setParent(this) is what ties it to the dialog.
    lblConta = makeLabel("lblConta", QStringLiteral("0"));
    lblConta->setParent(this);
    lblConta->hide();

    btnStampa = makeButton("btnStampa", QStringLiteral("Stampa riepilogo"));
    SlotGuard::connect(btnStampa, &QPushButton::clicked, this, &TfrmRiepCosti::btnStampaClick);
    btnGrafico = makeButton("btnGrafico", QStringLiteral("Grafico"));
    btnGrafico->setToolTip(QStringLiteral(
        "Mostra in un grafico gli incassi del periodo mese per mese, accanto a quelli dell'anno precedente."));
    SlotGuard::connect(btnGrafico, &QPushButton::clicked, this, &TfrmRiepCosti::btnGraficoClick);
    btnEsci = makeButton("btnEsci", QStringLiteral("Esci"));
    SlotGuard::connect(btnEsci, &QPushButton::clicked, this, &TfrmRiepCosti::btnEsciClick);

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
    buttons->addWidget(btnGrafico);
    buttons->addWidget(btnEsci);
    grid->addLayout(buttons, 1, 3, 1, 2, Qt::AlignRight);

    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("panRiepilogo"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(14, 10, 14, 12);
    layout->setSpacing(6);
    layout->addLayout(top);
    ListPanel::addTo(layout, list);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->setSpacing(10);
    outer->addWidget(panel, 1);
    outer->addWidget(totals);

    setTabOrder(txtTrova, btnTrova);
    setTabOrder(btnTrova, lstRecords);
    setTabOrder(lstRecords, btnStampa);
    setTabOrder(btnStampa, btnGrafico);
    setTabOrder(btnGrafico, btnEsci);
    Theme::apply(this, Theme::Look::Statement);
    FieldGuard::guardFields(this);
}

// One function-local static shared by every statement window, so the last search key outlives
// closing and reopening the window.
QString &TfrmRiepCosti::lastSearchKey()
{
    static QString key;
    return key;
}

void TfrmRiepCosti::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_built limits the load to the first program-requested show; later shows keep the list as it
    // is.
    if (!event->spontaneous() && !m_built)
        FormShow();
}

void TfrmRiepCosti::FormShow()
{
    // m_built is set before reading, so a failed read is not tried again on a later show.
    m_built = true;
    const Statement::Request request = m_period->statementRequest();

    Statement::Selection selection(request);
    lblConta->setText(QString::number(selection.filterCount()));
    const QString customer = Text::trimmed(request.customer);
    titTipologia->setText(customer.isEmpty() ? QStringLiteral("- - -") : customer);

    try {
        ArchiveFile file(RegisterRecord::FileName, RegisterRecord::Size);
        file.openOrCreate();
        // The callback hands every record to the selection and returns true for each one.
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

    // The entries are moved into the list; total and leftOut, read below, are separate members of
    // the selection.
    ListPanel::fill(lstRecords, m_lines, std::move(selection.entries), true);
    lblIntervallo->setText(Statement::intervalText(Text::trimmed(request.start), Text::trimmed(request.end)));
    txtTrova->setFocus(Qt::OtherFocusReason);
    lblTotCosti->setText(Statement::totalText(selection.total.units()));

    // Damaged cards are named once the statement stands on screen.
    const QString warning = Statement::leftOutWarning(selection.leftOut);
    // An empty warning means nothing was left out, and no message is queued.
    if (!warning.isEmpty())
        QMetaObject::invokeMethod(this, [this, warning] { warnLeftOut(warning); }, Qt::QueuedConnection);
}

void TfrmRiepCosti::warnLeftOut(const QString &text)
{
    // The window may have closed before the queued call runs; then no warning is shown.
    if (isVisible())
        MessageBox::warning(this, text);
}

void TfrmRiepCosti::closeUnreadable()
{
    if (!isVisible())
        return;
    MessageBox::plain(this, StatementPeriod::ArchiveErrorText);
    // reject runs through done, so the period window still hides its waiting text.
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
    findInLines(this, lstRecords, m_lines, txtTrova->text(), lastSearchKey());
}

QStringList TfrmRiepCosti::printLines() const
{
    return Statement::printLines(m_lines->lines(), Text::trimmed(lblIntervallo->text()),
                                 Text::trimmed(lblTotCosti->text()));
}

void TfrmRiepCosti::btnStampaClick()
{
    // Printing an empty statement is refused before asking for confirmation.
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

void TfrmRiepCosti::btnGraficoClick()
{
    // The chart reads the register with the statement's own filters and period.
    TfrmGrafico::open(this, m_period->statementRequest());
}

void TfrmRiepCosti::imgGuidaClick()
{
    showHelp(this, HelpTopic::Entrate);
}

void TfrmRiepCosti::btnEsciClick()
{
    reject();
}

// Every way the dialog closes passes through done: Esci, Escape, the close button and
// closeUnreadable. The lines are cleared and the period window is told before the dialog finishes.
void TfrmRiepCosti::done(int result)
{
    m_lines->clear();
    m_period->statementClosed();
    QDialog::done(result);
}

void TfrmRiepCosti::keyPressEvent(QKeyEvent *event)
{
    // Escape is "Esci".
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        btnEsciClick();
        return;
    }
    QDialog::keyPressEvent(event);
}
