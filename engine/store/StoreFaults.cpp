#include "engine/store/StoreFaults.h"

#include "engine/core/Assert.h"

#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/types.h>

namespace engine {
namespace {

// SQLite's unix file layer writes through these two system calls (pwrite64 for the database
// and its journals, write for a few one-off writes); both are swapped for counting versions
// while a fault is armed.
using Pwrite64 = ssize_t (*)(int, const void*, size_t, off_t);
using Write = ssize_t (*)(int, const void*, size_t);

struct State {
    bool armed = false;
    StoreFaults::Fault fault = StoreFaults::Fault::Kill;
    int nthWrite = 0;
    int writes = 0;
    bool fired = false;
    Pwrite64 realPwrite64 = nullptr;
    Write realWrite = nullptr;
};

State& Faults() {
    static State state;
    return state;
}

// True when the write about to happen must not reach the file (errno is set for it).
bool FailThisWrite() {
    State& state = Faults();
    if (!state.armed) return false;
    ++state.writes;
    if (state.writes < state.nthWrite) return false;
    if (state.fault == StoreFaults::Fault::Kill) std::raise(SIGKILL);
    state.fired = true;
    errno = ENOSPC;
    return true;
}

ssize_t CountedPwrite64(int fd, const void* data, size_t size, off_t offset) {
    if (FailThisWrite()) return -1;
    return Faults().realPwrite64(fd, data, size, offset);
}

ssize_t CountedWrite(int fd, const void* data, size_t size) {
    if (FailThisWrite()) return -1;
    return Faults().realWrite(fd, data, size);
}

sqlite3_vfs& UnixFiles() {
    sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
    BR_ASSERT(vfs != nullptr && vfs->iVersion >= 3, "StoreFaults: SQLite has no unix file layer to count writes of");
    return *vfs;
}

void Swap(sqlite3_vfs& vfs, const char* name, sqlite3_syscall_ptr replacement) {
    BR_ASSERT(vfs.xSetSystemCall(&vfs, name, replacement) == SQLITE_OK, "StoreFaults: cannot replace a system call");
}

} // namespace

void StoreFaults::Arm(Fault fault, int nthWrite) {
    BR_ASSERT(nthWrite >= 1, "StoreFaults::Arm: the first write is number 1");
    State& state = Faults();
    sqlite3_vfs& vfs = UnixFiles();
    if (!state.realPwrite64) {
        state.realPwrite64 = reinterpret_cast<Pwrite64>(vfs.xGetSystemCall(&vfs, "pwrite64"));
        state.realWrite = reinterpret_cast<Write>(vfs.xGetSystemCall(&vfs, "write"));
        BR_ASSERT(state.realPwrite64 && state.realWrite, "StoreFaults: SQLite writes through other system calls");
        Swap(vfs, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&CountedPwrite64));
        Swap(vfs, "write", reinterpret_cast<sqlite3_syscall_ptr>(&CountedWrite));
    }
    state.armed = true;
    state.fault = fault;
    state.nthWrite = nthWrite;
    state.writes = 0;
    state.fired = false;
}

void StoreFaults::Disarm() {
    State& state = Faults();
    state.armed = false;
    state.fired = false;
}

bool StoreFaults::Fired() { return Faults().fired; }

int StoreFaults::WritesSinceArmed() { return Faults().writes; }

} // namespace engine
