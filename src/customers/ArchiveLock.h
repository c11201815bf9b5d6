#pragma once

#include <QString>

// The exclusive write lock of one archive file, shared by every running copy
// of the program, also by copies on other machines that reach the program
// folder over a network file system (NFS, SMB): whoever holds it is the only
// one writing that archive. Every archive write takes it (ArchiveFile), and
// so must anything that needs the archive still while it works on it (a copy
// for a backup, for example):
//
//     ArchiveLock lock(ArchiveFile::pathFor(CustomerRecord::FileName));
//     if (lock.busy())      // another workstation kept it for the whole wait
//         ...tell the user, write nothing...
//     else if (!lock.held()) // the file cannot be opened or locked
//         ...access error...
//     // held: the archive is ours until `lock` goes out of scope
//
// It is a POSIX record lock (fcntl) on one byte of the archive file itself,
// far beyond any record, so that readers are never stopped by it: network
// file systems carry such locks to the server. On Linux it is an
// open-file-description lock: it belongs to the lock's own descriptor, not
// to the process, so opening and closing the archive again elsewhere in the
// program while it is held does not drop it (with the classic process locks
// of other systems it would). The system drops it when the process ends in
// any way, so a copy that is killed never leaves an archive locked.
//
// Readers take no lock: they read whole records up to the count they saw.
class ArchiveLock {
public:
    // Released: held once, given back by release().
    enum class State { Held, Busy, Failed, Released };

    // How long a writer waits for another copy by default: a few seconds.
    static constexpr int StandardWaitMs = 5000;

    // Takes the lock of the archive file at `path` (a full path), waiting up
    // to waitMs milliseconds while another holder keeps it; a negative wait
    // means defaultWaitMs(). The file is created empty when it does not
    // exist, as opening an archive does; never through a symbolic link.
    explicit ArchiveLock(const QString &path, int waitMs = -1);
    // Releases the lock.
    ~ArchiveLock();
    ArchiveLock(const ArchiveLock &) = delete;
    ArchiveLock &operator=(const ArchiveLock &) = delete;

    State state() const { return m_state; }
    bool held() const { return m_state == State::Held; }
    // Another holder kept the lock for the whole wait.
    bool busy() const { return m_state == State::Busy; }
    // Why the lock could not be taken (Failed), in words for a log or a test.
    QString errorString() const { return m_error; }
    // The system's error number of that failure (ELOOP: the archive's name
    // is a symbolic link, which the lock never follows).
    int errorNumber() const { return m_errno; }

    // Releases the lock before the object goes away.
    void release();

    // The wait of every lock that is not given one; StandardWaitMs unless
    // changed (tests shorten or lengthen it).
    static int defaultWaitMs();
    static void setDefaultWaitMs(int ms);

private:
    int m_fd = -1;
    State m_state = State::Failed;
    QString m_error;
    int m_errno = 0;
};
