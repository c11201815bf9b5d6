// A customer record of any length, as an archive made elsewhere may hold it.
#include "FuzzSupport.h"

#include "customers/CustomerRecord.h"
#include "export/ui/ExpClienti.h"
#include "lists/ListLines.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray record(reinterpret_cast<const char *>(data), qsizetype(size));
    Fuzz::checkRecord(CustomerRecord::layout(), record);
    // The export's row holds the decoded fields, two of them joined.
    const QStringList row = TfrmExpClienti::rowOf(record);
    FUZZ_CHECK(row.size() == TfrmExpClienti::fileColumns().size());
    FUZZ_CHECK(row.at(0) == Fuzz::referenceField(CustomerRecord::layout(), record, CustomerRecord::Cliente));
    return 0;
}
