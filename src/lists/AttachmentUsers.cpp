/*
 * Finds the customer and register cards whose attached-file fields name a given file. describe
 * trims the name and calls scan on each archive in turn, customers first. Each call passes a
 * lambda that words a matching card, and scan appends one line per match to the list both share.
 */
#include "lists/AttachmentUsers.h"

#include "app/Text.h"
#include "customers/ArchiveFile.h"
#include "customers/CustomerRecord.h"
#include "register/RegisterRecord.h"

#include <QFileInfo>
#include <functional>

namespace AttachmentUsers {

namespace {

// Windows and macOS keep "Fattura.pdf" and "fattura.pdf" as one file.
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseSensitive;
#endif

void scan(const QString &archive, const RecordLayout &layout, int firstFileField,
          const QString &fileName, const std::function<QString(const QByteArray &, qint64)> &describeCard,
          QStringList &lines)
{
    // An archive not yet on disk is skipped here, because openOrCreate below would otherwise
    // create an empty one just to look inside it.
    if (!QFileInfo::exists(ArchiveFile::pathFor(archive)))
        return;
    ArchiveFile file(archive, layout.recordSize());
    file.openOrCreate();
    file.readInOrder([&](qint64 record, const QByteArray &bytes) {
        // Each card has three file fields from firstFileField on; break stops at the first match,
        // so a card naming the file twice gives one line.
        for (int field = firstFileField; field < firstFileField + 3; ++field) {
            if (layout.decodeField(bytes, field).compare(fileName, kFileNameCase) == 0) {
                // The card number is shown counting from 1, one more than the record number the
                // reader passes.
                lines.append(describeCard(bytes, record + 1));
                break;
            }
        }
        return true;
    });
    file.close();
}

} // namespace

QStringList describe(const QString &fileName)
{
    QStringList lines;
    const QString name = Text::trimmed(fileName);
    // A blank name matches nothing, so neither archive is opened.
    if (name.isEmpty())
        return lines;
    const RecordLayout &customers = CustomerRecord::layout();
    scan(CustomerRecord::FileName, customers, CustomerRecord::File01, name,
         [&customers](const QByteArray &bytes, qint64 position) {
             return QStringLiteral("scheda cliente n. %1: %2")
                 .arg(position)
                 .arg(customers.decodeField(bytes, CustomerRecord::Cliente));
         },
         lines);
    const RecordLayout &takings = RegisterRecord::layout();
    scan(RegisterRecord::FileName, takings, RegisterRecord::File01, name,
         [&takings](const QByteArray &bytes, qint64 position) {
             QString line = QStringLiteral("scheda del Registro Incassi n. %1: %2")
                                .arg(position)
                                .arg(takings.decodeField(bytes, RegisterRecord::Cliente));
             const QString date = takings.decodeField(bytes, RegisterRecord::Data);
             if (!date.isEmpty())
                 line += QStringLiteral(", ") + date;
             return line;
         },
         lines);
    return lines;
}

} // namespace AttachmentUsers
