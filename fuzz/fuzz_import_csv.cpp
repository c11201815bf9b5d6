// The CSV reader of the import over any bytes: it never fails on a row it
// gave out, every row is tidy (cells trimmed, no empty cell at the end, no
// empty row; its length as a record stores it is what the import's check
// counts), and the rows written back as a plain CSV (UTF-8, ";", every
// cell quoted) read back as the same rows.
//
// Input: the bytes of a CSV or TXT file.
#include "FuzzSupport.h"

#include "app/Text.h"
#include "customers/CustomerRecord.h"
#include "import/CsvReader.h"

#include <QBuffer>

namespace {

QList<QStringList> readRows(const QByteArray &bytes, bool *ok)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CsvReader reader(buffer);
    QList<QStringList> rows;
    *ok = reader.start();
    if (!*ok)
        return rows;
    QStringList row;
    while (reader.next(row) && rows.size() < 10000)
        rows.append(row);
    *ok = reader.error().isEmpty();
    FUZZ_CHECK(reader.progress() >= 0 && reader.progress() <= 1000);
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    bool ok = false;
    const QList<QStringList> rows = readRows(QByteArray(reinterpret_cast<const char *>(data), int(size)), &ok);
    for (const QStringList &row : rows) {
        FUZZ_CHECK(!row.isEmpty());
        FUZZ_CHECK(!row.constLast().isEmpty());
        for (const QString &cell : row) {
            FUZZ_CHECK(cell == Text::trimmed(cell));
            // The length check of the import counts what the record stores.
            const RecordLayout &layout = CustomerRecord::layout();
            for (const int field : {int(CustomerRecord::Sesso), int(CustomerRecord::CapRes), int(CustomerRecord::Cliente)})
                FUZZ_CHECK(layout.fits(field, cell) == (Text::toCp1252(cell).size() <= layout.capacity(field)));
        }
    }
    if (!ok)
        return 0;
    QByteArray written;
    for (const QStringList &row : rows) {
        QStringList quoted;
        for (QString cell : row)
            quoted.append(QLatin1Char('"') + cell.replace(QLatin1Char('"'), QLatin1String("\"\""))
                          + QLatin1Char('"'));
        written += quoted.join(QLatin1Char(';')).toUtf8() + "\r\n";
    }
    bool again = false;
    const QList<QStringList> back = readRows(written, &again);
    // A cell with a character that has no UTF-8 form (a lone surrogate from
    // a damaged file) cannot be written back the same.
    if (QString::fromUtf8(written).toUtf8() == written) {
        FUZZ_CHECK(again);
        FUZZ_CHECK(back == rows);
    }
    return 0;
}
