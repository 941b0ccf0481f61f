/*
 * Checks how util::ServiceContainer registers factories, creates instances and shares them between
 * callers and threads. A test registers a factory with a lifetime and a deleter, requests the
 * type, and then compares pointers, counts or error texts. Counted and Destroy work together to
 * make releases visible: each deletion through Destroy raises an int that belongs to the test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "util/ServiceContainer.h"

namespace {

// Has no counting destructor, so a raised counter also proves that the registered deleter ran, not
// a plain delete.
struct Counted
{
    explicit Counted(int* pDestroyed) : m_pDestroyed(pDestroyed) {}
    int* m_pDestroyed;
};

struct Dependent
{
    std::shared_ptr<Counted> m_counted;
};

// The containers of the tests are declared after the counters their deleters
// count in, so that the counters outlive the instances the containers cache.
void Destroy(Counted* p)
{
    // The counter is reached through the object, so it has to be raised before the delete.
    ++*p->m_pDestroyed;
    delete p;
}

TEST(ServiceContainer, RegistersOnceAndKeepsTheFirst)
{
    int destroyed = 0;
    int firstCalls = 0;
    util::ServiceContainer container;
    EXPECT_TRUE(container.RegisterType<Counted>(
        util::LifeTime::Transient, [&](util::ServiceContainer&) { ++firstCalls; return new Counted(&destroyed); }, Destroy));
    // A refused registration must not replace the first one; this factory fails the test if it is
    // ever called.
    EXPECT_FALSE(container.RegisterType<Counted>(
        util::LifeTime::Transient, [&](util::ServiceContainer&) -> Counted* { ADD_FAILURE(); return nullptr; }, Destroy));
    container.GetInstance<Counted>();
    EXPECT_EQ(firstCalls, 1);
}

TEST(ServiceContainer, LifetimesDecideSharing)
{
    int destroyed = 0;
    int created = 0;
    util::ServiceContainer container;
    auto create = [&](util::ServiceContainer&) { ++created; return new Counted(&destroyed); };
    container.RegisterType<Counted>(util::LifeTime::Transient, create, Destroy);
    {
        // Both instances are held at once. If the first were released early, the second could get
        // the same address and compare equal.
        auto a = container.GetInstance<Counted>();
        auto b = container.GetInstance<Counted>();
        EXPECT_NE(a.get(), b.get());
    }
    // The container keeps no reference to transient instances: both are deleted at the end of the
    // block while it still exists.
    EXPECT_EQ(destroyed, 2);

    util::ServiceContainer shared;
    shared.RegisterType<Counted>(util::LifeTime::Singleton, create, Destroy);
    // The same factory has already counted the two transient instances, so the count restarts.
    created = 0;
    // Each thread writes only its own slot and is joined before the slots are read, so the array
    // needs no lock.
    std::shared_ptr<Counted> fromThreads[4];
    std::thread threads[4];
    for (int i = 0; i < 4; ++i)
        threads[i] = std::thread([&, i] { fromThreads[i] = shared.GetInstance<Counted>(); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(created, 1);
    for (auto& p : fromThreads)
        EXPECT_EQ(p.get(), fromThreads[0].get());
}

TEST(ServiceContainer, Errors)
{
    util::ServiceContainer container;
    try
    {
        // The factory and deleter are null as well, yet the lifetime is the argument that must be
        // reported.
        container.RegisterType<Counted>(static_cast<util::LifeTime>(2), nullptr, nullptr);
        FAIL();
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "\"lifeTime\" argument is invalid.");
    }
    try
    {
        // The rejected registration must leave no entry behind, so the type is still unknown.
        container.GetInstance<Counted>();
        FAIL();
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Not found type.");
    }
    container.RegisterType<Counted>(util::LifeTime::Singleton, [](util::ServiceContainer&) -> Counted* { return nullptr; }, nullptr);
    try
    {
        container.GetInstance<Counted>();
        FAIL();
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "The instanse creation function returned null.");
    }
}

TEST(ServiceContainer, SingletonWhoseFactoryThrowsIsCreatedOnTheNextRequest)
{
    int destroyed = 0;
    int calls = 0;
    util::ServiceContainer container;
    container.RegisterType<Counted>(util::LifeTime::Singleton, [&](util::ServiceContainer&) {
        // Three requests make two calls: the first throws and caches nothing, the second creates
        // the instance, and the third gets the cached one.
        if (++calls == 1)
            throw std::runtime_error("first attempt");
        return new Counted(&destroyed);
    }, Destroy);
    EXPECT_THROW(container.GetInstance<Counted>(), std::runtime_error);
    const auto instance = container.GetInstance<Counted>();
    EXPECT_TRUE(instance);
    EXPECT_EQ(instance.get(), container.GetInstance<Counted>().get());
    EXPECT_EQ(calls, 2);
}

TEST(ServiceContainer, FactoriesMayAskForTheirDependencies)
{
    int destroyed = 0;
    util::ServiceContainer container;
    container.RegisterType<Counted>(util::LifeTime::Singleton, [&](util::ServiceContainer&) { return new Counted(&destroyed); }, Destroy);
    container.RegisterType<Dependent>(util::LifeTime::Transient, [](util::ServiceContainer& c) {
        // This request runs while the container is still creating Dependent, so nested requests
        // must not block each other.
        return new Dependent{c.GetInstance<Counted>()};
    }, nullptr);
    // The temporary Dependent lives until the end of the full expression, so the pointer taken
    // from it is still valid when compared.
    EXPECT_EQ(container.GetInstance<Dependent>()->m_counted.get(), container.GetInstance<Counted>().get());
}

struct Held
{
};

// A factory that starts a thread and waits for it (an HTTP client's) holds
// only its own registration: a caller that wants another type gets it while
// the factory waits. The gate is the test's; the bound only keeps a failing
// run from hanging.
TEST(ServiceContainer, AFactoryThatWaitsHoldsNoCallerOfAnotherType)
{
    for (const util::LifeTime heldLifeTime : {util::LifeTime::Transient, util::LifeTime::Singleton})
    {
        for (const util::LifeTime otherLifeTime : {util::LifeTime::Transient, util::LifeTime::Singleton})
        {
            SCOPED_TRACE(testing::Message() << "held " << static_cast<int>(heldLifeTime) << ", other "
                                            << static_cast<int>(otherLifeTime));
            int destroyed = 0;
            // Shows that the factory is really running before the other type is requested. A
            // promise can be set only once, so both promises are made anew for each pair of
            // lifetimes.
            std::promise<void> entered;
            std::promise<void> gate;
            std::shared_future<void> opened = gate.get_future().share();
            util::ServiceContainer container;
            container.RegisterType<Held>(heldLifeTime, [&](util::ServiceContainer&) {
                entered.set_value();
                opened.wait();
                return new Held();
            }, nullptr);
            container.RegisterType<Counted>(otherLifeTime, [&](util::ServiceContainer&) {
                return new Counted(&destroyed);
            }, Destroy);

            auto held = std::async(std::launch::async, [&] { return container.GetInstance<Held>(); });
            entered.get_future().wait();
            auto other = std::async(std::launch::async, [&] { return container.GetInstance<Counted>(); });
            // The answer is recorded while the factory is still blocked. The gate opens before any
            // result is fetched, because get() and the destructors of these futures wait for their
            // threads.
            const bool answered = other.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
            gate.set_value();
            EXPECT_TRUE(answered) << "the other type waited for a factory that was still working";
            EXPECT_TRUE(other.get());
            EXPECT_TRUE(held.get());
        }
    }
}

TEST(ServiceContainer, DestructionReleasesCachedInstancesNoCallerHolds)
{
    int destroyed = 0;
    std::shared_ptr<Counted> kept;
    {
        util::ServiceContainer first;
        first.RegisterType<Counted>(util::LifeTime::Singleton, [&](util::ServiceContainer&) { return new Counted(&destroyed); }, Destroy);
        // The returned pointer is dropped at once, so the cached reference is the last one and the
        // count becomes 1 with the container's end.
        first.GetInstance<Counted>();
    }
    EXPECT_EQ(destroyed, 1);
    {
        util::ServiceContainer second;
        second.RegisterType<Counted>(util::LifeTime::Singleton, [&](util::ServiceContainer&) { return new Counted(&destroyed); }, Destroy);
        // This reference outlives the container: the count stays at 1 until the reset and then
        // becomes 2, so the deleter has to work after the container is gone.
        kept = second.GetInstance<Counted>();
    }
    EXPECT_EQ(destroyed, 1);
    kept.reset();
    EXPECT_EQ(destroyed, 2);
}

} // namespace
