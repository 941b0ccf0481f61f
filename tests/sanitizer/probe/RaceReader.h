#pragma once

#include "RaceShared.h"
#include "RaceWays.h"

// The reader's side, run as its thread's entry: waits for the writer's
// value and reads it while the writer takes its steps.
template <typename Race>
struct RaceReader
{
    RaceShared<Race>& shared;
    RaceWay way;

    [[gnu::always_inline]] void operator()() const
    {
        Race* pRace = nullptr;
        AwaitRace([this, &pRace] { return (pRace = shared.value.load()) != nullptr; });
        shared.reading.store(true);
        int seen = 0;
        if (way == RaceWay::Entry)
        {
            for (int round = 0; round < kRaceRounds; ++round)
                seen += pRace->Read();
        }
        else if (way == RaceWay::Call)
        {
            for (int round = 0; round < kRaceRounds; ++round)
                seen += ReadRaceByCall(*pRace);
        }
        else
        {
            ReadRaceStep<Race> step{*pRace, 0, 0};
            StepRaceDeep(step);
            seen = step.seen;
        }
        shared.seen.store(seen);
        shared.done.store(true);
        shared.ended.fetch_add(1);
    }
};
