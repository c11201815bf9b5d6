// Looking a place of birth up by name while typing, as the codice fiscale
// window does on every key: each name of the Belfiore table typed one letter
// at a time, with a date of birth, and the time of every lookup. Prints the
// table's size, the time of its first loading and the median, 99th
// percentile and longest lookup (each the best of three runs).
//
//   town_lookup_bench [NAMES]   (default: every 5th name of the table)
#include "checks/Belfiore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    QElapsedTimer timer;
    timer.start();
    const QVector<Belfiore::Place> &places = Belfiore::places();
    const qint64 loadNs = timer.nsecsElapsed();
    int current = 0, former = 0, abroad = 0;
    for (const Belfiore::Place &p : places)
        (p.abroad() ? abroad : p.to.isNull() ? current : former)++;

    const int step = argc > 1 ? std::max(1, int(places.size()) / std::max(1, atoi(argv[1]))) : 5;
    const QDate birth(1975, 6, 15);
    std::vector<qint64> times;
    qint64 longest = 0;
    QString slowest;
    int typedNames = 0;
    for (int i = 0; i < places.size(); i += step) {
        const QString &name = places[i].name;
        ++typedNames;
        for (int length = 1; length <= name.size(); ++length) {
            const QString typed = name.left(length);
            // The best of three runs: a machine shared with other work
            // preempts a lookup now and then.
            QVector<const Belfiore::Place *> found;
            qint64 best = -1;
            for (int run = 0; run < 3; ++run) {
                timer.restart();
                found = Belfiore::findByName(typed, birth, 12);
                const qint64 ns = timer.nsecsElapsed();
                best = best < 0 ? ns : std::min(best, ns);
            }
            times.push_back(best);
            if (times.back() > longest) {
                longest = times.back();
                slowest = typed;
            }
            if (found.isEmpty() && length == name.size())
                out << "not found: " << name << "\n";
        }
    }
    std::sort(times.begin(), times.end());
    const auto ms = [](qint64 ns) { return QString::number(double(ns) / 1e6, 'f', 4); };
    out << "table: " << places.size() << " rows (" << current << " current municipalities, " << former
        << " former codes, " << abroad << " foreign states), loaded in " << ms(loadNs) << " ms\n";
    out << "lookups: " << times.size() << " keystrokes over " << typedNames << " names\n";
    out << "per keystroke: median " << ms(times[times.size() / 2]) << " ms, 99th percentile "
        << ms(times[times.size() * 99 / 100]) << " ms, longest " << ms(times.back()) << " ms (\"" << slowest
        << "\") (limit 1 ms)\n";
    return 0;
}
