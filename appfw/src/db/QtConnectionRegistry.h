#pragma once

#include "db/QtDatabaseConnection.h"

namespace appfw::db {

// The connections of every thread, one per thread and database object, so that
// objects on different databases never share a connection. A thread's
// connections are removed when the thread ends, an object's when the object
// is destroyed.
class QtConnectionRegistry
{
public:
    // The calling thread's connection for owner, created on first use. It stays
    // valid while owner lives and the calling thread runs.
    static QtDatabaseConnection& Get(const void* owner, const char* driver);
    // Removes owner's connections on every thread; nothing else may be using
    // owner at the time.
    static void Remove(const void* owner);

private:
    class ThreadExit;
    static void RemoveThread();
};

} // namespace appfw::db
