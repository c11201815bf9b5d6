// A disk that fails on request, loaded with LD_PRELOAD into a test or into
// archive_helper. It reads its orders from the environment at every call, so
// a test may change them while it runs:
//
//   QUORVIA_FAIL_SYNC=<name>[:<name>...]
//       fsync and fdatasync of a file with one of these names (the last part
//       of its path; "name*" for every name that begins so) fail with EIO:
//       a disk that cannot keep what was written.
//   QUORVIA_KILL_AT=<call>:<name>:<n>[:<bytes>]
//       the process kills itself (SIGKILL) at the n-th call (from 1) of
//       <call> on a file of that name: write (write and pwrite; with <bytes>,
//       only that many bytes of it are written first), fsync (before the
//       sync), unlink (before the removal). A power cut or a kill -9 at that
//       very step.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace {

std::string baseName(const std::string &path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string nameOf(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return std::string();
    return baseName(std::string(target, size_t(n)));
}

// Whether the name is in the list; an entry ending in "*" takes every name
// that begins with it (the temporary file of a replacement: "Clienti.xls*").
bool listed(const char *variable, const std::string &name)
{
    const char *list = std::getenv(variable);
    if (!list || name.empty())
        return false;
    const std::string names = list;
    std::string::size_type start = 0;
    while (start <= names.size()) {
        std::string::size_type end = names.find(':', start);
        if (end == std::string::npos)
            end = names.size();
        const std::string entry = names.substr(start, end - start);
        if (!entry.empty() && entry.back() == '*') {
            if (name.compare(0, entry.size() - 1, entry, 0, entry.size() - 1) == 0)
                return true;
        } else if (entry == name) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

int g_calls = 0;

// The bytes to write before dying when this call is the chosen one; -1 when
// it is not.
long killPoint(const char *call, const std::string &name)
{
    const char *order = std::getenv("QUORVIA_KILL_AT");
    if (!order || name.empty())
        return -1;
    char wantedCall[16] = {0};
    char wantedName[256] = {0};
    int n = 0;
    long bytes = 0;
    const int parts = std::sscanf(order, "%15[^:]:%255[^:]:%d:%ld", wantedCall, wantedName, &n, &bytes);
    if (parts < 3 || std::strcmp(wantedCall, call) != 0 || name != wantedName)
        return -1;
    if (++g_calls != n)
        return -1;
    return parts == 4 ? bytes : 0;
}

[[noreturn]] void die()
{
    ::raise(SIGKILL);
    ::_exit(137);
}

template <typename F>
F real(const char *name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

int syncing(int fd, int (*sync)(int))
{
    const std::string name = nameOf(fd);
    if (killPoint("fsync", name) >= 0)
        die();
    if (listed("QUORVIA_FAIL_SYNC", name)) {
        errno = EIO;
        return -1;
    }
    return sync(fd);
}

} // namespace

extern "C" {

int fsync(int fd)
{
    static auto next = real<int (*)(int)>("fsync");
    return syncing(fd, next);
}

int fdatasync(int fd)
{
    static auto next = real<int (*)(int)>("fdatasync");
    return syncing(fd, next);
}

ssize_t write(int fd, const void *buffer, size_t size)
{
    static auto next = real<ssize_t (*)(int, const void *, size_t)>("write");
    const long part = killPoint("write", nameOf(fd));
    if (part >= 0) {
        next(fd, buffer, size < size_t(part) ? size : size_t(part));
        die();
    }
    return next(fd, buffer, size);
}

ssize_t pwrite(int fd, const void *buffer, size_t size, off_t offset)
{
    static auto next = real<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite");
    const long part = killPoint("write", nameOf(fd));
    if (part >= 0) {
        next(fd, buffer, size < size_t(part) ? size : size_t(part), offset);
        die();
    }
    return next(fd, buffer, size, offset);
}

ssize_t pwrite64(int fd, const void *buffer, size_t size, off_t offset)
{
    return pwrite(fd, buffer, size, offset);
}

int unlink(const char *path)
{
    static auto next = real<int (*)(const char *)>("unlink");
    if (killPoint("unlink", baseName(path)) >= 0)
        die();
    return next(path);
}

} // extern "C"
