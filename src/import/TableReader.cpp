/*
 * Opens a table file and chooses its reader by sniffing its first bytes: workbooks go to
 * WorkbookReader, HTML tables to HtmlTableReader, other binary files are refused, and anything
 * else is read as CSV. FileReader lets the chosen reader own the QFile it reads, so callers hold a
 * single unique_ptr.
 */
#include "import/TableReader.h"

#include "app/Text.h"
#include "import/CsvReader.h"
#include "import/HtmlTableReader.h"
#include "import/WorkbookReader.h"

#include <QFile>

namespace {

// A reader that owns the file it reads.
template <class Reader>
class FileReader : public Reader {
public:
    explicit FileReader(std::unique_ptr<QFile> file)
        : Reader(*file)
        , m_file(std::move(file))
    {
    }

private:
    // Declared after the reader part, but the reader only keeps a reference
    // and does not read in its destructor.
    std::unique_ptr<QFile> m_file;
};

// Skips a leading UTF-8 byte order mark and blanks, then looks only at the first 512 bytes in
// lower case; an XML head counts only when an html tag appears within them.
bool looksLikeHtml(QByteArray head)
{
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    head = head.trimmed().left(512).toLower();
    return head.startsWith("<html") || head.startsWith("<!doctype html") || head.startsWith("<table")
        || (head.startsWith("<?xml") && head.contains("<html"));
}

} // namespace

TableReader::~TableReader() = default;

// Keeps only the first reason, so a later failure cannot hide what went wrong first; returns false
// so that callers can return it directly.
bool TableReader::fail(const QString &reason)
{
    if (m_error.isEmpty())
        m_error = reason;
    return false;
}

// Trims each cell, then drops trailing empty cells: {"a ", "", " "} becomes {"a"}.
void tidyRow(QStringList &row)
{
    for (QString &cell : row)
        cell = Text::trimmed(cell);
    while (!row.isEmpty() && row.constLast().isEmpty())
        row.removeLast();
}

std::unique_ptr<TableReader> TableReader::open(const QString &path, QString *error)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("il file non si lascia aprire (") + file->errorString() + QLatin1Char(')');
        return nullptr;
    }
    // peek leaves the bytes unread, so the chosen reader starts from the beginning of the file.
    const QByteArray head = file->peek(4096);
    if (head.startsWith("PK\x03\x04")) {
        // The workbook reader opens the path itself, so this handle is closed first.
        file.reset();
        return WorkbookReader::open(path, error);
    }
    if (head.startsWith("\xD0\xCF\x11\xE0")) {
        *error = QStringLiteral("il file \u00E8 nel vecchio formato di Excel (97-2003): aprirlo nel foglio di "
                                "calcolo e salvarlo come .xlsx o .csv");
        return nullptr;
    }
    // Checked after the workbook signature, so only other PK files count here.
    if (head.startsWith("%PDF") || head.startsWith("PK")) {
        *error = QStringLiteral("il file non \u00E8 un testo n\u00E9 un foglio di calcolo");
        return nullptr;
    }
    if (looksLikeHtml(head)) {
        auto reader = std::make_unique<FileReader<HtmlTableReader>>(std::move(file));
        reader->start();
        return reader;
    }
    auto reader = std::make_unique<FileReader<CsvReader>>(std::move(file));
    if (!reader->start()) {
        *error = reader->error();
        return nullptr;
    }
    return reader;
}
