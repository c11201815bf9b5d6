/*
 * Imports the rows of a table file into the customer or register archive in two passes that share
 * only a Plan. check indexes the archive's duplicate keys, converts every data row and records its
 * problems, row number and matching archive records. outcomeOf, summarise and summaryText turn
 * that plan and the user's per-problem choices into add, update or skip without reading the file
 * again. write then makes a backup, rereads the file under the archive's write lock, insists that
 * each row still agrees with the plan, and on any failure or Cancel restores the archive from the
 * mark and the saved records.
 */
#include "import/ImportRun.h"

#include "app/AtomicFile.h"
#include "app/ProgramFolder.h"
#include "backup/Backups.h"
#include "customers/ArchiveFile.h"
#include "customers/CustomerRecord.h"
#include "import/TableReader.h"
#include "register/RegisterRecord.h"

#include <QDateTime>
#include <QSet>

namespace ImportRun {

using ImportCheck::Choice;
using ImportCheck::Problem;
using ImportFields::Archive;

namespace {

// Appended cards go to the archive in blocks of this many.
constexpr int BatchRecords = 1024;
// Each problem keeps the first three rows that show it as examples; later rows still count in
// Plan::counts.
constexpr int ExamplesPerProblem = 3;

const RecordLayout &layoutOf(Archive archive)
{
    return archive == Archive::Customers ? CustomerRecord::layout() : RegisterRecord::layout();
}

QString fileNameOf(Archive archive)
{
    return archive == Archive::Customers ? CustomerRecord::FileName : RegisterRecord::FileName;
}

// Reports progress every so many rows; false once the user cancelled.
class Ticker {
public:
    // The progress callback and the reader are held by reference, so both must outlive the ticker;
    // each pass builds it after them on its own stack.
    Ticker(const Progress &progress, const TableReader &reader, int from, int to)
        : m_progress(progress)
        , m_reader(reader)
        , m_from(from)
        , m_to(to)
    {
    }
    bool tick()
    {
        if (!m_progress || ++m_rows % 256 != 0)
            return true;
        // Maps the reader's position, taken as parts per thousand, onto this pass's stretch: with
        // from 0, to 990 and the reader at 500, it reports 990 * 500 / 1000 = 495. The
        // multiplication comes before the division so that narrow stretches still move.
        return m_progress(m_from + (m_to - m_from) * m_reader.progress() / 1000);
    }

private:
    const Progress &m_progress;
    const TableReader &m_reader;
    int m_from;
    int m_to;
    // Counts every tick, so the callback runs only on the 256th, 512th, … row; a cancel takes
    // effect at the next such row.
    qint64 m_rows = 0;
};

// The archive's cards by the keys duplicates are found by.
struct ArchiveIndex {
    // Each key maps to the first record number in file order that has it, since later records with
    // the same key are not inserted.
    QHash<QString, qint64> codFisc;
    QHash<QString, qint64> partitaIva;
    QHash<QString, qint64> nameTown;
    QHash<QString, qint64> operation;
    qint64 count = 0;
};

// Reads the whole archive once in record order, creating an empty archive when there is none;
// ArchiveError from the file reaches the caller.
ArchiveIndex indexArchive(Archive archive)
{
    ArchiveIndex index;
    const RecordLayout &layout = layoutOf(archive);
    ArchiveFile file(fileNameOf(archive), layout.recordSize());
    file.openOrCreate();
    file.readInOrder([&](qint64 n, const QByteArray &bytes) {
        const QStringList fields = layout.decode(bytes);
        const auto note = [n](QHash<QString, qint64> &keys, const QString &key) {
            if (!key.isEmpty() && !keys.contains(key))
                keys.insert(key, n);
        };
        note(index.codFisc, ImportCheck::codFiscKey(archive, fields));
        note(index.partitaIva, ImportCheck::partitaIvaKey(archive, fields));
        note(index.nameTown, ImportCheck::nameTownKey(archive, fields));
        note(index.operation, ImportCheck::operationKey(archive, fields));
        return true;
    });
    // The record count is taken after the read, so it covers every record the index was built
    // from.
    index.count = file.count();
    file.close();
    return index;
}

// The fields the mapping fills: an update replaces only those.
QSet<int> mappedFields(Archive archive, const ImportFields::Mapping &mapping)
{
    QSet<int> fields;
    const auto &targets = ImportFields::targets(archive);
    for (const int t : mapping.columns) {
        if (t < 0)
            continue;
        // A column that also leaves a province code marks the province field as mapped, so an
        // update takes that code too.
        fields.insert(targets[size_t(t)].field);
        if (targets[size_t(t)].provinceField >= 0)
            fields.insert(targets[size_t(t)].provinceField);
    }
    return fields;
}

// Semicolon-separated line ending in CR LF; a cell holding a semicolon, quote or line break is
// quoted with its quotes doubled, so a"b becomes "a""b".
QByteArray csvLine(const QStringList &cells)
{
    QStringList quoted;
    for (QString cell : cells) {
        if (cell.contains(QLatin1Char(';')) || cell.contains(QLatin1Char('"')) || cell.contains(QLatin1Char('\n'))
            || cell.contains(QLatin1Char('\r')))
            cell = QLatin1Char('"') + cell.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
        quoted.append(cell);
    }
    return quoted.join(QLatin1Char(';')).toUtf8() + "\r\n";
}

// %1 takes the archive error's own text.
const QString FullDiskText = QStringLiteral(
    "Attenzione: non \u00E8 stato possibile scrivere l'archivio (%1).\r\n\r\n"
    "L'importazione \u00E8 stata annullata e l'archivio \u00E8 rimasto com'era. Liberare spazio sul disco e "
    "riprovare.");

} // namespace

// Writes nothing. A plan that comes back with an error or cancelled holds only the rows read up to
// that point.
Plan check(const QString &path, Archive archive, const ImportFields::Mapping &mapping, const Progress &progress)
{
    Plan plan;
    plan.path = path;
    plan.archive = archive;
    plan.mapping = mapping;
    ArchiveIndex index;
    try {
        // An archive that cannot be read stops the check before the file is opened, leaving a plan
        // with no rows.
        index = indexArchive(archive);
    } catch (const ArchiveError &) {
        plan.error = QStringLiteral("l'archivio non si lascia leggere");
        return plan;
    }
    plan.archiveCount = index.count;
    auto reader = TableReader::open(path, &plan.error);
    if (!reader)
        return plan;
    // The check uses the whole 0 to 1000 range; write keeps 990 to 1000 for its last steps.
    Ticker ticker(progress, *reader, 0, 1000);
    QSet<QString> codFisc, partitaIva, nameTown, operation;
    QStringList row;
    bool first = true;
    while (reader->next(row)) {
        // With a header row, the first row read is headings and never becomes a card, a problem or
        // a row number.
        if (first && mapping.headerRow) {
            first = false;
            continue;
        }
        first = false;
        if (!ticker.tick()) {
            plan.cancelled = true;
            return plan;
        }
        ImportCheck::Card card = ImportCheck::convert(archive, mapping, row);
        // Slots hold the archive record matched by codice fiscale, partita IVA and name with town,
        // in that order; outcomeOf reads them by the same order.
        std::array<qint64, 3> match{-1, -1, -1};
        // An empty key is never a duplicate. The first row of the file with a key goes into inFile
        // unflagged, and only later rows with the same key get the in-file problem.
        const auto duplicate = [&](const QString &key, QHash<QString, qint64> &inArchive, QSet<QString> &inFile,
                                   Problem archiveProblem, Problem fileProblem, int slot) {
            if (key.isEmpty())
                return;
            const auto found = inArchive.constFind(key);
            if (found != inArchive.constEnd()) {
                card.problems.set(size_t(archiveProblem));
                card.details.append(ImportCheck::problemText(archiveProblem) + QStringLiteral(" (scheda ")
                                    + QString::number(found.value() + 1) + QLatin1Char(')'));
                // A slot of -1 records the problem without a match, so such a row can never be
                // updated.
                if (slot >= 0)
                    match[size_t(slot)] = found.value();
            }
            if (inFile.contains(key)) {
                card.problems.set(size_t(fileProblem));
                card.details.append(ImportCheck::problemText(fileProblem));
            } else {
                inFile.insert(key);
            }
        };
        if (archive == Archive::Customers) {
            duplicate(ImportCheck::codFiscKey(archive, card.fields), index.codFisc, codFisc,
                      Problem::SameCodFiscInArchive, Problem::SameCodFiscInFile, 0);
            duplicate(ImportCheck::partitaIvaKey(archive, card.fields), index.partitaIva, partitaIva,
                      Problem::SamePartitaIvaInArchive, Problem::SamePartitaIvaInFile, 1);
            duplicate(ImportCheck::nameTownKey(archive, card.fields), index.nameTown, nameTown,
                      Problem::SameNameTownInArchive, Problem::SameNameTownInFile, 2);
        } else {
            // Takings share a customer's codice fiscale by nature: only the
            // same operation twice is a duplicate.
            duplicate(ImportCheck::operationKey(archive, card.fields), index.operation, operation,
                      Problem::SameOperationInArchive, Problem::SameOperationInFile, -1);
        }
        // The zero-based data row is the plan's size before this row is pushed, which keeps
        // problems, rowNumbers and the keys of matches aligned.
        const qint64 n = plan.rows();
        plan.problems.push_back(card.problems);
        plan.rowNumbers.push_back(reader->rowNumber());
        // Only rows that matched something are stored, so matches stays small when most rows are
        // new.
        if (match != std::array<qint64, 3>{-1, -1, -1})
            plan.matches.insert(n, match);
        for (int p = 0; p < ImportCheck::ProblemCount; ++p) {
            if (!card.problems.test(size_t(p)))
                continue;
            ++plan.counts[size_t(p)];
            if (plan.examples[size_t(p)].size() < ExamplesPerProblem) {
                const QString text = ImportCheck::problemText(Problem(p));
                QString detail;
                // The detail shown is the last one starting with the problem's text, so an archive
                // duplicate's example carries its record number, shown one-based as scheda.
                for (const QString &d : card.details)
                    if (d.startsWith(text))
                        detail = d;
                plan.examples[size_t(p)].append(QStringLiteral("riga ") + QString::number(reader->rowNumber())
                                                + QStringLiteral(": ") + detail);
            }
        }
    }
    // Empty when the reader reached the end of the file; otherwise the plan covers only the rows
    // before the failure.
    plan.error = reader->error();
    if (progress)
        progress(1000);
    return plan;
}

// The row is the plan's zero-based data row. Skip wins over update: the first problem, in problem
// order, whose choice is Skip decides. Example: a row with the same codice fiscale in the archive
// set to Update and the same name and town in the file set to Skip is skipped for the latter.
Outcome outcomeOf(const Plan &plan, qint64 row, const ImportCheck::Choices &choices)
{
    Outcome outcome;
    const ImportCheck::Problems &problems = plan.problems[size_t(row)];
    for (int p = 0; p < ImportCheck::ProblemCount; ++p) {
        if (problems.test(size_t(p)) && choices[size_t(p)] == Choice::Skip) {
            outcome.what = Outcome::What::Skip;
            outcome.reason = Problem(p);
            return outcome;
        }
    }
    // Updates are tried by codice fiscale, then partita IVA, then name and town; a row with none
    // of these set to Update is added.
    const Problem byMatch[] = {Problem::SameCodFiscInArchive, Problem::SamePartitaIvaInArchive,
                               Problem::SameNameTownInArchive};
    for (int slot = 0; slot < 3; ++slot) {
        const Problem p = byMatch[slot];
        if (problems.test(size_t(p)) && choices[size_t(p)] == Choice::Update) {
            outcome.what = Outcome::What::Update;
            outcome.reason = p;
            // The match is present whenever this problem is set, because check records the problem
            // and the slot together.
            outcome.record = plan.matches.value(row)[size_t(slot)];
            return outcome;
        }
    }
    return outcome;
}

Summary summarise(const Plan &plan, const ImportCheck::Choices &choices)
{
    Summary summary;
    for (qint64 row = 0; row < plan.rows(); ++row) {
        const Outcome outcome = outcomeOf(plan, row, choices);
        switch (outcome.what) {
        case Outcome::What::Add: ++summary.added; break;
        case Outcome::What::Update: ++summary.updated; break;
        case Outcome::What::Skip:
            ++summary.skipped;
            ++summary.skippedFor[size_t(outcome.reason)];
            break;
        }
    }
    return summary;
}

QString summaryText(const Plan &plan, const ImportCheck::Choices &choices)
{
    const Summary summary = summarise(plan, choices);
    const bool customers = plan.archive == Archive::Customers;
    QString text = QStringLiteral("Righe lette: %1.\r\nSchede da aggiungere: %2.\r\n").arg(plan.rows()).arg(summary.added);
    // Only customer cards can be updated, so the register summary leaves the line out.
    if (customers)
        text += QStringLiteral("Schede da aggiornare: %1.\r\n").arg(summary.updated);
    text += QStringLiteral("Righe da saltare: %1.").arg(summary.skipped);
    for (int p = 0; p < ImportCheck::ProblemCount; ++p)
        if (summary.skippedFor[size_t(p)] > 0)
            text += QStringLiteral("\r\n - ") + ImportCheck::problemText(Problem(p)) + QStringLiteral(": ")
                + QString::number(summary.skippedFor[size_t(p)]);
    return text;
}

QString reportFileName(const QDateTime &when)
{
    // Dashes and underscores instead of colons keep the timestamp usable in a file name.
    return QStringLiteral("Importazione_") + when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"))
        + QStringLiteral("_righe_saltate.csv");
}

Written write(const Plan &plan, const ImportCheck::Choices &choices, const Progress &progress)
{
    Written written;
    written.summary = summarise(plan, choices);
    // The pass may be cancelled before anything is done, even the backup.
    if (progress && !progress(0)) {
        written.status = Written::Status::Cancelled;
        return written;
    }

    // Nothing is written unless a backup was made first; a busy archive gets its own wording
    // instead of the backup's reason.
    const Backups::Result backup = Backups::createNow();
    if (!backup) {
        written.message = QStringLiteral("Attenzione: non \u00E8 stato possibile fare la copia di sicurezza prima "
                                         "dell'importazione (")
            + (backup.status == Backups::Result::Status::Busy ? QStringLiteral("l'archivio \u00E8 in uso da un'altra postazione")
                                                              : backup.reason)
            + QStringLiteral(").\r\n\r\nNon \u00E8 stato importato nulla.");
        return written;
    }
    written.backupName = backup.name;

    const Archive archive = plan.archive;
    const RecordLayout &layout = layoutOf(archive);
    const QSet<int> mapped = mappedFields(archive, plan.mapping);
    QByteArray report;
    // UTF-8 byte order mark, so that spreadsheet programs read the accented text of the report
    // correctly.
    report += "\xEF\xBB\xBF";
    report += csvLine({QStringLiteral("Riga"), QStringLiteral("Motivo"), QStringLiteral("Contenuto della riga")});

    QString error;
    // The file is read again from the start; only the plan survived the check, not its rows.
    auto reader = TableReader::open(plan.path, &error);
    if (!reader) {
        written.message = QStringLiteral("Attenzione: il file non si lascia pi\u00F9 leggere (") + error
            + QStringLiteral(").\r\n\r\nNon \u00E8 stato importato nulla.");
        return written;
    }

    ArchiveFile file(fileNameOf(archive), layout.recordSize());
    ArchiveFile::Mark mark;
    // Each record's contents from before its update, in the order the updates were made, for
    // giveBack.
    std::vector<std::pair<qint64, QByteArray>> replaced; // updated records as they were
    const auto giveBack = [&]() {
        try {
            // Restores in reverse order, so a record updated twice ends with its contents from
            // before the first update. Errors here are swallowed so that the rollback to the mark
            // still runs.
            for (auto it = replaced.rbegin(); it != replaced.rend(); ++it)
                file.replaceRecord(it->first, it->second);
        } catch (const ArchiveError &) {
        }
        file.rollBack(mark);
    };
    try {
        file.lockForWriting();
        file.openOrCreate();
        // The mark is taken after locking and before any write, so rolling back to it drops
        // everything appended in this run.
        mark = file.mark();
    } catch (const ArchiveBusy &) {
        written.message = QStringLiteral("Attenzione: l'archivio \u00E8 in uso da un'altra postazione.\r\n\r\n"
                                         "Non \u00E8 stato importato nulla: riprovare tra qualche istante.");
        return written;
    } catch (const ArchiveError &e) {
        written.message = FullDiskText.arg(QString::fromStdString(e.what()));
        return written;
    }

    Ticker ticker(progress, *reader, 0, 990);
    QByteArray batch;
    // Appends are gathered into blocks of BatchRecords records; updates are written at once, in
    // place.
    batch.reserve(BatchRecords * layout.recordSize());
    QStringList row;
    bool first = true;
    qint64 n = 0;
    try {
        while (reader->next(row)) {
            if (first && plan.mapping.headerRow) {
                first = false;
                continue;
            }
            first = false;
            if (!ticker.tick()) {
                giveBack();
                written.status = Written::Status::Cancelled;
                return written;
            }
            const ImportCheck::Card card = ImportCheck::convert(archive, plan.mapping, row);
            // The row must still agree with the check: a row past the plan's end, a problem that
            // convert reports now but the check did not record, or a different row number in the
            // file all mean the file changed. The throw undoes everything written so far.
            if (n >= plan.rows() || (card.problems & ~plan.problems[size_t(n)]).any()
                || plan.rowNumbers[size_t(n)] != reader->rowNumber())
                throw std::runtime_error("changed");
            const Outcome outcome = outcomeOf(plan, n, choices);
            // n moves on before skip or update so that it stays the plan's row for every data row,
            // whichever outcome follows.
            ++n;
            if (outcome.what == Outcome::What::Skip) {
                report += csvLine(QStringList{QString::number(reader->rowNumber()),
                                              ImportCheck::problemText(outcome.reason)}
                                  + row);
                continue;
            }
            if (outcome.what == Outcome::What::Update) {
                const QByteArray before = file.read(outcome.record);
                QStringList fields = layout.decode(before);
                // Only mapped fields with a non-empty cell overwrite the record, so an empty cell
                // in the file never blanks what the card already holds.
                for (const int f : mapped)
                    if (!card.fields[f].isEmpty())
                        fields[f] = card.fields[f];
                // The old contents are saved before the replace, so that a failed replace is
                // undone too.
                replaced.emplace_back(outcome.record, before);
                file.replaceRecord(outcome.record, layout.encode(fields));
                continue;
            }
            batch += layout.encode(card.fields);
            // Example: with 1024 records per block, the 1024th appended card writes the block and
            // starts a new one; the remainder is appended after the loop.
            if (batch.size() >= BatchRecords * layout.recordSize()) {
                file.appendRecords(batch);
                batch.clear();
            }
        }
        // A read error or fewer rows than the check saw is a changed file as well, caught before
        // the last block and the sync.
        if (!reader->error().isEmpty() || n != plan.rows())
            throw std::runtime_error("changed");
        if (!batch.isEmpty())
            file.appendRecords(batch);
        // The only sync to disk, after all appends and updates; a failure here also rolls
        // everything back.
        file.sync();
        file.close();
    } catch (const ArchiveError &e) {
        giveBack();
        written.message = FullDiskText.arg(QString::fromStdString(e.what()));
        return written;
    } catch (const std::runtime_error &) {
        giveBack();
        written.message = QStringLiteral(
            "Attenzione: il file \u00E8 cambiato o non si lascia pi\u00F9 leggere dopo il controllo.\r\n\r\n"
            "Non \u00E8 stato importato nulla: ripetere l'importazione.");
        return written;
    }

    // The report is written only when rows were skipped. A report that cannot be written leaves
    // reportPath empty but does not undo the import, which is already on disk.
    if (written.summary.skipped > 0) {
        const QString name = reportFileName(QDateTime::currentDateTime());
        const QString reportPath = ProgramFolder::filePath(name);
        if (AtomicFile::replace(reportPath, report))
            written.reportPath = reportPath;
    }
    if (progress)
        progress(1000);
    written.status = Written::Status::Done;
    return written;
}

} // namespace ImportRun
