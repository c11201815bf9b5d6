/*
 * Lists the register records flagged to be settled and totals their balances. formShow scans the
 * register archive, and the scan's filter both picks records by the DaSaldare flag and adds each
 * picked record's Saldo to a running total in cents, counting those it cannot add. The total text
 * is kept in m_total, shown in the foot line, and appended by printLines after the list's lines,
 * so Stampa prints it too.
 */
#include "lists/ui/Sospese.h"

#include "app/ui/HandBack.h"
#include "customers/ArchiveFile.h"
#include "customers/CardStore.h"
#include "lists/ui/ListModel.h"
#include "lists/ListSearch.h"
#include "register/Money.h"
#include "register/RegisterRecord.h"

#include <QLabel>
#include <QLineEdit>

const QString TfrmSospese::PrintTitle = QStringLiteral("Riepilogo conti da saldare");

namespace {

// "€ 1.130,50", with a word on the balances that could not be read and are
// therefore not in it.
QString totalText(Money::Cents total, int unreadable)
{
    QString text = QStringLiteral("\u20AC ") + Money::centsText(total);
    // One unreadable balance gets the singular wording and more get their count; zero adds
    // nothing.
    if (unreadable == 1)
        text += QStringLiteral(" (esclusa 1 scheda con il saldo non leggibile)");
    else if (unreadable > 1)
        text += QStringLiteral(" (escluse %1 schede con il saldo non leggibile)").arg(unreadable);
    return text;
}

} // namespace

TfrmSospese::TfrmSospese(QWidget *parent)
    : ListWindow(QStringLiteral("frmSospese"), QStringLiteral(" Riepilogo conti da saldare"), PrintTitle,
                 Kind::List, parent)
{
    // Made after the base has built the foot row, so the label sits to the left of the buttons.
    lblTotale = addFootLine(QStringLiteral("lblTotale"));
}

QString &TfrmSospese::lastFindKey()
{
    // One key shared by every instance of this window.
    static QString key;
    return key;
}

void TfrmSospese::formShow()
{
    ListWindow::formShow();
    std::vector<ListEntry> entries;
    model()->clear();
    const RecordLayout &layout = RegisterRecord::layout();
    // Captured by reference in the filter below; they add up over every record the scan visits.
    Money::Cents total = 0;
    int unreadable = 0;
    bool complete = true;
    try {
        ListSearch::scan(
            RegisterRecord::FileName, layout,
            [&](const QByteArray &record) {
                if (!ListSearch::flagIsYes(layout, record, RegisterRecord::DaSaldare))
                    return false;
                // A balance that addCents rejects is left out of the total and counted: with three
                // flagged records and one unreadable, the total sums two and says one card is
                // excluded.
                if (!Money::addCents(total, layout.decodeField(record, RegisterRecord::Saldo)))
                    ++unreadable;
                return true;
            },
            &ListLines::settleLine, entries);
    } catch (const ArchiveError &) {
        // No message: the lines read so far stay, and the total says so.
        complete = false;
    }
    // Reached on success and after a read error alike, so whatever was summed before the error is
    // kept.
    m_total = totalText(total, unreadable);
    if (!complete)
        m_total += QStringLiteral(" (archivio letto solo in parte)");
    lblTotale->setText(QStringLiteral("Totale da saldare: ") + m_total);
    // A partial list gets no item width or forced scroll bars, and focus is left where it was.
    fillList(std::move(entries), complete);
    if (complete)
        txtTrova->setFocus(Qt::OtherFocusReason);
}

QStringList TfrmSospese::printLines() const
{
    QStringList all = lines();
    // The separator and total follow the list lines, so the printout repeats the total that the
    // foot line shows.
    all.append(QStringLiteral("- - - - - - - - - - - - - - - -"));
    all.append(QStringLiteral("TOTALE DA SALDARE:  ") + m_total);
    return all;
}

void TfrmSospese::openCard(qint64 record)
{
    const QStringList values = CardStore::read(RegisterRecord::FileName, RegisterRecord::layout(), record);
    // The opener receives record + 1, e.g. 1 for record 0.
    HandBack::opener<HandBack::RegisterCard>(this).ShowRegisterCard(values, record + 1);
}
