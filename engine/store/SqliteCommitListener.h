#pragma once
// A process-wide listener of SQLite commits: once set, it is called inside every commit of
// every SQLite connection opened after that (each single write of the store, and a commit of
// several writes as one), never for a rollback. The browser host uses it to flush the page's
// file system to the browser's storage after every commit: the listener runs before the
// commit is durable, so it may only note that a flush is due, never read the database.
// Set it before the store opens. Main thread only.

#include <functional>

namespace engine {

// Replaces the listener; an empty one stops the calls.
void SetSqliteCommitListener(std::function<void()> listener);

} // namespace engine
