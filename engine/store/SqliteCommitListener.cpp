#include "engine/store/SqliteCommitListener.h"

#include <sqlite3.h>

#include <mutex>

namespace engine {
namespace {

std::function<void()>& Listener() {
    static std::function<void()> listener;
    return listener;
}

int OnCommit(void*) {
    if (Listener()) Listener()();
    return 0; // let the commit go on
}

// SQLite calls this for every connection it opens once registered as an automatic extension.
int HookConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_commit_hook(db, OnCommit, nullptr);
    return SQLITE_OK;
}

} // namespace

void SetSqliteCommitListener(std::function<void()> listener) {
    static std::once_flag registered;
    std::call_once(registered, [] { sqlite3_auto_extension(reinterpret_cast<void (*)()>(HookConnection)); });
    Listener() = std::move(listener);
}

} // namespace engine
