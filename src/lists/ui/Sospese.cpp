#include "lists/ui/Sospese.h"

#include "app/ui/HandBack.h"
#include "customers/ArchiveFile.h"
#include "customers/CardStore.h"
#include "lists/ui/ListModel.h"
#include "lists/ListSearch.h"
#include "register/RegisterRecord.h"

#include <QLineEdit>

const QString TfrmSospese::PrintTitle = QStringLiteral("Riepilogo conti da saldare");

TfrmSospese::TfrmSospese(QWidget *parent)
    : ListWindow(QStringLiteral("frmSospese"), QStringLiteral(" Riepilogo conti da saldare"), PrintTitle,
                 Kind::List, parent)
{
}

QString &TfrmSospese::lastFindKey()
{
    static QString key;
    return key;
}

void TfrmSospese::formShow()
{
    ListWindow::formShow();
    std::vector<ListEntry> entries;
    model()->clear();
    const RecordLayout &layout = RegisterRecord::layout();
    try {
        ListSearch::scan(
            RegisterRecord::FileName, layout,
            [&layout](const QByteArray &record) {
                return ListSearch::flagIsYes(layout, record, RegisterRecord::DaSaldare);
            },
            &ListLines::registerLine, entries);
    } catch (const ArchiveError &) {
        // No message: the lines read so far stay.
        fillList(std::move(entries), false);
        return;
    }
    fillList(std::move(entries), true);
    txtTrova->setFocus(Qt::OtherFocusReason);
}

void TfrmSospese::openCard(qint64 record)
{
    const QStringList values = CardStore::read(RegisterRecord::FileName, RegisterRecord::layout(), record);
    HandBack::opener<HandBack::RegisterCard>(this).ShowRegisterCard(values, record + 1);
}
