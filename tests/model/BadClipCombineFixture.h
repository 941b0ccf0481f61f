#pragma once

#include <algorithm>
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "CombineEventLines.h"
#include "Service/Media/ProxyCombineManager.h"
#include "WaitFor.h"

// A combine of a shot that holds a bad clip, on top of the fixture Base that
// makes the shot's rows and files (the combine's own fixture, or the
// download manager's): the combine's events written down as lines, and a
// wait for the shot's combine to fail.
template <class Base>
class BadClipCombineFixture : public Base
{
protected:
    // Starts the combine, its events written down in m_combineEvents.
    void StartCombine(Trellick::Model::Service::ProxyCombineManager& combine)
    {
        ASSERT_EQ(S_OK, combine.SetCombineEventListener(&m_combineEvents));
        ASSERT_EQ(S_OK, combine.Start());
    }

    // Asks for the shot's combine and waits until it fails.
    ::testing::AssertionResult CombineFails(Trellick::Model::Service::ProxyCombineManager& combine, long long shotId)
    {
        const HRESULT hr = combine.CombineShot(shotId, false, true);
        if (hr != S_OK)
            return ::testing::AssertionFailure() << "the combine was refused: " << hr;
        // ffmpeg's runs end by themselves; a loaded machine may take long to
        // run them. The limit only ends a test whose combine hangs.
        const std::string error = std::to_string(shotId) + " Error";
        if (::WaitFor(
                [&] {
                    const auto lines = m_combineEvents.Lines();
                    return std::find(lines.begin(), lines.end(), error) != lines.end();
                },
                std::chrono::minutes(5)))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no failure of shot " << shotId << " in "
                                             << ::testing::PrintToString(m_combineEvents.Lines());
    }

    CombineEventLines m_combineEvents;
};
