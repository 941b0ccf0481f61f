#include "db/QtConnectionRegistry.h"

#include <map>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace appfw::db {

namespace {

using Key = std::pair<const void*, std::thread::id>;
using Connections = std::map<Key, std::unique_ptr<QtDatabaseConnection>>;

struct Registry
{
    std::mutex mutex;
    Connections connections;
};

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
    std::unique_ptr<QtDatabaseConnection>& connection = registry.connections[{owner, std::this_thread::get_id()}];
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
    const std::thread::id thread = std::this_thread::get_id();
    Take([thread](const Key& key) { return key.second == thread; });
}

} // namespace appfw::db
