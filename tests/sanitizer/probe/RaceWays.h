#pragma once

#include <QEvent>

#include "EventHop.h"
#include "RaceShared.h"

// The functions of the probe's through which a side makes its value or
// takes its steps (RaceWay::Call, RaceWay::Deep): never inlined, so that
// TSan shows their caller.

template <typename Race>
[[gnu::noinline]] Race* MakeRaceByCall()
{
    return new Race();
}

template <typename Race>
[[gnu::noinline]] void WriteRaceByCall(Race& race, int round)
{
    race.Write(round);
}

template <typename Race>
[[gnu::noinline]] int ReadRaceByCall(const Race& race)
{
    return race.Read();
}

// Takes a step kRaceRounds times, each in the handler of the last of three
// hops that an event goes through.
template <typename Step>
[[gnu::noinline]] void StepRaceDeep(Step& step)
{
    EventHop<Step> last(nullptr, step);
    EventHop<Step> middle(&last, step);
    EventHop<Step> first(&middle, step);
    QEvent event(QEvent::User);
    for (step.round = 0; step.round < kRaceRounds; ++step.round)
        QCoreApplication::sendEvent(&first, &event);
}

template <typename Race>
struct WriteRaceStep
{
    Race& race;
    int round;

    [[gnu::always_inline]] void operator()() { race.Write(round); }
};

template <typename Race>
struct ReadRaceStep
{
    const Race& race;
    int round;
    int seen;

    [[gnu::always_inline]] void operator()() { seen += race.Read(); }
};
