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

    // A stored card shown and balanced: three amounts in the stored form, or
    // the card as it stands with the field at fault named.
    static const QRegularExpression normal(QStringLiteral("^-?(0|[1-9][0-9]*),[0-9][0-9]$"));
    const Money::Amounts fields = {Fuzz::referenceField(layout, record, RegisterRecord::Dovuto),
                                   Fuzz::referenceField(layout, record, RegisterRecord::Acconto),
                                   Fuzz::referenceField(layout, record, RegisterRecord::Saldo)};
    Money::AmountField unreadable = Money::AmountField::None;
    const Money::Amounts amounts = Money::balance(fields, &unreadable);
    if (unreadable == Money::AmountField::None) {
        FUZZ_CHECK(normal.match(amounts.balance).hasMatch() || amounts.balance.contains(QLatin1Char('E')));
    } else {
        FUZZ_CHECK(amounts.due == fields.due && amounts.deposit == fields.deposit
                   && amounts.balance == fields.balance);
        QString value;
        FUZZ_CHECK(!Money::fieldValue(unreadable == Money::AmountField::Due ? fields.due : fields.deposit, &value)
                   || unreadable == Money::AmountField::Balance);
    }
    return 0;
}
