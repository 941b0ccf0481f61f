#include "db/QtConnectionRegistry.h"

#include <atomic>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace appfw::db {

namespace {

// A thread's connections are keyed by a number of its own, never given to
// another thread: thread ids are reused once a thread has ended, and a thread
// that used a database during its last clean-up (after its connections were
// removed) would otherwise leave a connection to the next thread with its id.
using ThreadToken = unsigned long long;
using Key = std::pair<const void*, ThreadToken>;
using Connections = std::map<Key, std::unique_ptr<QtDatabaseConnection>>;

struct Registry
{
    std::mutex mutex;
    Connections connections;
};

std::atomic<ThreadToken> g_nextToken{1};
// Trivially destructible, so that it can still be read in the thread's last clean-up.
thread_local ThreadToken t_token = 0;

ThreadToken CurrentThreadToken()
{
    if (t_token == 0)
        t_token = g_nextToken++;
    return t_token;
}

// Never destroyed: threads may end (and remove their connections) while
// static objects are being destroyed.
Registry& GetRegistry()
{
    static Registry* pRegistry = new Registry();
    return *pRegistry;
}

// Takes the matching connections out of the registry; they are destroyed by
// the caller after the lock is released.
template <class Match>
std::vector<std::unique_ptr<QtDatabaseConnection>> Take(Match match)
{
    Registry& registry = GetRegistry();
    std::vector<std::unique_ptr<QtDatabaseConnection>> taken;
    std::lock_guard<std::mutex> lock(registry.mutex);
    for (auto it = registry.connections.begin(); it != registry.connections.end();)
    {
        if (match(it->first))
        {
            taken.push_back(std::move(it->second));
            it = registry.connections.erase(it);
        }
        else
        {
            ++it;
        }
    }
    return taken;
}

} // namespace

// Lives in every thread that used a connection; its destruction at thread
// exit removes the thread's connections.
class QtConnectionRegistry::ThreadExit
{
public:
    ~ThreadExit() { QtConnectionRegistry::RemoveThread(); }
};

QtDatabaseConnection& QtConnectionRegistry::Get(const void* owner, const char* driver)
{
    static thread_local ThreadExit threadExit;
    (void)threadExit;
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    std::unique_ptr<QtDatabaseConnection>& connection = registry.connections[{owner, CurrentThreadToken()}];
    if (!connection)
        connection = std::make_unique<QtDatabaseConnection>(driver);
    return *connection;
}

void QtConnectionRegistry::Remove(const void* owner)
{
    Take([owner](const Key& key) { return key.first == owner; });
}

void QtConnectionRegistry::RemoveThread()
{
    const ThreadToken thread = CurrentThreadToken();
    Take([thread](const Key& key) { return key.second == thread; });
}

} // namespace appfw::db
