#pragma once

#include "RaceShared.h"
#include "RaceWays.h"

// The writer's side, run as its thread's entry: makes the value (inside Qt
// at the entry, or through a function of the probe's), hands it over, takes
// its steps while the reader reads, and frees the value when the reader is
// done.
template <typename Race>
struct RaceWriter
{
    RaceShared<Race>& shared;
    RaceWay way;
    bool madeByCall;

    [[gnu::always_inline]] void operator()() const
    {
        Race* pRace = madeByCall ? MakeRaceByCall<Race>() : new Race();
        shared.value.store(pRace);
        AwaitRace([this] { return shared.reading.load(); });
        if (way == RaceWay::Entry)
        {
            for (int round = 0; round < kRaceRounds; ++round)
                pRace->Write(round);
        }
        else if (way == RaceWay::Call)
        {
            for (int round = 0; round < kRaceRounds; ++round)
                WriteRaceByCall(*pRace, round);
        }
        else
        {
            WriteRaceStep<Race> step{*pRace, 0};
            StepRaceDeep(step);
        }
        AwaitRace([this] { return shared.done.load(); });
        delete pRace;
        shared.ended.fetch_add(1);
    }
};
