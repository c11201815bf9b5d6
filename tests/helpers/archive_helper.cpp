// Another running copy of the program, as far as the archives see it: the
// tests start it as a separate process to write an archive through the same
// save path as the card windows, or to hold an archive's lock.
//
//   archive_helper <folder> append <count> <tag>
//       prints "ready", waits for a line on its input, then saves <count> new
//       customer cards named "<tag> <n>" (n from 1) and prints "<n> <position>"
//       for each card acknowledged.
//   archive_helper <folder> hold <archive file> [<ms>]
//       takes that archive's lock, prints "held", and keeps it until its input
//       closes, or for <ms> milliseconds when given.
//   archive_helper <folder> save <position> <version>
//       saves the customer card of that version (versionCard) at <position>
//       (0: a new card) and prints "ack <position> <version>".
//   archive_helper <folder> churn <first version> <most cards>
//       prints "ready", then saves cards of versions <first version>, +1, ...
//       without end: each a new card while the archive holds fewer than
//       <most cards>, otherwise (or at random) a change of a random stored
//       card. Prints "try <position> <version>" before each Save (position 0
//       for a new card) and "ack <position> <version>" once it is saved. The
//       tests kill it at random moments.

#include "app/ProgramFolder.h"
#include "customers/ArchiveFile.h"
#include "customers/ArchiveLock.h"
#include "customers/CardStore.h"
#include "customers/CustomerRecord.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringList>
#include <QThread>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: archive_helper <folder> append <count> <tag> | hold <file> [<ms>]"
                         " | save <position> <version> | churn <first version> <most cards>\n");
    return 2;
}

// A customer card whose every text field is filled to its capacity with its
// version ("v17 v17 ..."), so that a record mixing two versions shows in any
// field, at any page of the record.
QStringList versionCard(qint64 version)
{
    const RecordLayout &layout = CustomerRecord::layout();
    const QString word = QStringLiteral("v%1 ").arg(version);
    QStringList values;
    for (int i = 0; i < CustomerRecord::FieldCount; ++i)
        values.append(i == CustomerRecord::Ricontatta ? QStringLiteral("No")
                                                      : word.repeated(layout.capacity(i) / word.size() + 1)
                                                            .left(layout.capacity(i)));
    return values;
}

void say(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int append(int count, const QString &tag)
{
    // A Save that waits longer than a person would: two copies saving flat
    // out must both get through.
    ArchiveLock::setDefaultWaitMs(120000);
    QStringList values;
    for (int i = 0; i < CustomerRecord::FieldCount; ++i)
        values.append(QString());
    say("ready");
    std::string go;
    std::getline(std::cin, go);
    QByteArray acknowledged;
    QElapsedTimer clock;
    clock.start();
    for (int n = 1; n <= count; ++n) {
        values[CustomerRecord::Cliente] = tag + QLatin1Char(' ') + QString::number(n);
        try {
            const qint64 position = CardStore::save(CustomerRecord::FileName, CustomerRecord::layout(), values, 0);
            acknowledged += QByteArray::number(n) + ' ' + QByteArray::number(position) + '\n';
            // A moment between two Saves, as a window's message gives.
            QThread::usleep(ulong(QRandomGenerator::global()->bounded(2000)));
        } catch (const ArchiveError &error) {
            std::fprintf(stderr, "card %d: %s\n", n, error.what());
            return 1;
        }
    }
    std::fprintf(stderr, "%d cards in %lld ms\n", count, static_cast<long long>(clock.elapsed()));
    std::fwrite(acknowledged.constData(), 1, size_t(acknowledged.size()), stdout);
    std::fflush(stdout);
    return 0;
}

int saveOne(qint64 position, qint64 version)
{
    try {
        position = CardStore::save(CustomerRecord::FileName, CustomerRecord::layout(), versionCard(version), position);
    } catch (const ArchiveError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    say("ack " + QByteArray::number(position) + ' ' + QByteArray::number(version));
    return 0;
}

qint64 storedCards()
{
    ArchiveFile file(CustomerRecord::FileName, CustomerRecord::Size);
    file.openOrCreate();
    const qint64 count = file.count();
    file.close();
    return count;
}

int churn(qint64 version, qint64 mostCards)
{
    say("ready");
    QRandomGenerator random{quint32(version)};
    for (;; ++version) {
        const qint64 cards = storedCards();
        const bool append = cards < mostCards && (cards == 0 || random.bounded(2) == 0);
        const qint64 position = append ? 0 : 1 + qint64(random.bounded(quint32(cards)));
        say("try " + QByteArray::number(position) + ' ' + QByteArray::number(version));
        if (saveOne(position, version) != 0)
            return 1;
    }
}

int hold(const QString &fileName, int ms)
{
    ArchiveLock lock(ArchiveFile::pathFor(fileName), 60000);
    if (!lock.held()) {
        std::fprintf(stderr, "not held: %s\n", qPrintable(lock.errorString()));
        return 1;
    }
    say("held");
    if (ms >= 0) {
        QThread::msleep(ulong(ms));
    } else {
        std::string line;
        while (std::getline(std::cin, line)) {
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return usage();
    ProgramFolder::set(args.at(1));
    if (args.at(2) == QLatin1String("append") && args.size() == 5)
        return append(args.at(3).toInt(), args.at(4));
    if (args.at(2) == QLatin1String("save") && args.size() == 5)
        return saveOne(args.at(3).toLongLong(), args.at(4).toLongLong());
    if (args.at(2) == QLatin1String("churn") && args.size() == 5)
        return churn(args.at(3).toLongLong(), args.at(4).toLongLong());
    if (args.at(2) == QLatin1String("hold"))
        return hold(args.at(3), args.size() > 4 ? args.at(4).toInt() : -1);
    return usage();
}
