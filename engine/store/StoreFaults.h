#pragma once
// A test hook of the SQLite store: counts the writes SQLite makes to files (the database, its
// WAL journal and WAL index, of every store in the process) and, once armed, kills the process
// or fails the disk just before the N-th of them. Tests use it to stop the game between the
// file writes of one commit, or of two commits, the way a killed app or a full disk would; the
// game never arms it. Main thread only (the count is not atomic).

namespace engine {

class StoreFaults {
public:
    enum class Fault {
        Kill,     // SIGKILL, before the write reaches the file
        DiskFull, // that write and every later one fails with ENOSPC until Disarm
    };

    // Counting starts afresh: `nthWrite` 1 is the next write. Arming twice replaces the first.
    static void Arm(Fault fault, int nthWrite);
    // Writes reach the file again; the count stops.
    static void Disarm();
    // True once an armed DiskFull fault has failed a write (a Kill never returns).
    static bool Fired();
    // File writes SQLite made since the last Arm.
    static int WritesSinceArmed();
};

} // namespace engine
