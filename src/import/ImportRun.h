#pragma once

#include "import/ImportCheck.h"
#include "import/ImportFields.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>
#include <vector>

// An import in its two passes over the file: the check of every row
// against the archive and the rest of the file (nothing written), then the
// writing of what the user chose, as one step under the archive's lock.
// Only the rows' problems are kept between the passes, never the file, so
// a file of any size imports in bounded memory.
namespace ImportRun {

// Called now and then with how far the pass has gone (0 to 1000); false
// stops it (Cancel).
using Progress = std::function<bool(int permille)>;

struct Plan {
    QString path;
    ImportFields::Archive archive = ImportFields::Archive::Customers;
    ImportFields::Mapping mapping;
    // Per data row, in file order, and its row number in the file.
    std::vector<ImportCheck::Problems> problems;
    std::vector<qint64> rowNumbers;
    // Data row -> the archive record it matches by codice fiscale,
    // partita IVA, name and town (-1: none).
    QHash<qint64, std::array<qint64, 3>> matches;
    // How many rows show each problem, and a few of them as examples.
    std::array<qint64, ImportCheck::ProblemCount> counts{};
    std::array<QStringList, ImportCheck::ProblemCount> examples;
    qint64 archiveCount = 0;
    // Why the check stopped (the file could not be read), as the end of an
    // Italian sentence; empty when it read the whole file.
    QString error;
    bool cancelled = false;

    qint64 rows() const { return qint64(problems.size()); }
};

Plan check(const QString &path, ImportFields::Archive archive, const ImportFields::Mapping &mapping,
           const Progress &progress = {});

struct Outcome {
    enum class What { Add, Update, Skip } what = What::Add;
    ImportCheck::Problem reason = ImportCheck::Problem::Count;
    qint64 record = -1; // the archive record an update rewrites
};
Outcome outcomeOf(const Plan &plan, qint64 row, const ImportCheck::Choices &choices);

struct Summary {
    qint64 added = 0;
    qint64 updated = 0;
    qint64 skipped = 0;
    std::array<qint64, ImportCheck::ProblemCount> skippedFor{};
};
Summary summarise(const Plan &plan, const ImportCheck::Choices &choices);
// The summary in Italian, for the question before writing.
QString summaryText(const Plan &plan, const ImportCheck::Choices &choices);

struct Written {
    enum class Status { Done, Cancelled, Failed } status = Status::Failed;
    Summary summary;
    // The copy of safety made before writing ("2026-12-13_05-40-00").
    QString backupName;
    // The report of the rows left out (full path), when there were any.
    QString reportPath;
    // What went wrong, as a whole Italian message; empty when done.
    QString message;
};

// Makes a copy of safety, then writes the plan's cards as the choices say,
// all or nothing: appended in file order in large blocks, updates in place,
// synced to the disk once at the end, under the archive's write lock. On
// any failure or Cancel the archive is given back as it was. The rows left
// out are listed with their reasons in a report beside the archives.
Written write(const Plan &plan, const ImportCheck::Choices &choices, const Progress &progress = {});

// The report's name for an import made at that moment.
QString reportFileName(const QDateTime &when);

} // namespace ImportRun
