#include <gtest/gtest.h>

#include "Process/LeftWorkers.h"

namespace {

// The exit of a test program waits for the workers that HTTP clients left
// running, as the program's exit does, so that none runs on into the
// destruction of static objects.
class LeftWorkersAtExit : public ::testing::Environment
{
public:
    void SetUp() override { LeftWorkers::Install(); }
};

const ::testing::Environment* const g_leftWorkers = ::testing::AddGlobalTestEnvironment(new LeftWorkersAtExit());

} // namespace
