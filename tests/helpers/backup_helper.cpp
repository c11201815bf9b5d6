// A copy of the program restoring a copy of safety, started by the tests as
// a separate process so that it can be killed at a chosen step of the
// restore, as a crash or a power cut would end it.
//
//   backup_helper <folder> restore <copy> <kill step> [<damage step>]
//       restores <copy>; right after step number <kill step> (see
//       ArchiveSwap::Step; -1: none) the process kills itself. At step
//       number <damage step> one byte is added to the customer archive, so
//       that the read-back fails and the restore undoes itself.

#include "app/ProgramFolder.h"
#include "backup/ArchiveSwap.h"
#include "backup/Backups.h"
#include "customers/CustomerRecord.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <csignal>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5 || args.at(2) != QLatin1String("restore")) {
        std::fprintf(stderr, "usage: backup_helper <folder> restore <copy> <kill step> [<damage step>]\n");
        return 2;
    }
    ProgramFolder::set(args.at(1));
    const int killAt = args.at(4).toInt();
    const int damageAt = args.size() > 5 ? args.at(5).toInt() : -1;
    ArchiveSwap::setProbe([killAt, damageAt](ArchiveSwap::Step step) {
        if (int(step) == damageAt) {
            QFile archive(ProgramFolder::filePath(CustomerRecord::FileName));
            if (archive.open(QIODevice::Append))
                archive.write("!");
        }
        if (int(step) == killAt)
            std::raise(SIGKILL);
    });
    const Backups::Restored restored = Backups::restore(args.at(3));
    std::printf("%s\n", restored ? "restored" : qPrintable(restored.reason));
    return restored ? 0 : 1;
}
