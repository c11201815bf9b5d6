// The readers of .xlsx and .ods workbooks (and of whatever else a file
// brought in for import may be) over any bytes: no crash, no hang, memory
// bounded, and every row given out is tidy.
//
// Input: the bytes of the file.
#include "FuzzSupport.h"

#include "app/Text.h"
#include "import/TableReader.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = QDir(Fuzz::programFolder()).filePath(QStringLiteral("import.bin"));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    }
    QString error;
    auto reader = TableReader::open(path, &error);
    if (!reader) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    QStringList row;
    int rows = 0;
    // A repeated row of an .ods may stand for many: a few thousand show the
    // reader's behaviour.
    while (rows < 5000 && reader->next(row)) {
        ++rows;
        FUZZ_CHECK(!row.isEmpty() && !row.constLast().isEmpty());
        FUZZ_CHECK(row.size() <= 16384);
        for (const QString &cell : row)
            FUZZ_CHECK(cell == Text::trimmed(cell));
    }
    FUZZ_CHECK(reader->progress() >= 0 && reader->progress() <= 1000);
    return 0;
}
