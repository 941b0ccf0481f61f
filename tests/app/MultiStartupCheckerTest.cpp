#include <cstring>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QSharedMemory>
#include <QUuid>

#include <sys/wait.h>
#include <unistd.h>

#include "Process/MultiStartupChecker.h"

namespace {

// The process id of a process that has ended.
qint64 EndedPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// A start beside a mark that another start holds: refused at once while the
// holder runs; where the holder has ended but its attachment is still there
// (the system lets go of it a moment later), looked at again, and the start
// goes on once the attachment is gone. The looks again are counted through
// the pause between them, never timed.
TEST(MultiStartupCheckerTest, ARunningHolderRefusesAtOnceAndOneThatEndedIsWaitedFor)
{
    const struct
    {
        const char* name;
        // The holder's process id in the mark; 0: a checker of this process holds it.
        std::function<qint64()> holder;
        // Whether the holder's attachment goes at the first pause.
        bool letsGo;
        bool refused;
        int pauses;
    } cases[] = {
        {"a running instance", nullptr, false, true, 0},
        {"an instance that has just ended", EndedPid, true, false, 1},
        {"an instance that ended and whose attachment stays", EndedPid, false, true, 19},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString key = QStringLiteral("MultiStartupCheckerTest_") + QUuid::createUuid().toString(QUuid::Id128);
        std::unique_ptr<MultiStartupChecker> running;
        QSharedMemory mark(QStringLiteral("QSharedMemory_") + key);
        if (!c.holder)
        {
            running = std::make_unique<MultiStartupChecker>(key);
            ASSERT_FALSE(running->IsAlreadyRunning());
        }
        else
        {
            const qint64 pid = c.holder();
            ASSERT_TRUE(mark.create(sizeof(pid)));
            std::memcpy(mark.data(), &pid, sizeof(pid));
        }

        int pauses = 0;
        MultiStartupChecker second(key, [&] {
            ++pauses;
            if (c.letsGo)
                mark.detach();
        });
        EXPECT_EQ(c.refused, second.IsAlreadyRunning());
        EXPECT_EQ(c.pauses, pauses);
    }
}

} // namespace
