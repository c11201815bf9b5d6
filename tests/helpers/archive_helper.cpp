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
    std::fprintf(stderr, "usage: archive_helper <folder> append <count> <tag> | hold <file> [<ms>]\n");
    return 2;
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
    if (args.at(2) == QLatin1String("hold"))
        return hold(args.at(3), args.size() > 4 ? args.at(4).toInt() : -1);
    return usage();
}
