/*
 * Lists the customers flagged for recontact. Each time the window is shown, formShow scans the
 * customer archive, keeps the records whose Ricontatta flag is yes, turns each into a line with
 * ListLines::recontactLine, sorts the lines and fills the list. Opening a line reads that card
 * back from the archive and passes it to the opener's customer card.
 */
#include "lists/ui/Ricontatta.h"

#include "app/ui/HandBack.h"
#include "customers/ArchiveFile.h"
#include "customers/CardStore.h"
#include "customers/CustomerRecord.h"
#include "lists/ui/ListModel.h"
#include "lists/ListSearch.h"

#include <QLineEdit>

const QString TfrmRicontatta::PrintTitle = QStringLiteral("Riepilogo persone da ricontattare");

TfrmRicontatta::TfrmRicontatta(QWidget *parent)
    : ListWindow(QStringLiteral("frmRicontatta"), QStringLiteral(" Riepilogo persone da ricontattare"),
                 PrintTitle, Kind::List, parent)
{
}

QString &TfrmRicontatta::lastFindKey()
{
    // A function-local static gives one key shared by every instance of this window, created on
    // first use.
    static QString key;
    return key;
}

void TfrmRicontatta::formShow()
{
    ListWindow::formShow();
    std::vector<ListEntry> entries;
    // Emptied before the scan, so a failed scan shows only the lines this showing read.
    model()->clear();
    const RecordLayout &layout = CustomerRecord::layout();
    try {
        ListSearch::scan(
            CustomerRecord::FileName, layout,
            [&layout](const QByteArray &record) {
                return ListSearch::flagIsYes(layout, record, CustomerRecord::Ricontatta);
            },
            &ListLines::recontactLine, entries);
    } catch (const ArchiveError &) {
        // No message: the lines read so far stay.
        ListLines::sort(entries);
        // false leaves out the item width and forced scroll bars, and focus stays where it was.
        fillList(std::move(entries), false);
        return;
    }
    ListLines::sort(entries);
    fillList(std::move(entries), true);
    txtTrova->setFocus(Qt::OtherFocusReason);
}

void TfrmRicontatta::openCard(qint64 record)
{
    const QStringList values = CardStore::read(CustomerRecord::FileName, CustomerRecord::layout(), record);
    // The opener receives record + 1, e.g. 1 for record 0.
    HandBack::opener<HandBack::CustomerCard>(this).ShowCustomerCard(values, record + 1);
}
