// A register record of any length, as an archive made elsewhere may hold it.
#include "FuzzSupport.h"

#include "export/ui/ExpRegistro.h"
#include "register/Money.h"
#include "register/RegisterRecord.h"

#include <QRegularExpression>
#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray record(reinterpret_cast<const char *>(data), qsizetype(size));
    const RecordLayout &layout = RegisterRecord::layout();
    Fuzz::checkRecord(layout, record);
    const QStringList row = TfrmExpRegistro::rowOf(record);
    FUZZ_CHECK(row.size() == 14);

    // A stored card shown and balanced: three amounts in the stored form.
    static const QRegularExpression normal(QStringLiteral("^-?(0|[1-9][0-9]*),[0-9][0-9]$"));
    const Money::Amounts amounts = Money::balance({Fuzz::referenceField(layout, record, RegisterRecord::Dovuto),
                                                   Fuzz::referenceField(layout, record, RegisterRecord::Acconto),
                                                   Fuzz::referenceField(layout, record, RegisterRecord::Saldo)});
    FUZZ_CHECK(normal.match(amounts.balance).hasMatch() || amounts.balance.contains(QLatin1Char('E')));
    return 0;
}
