#pragma once

#include <cstdio>

// What a thread does while it stalls: a watchdog thread that, once the
// watched thread has not ticked for 100 ms, looks at it every 10 ms (its
// state in /proc: R runnable, that is waiting for a processor, or S/D
// sleeping in the kernel) and takes its stack at 100 ms and every 200 ms
// after (a signal whose handler records the return addresses), with the
// system call it sleeps in. For the benchmark, not the program.
//
// Lines written to the file, flushed at once (CLOCK_MONOTONIC seconds):
//   stack <seconds> <ms since the last tick> state=<c> syscall=<number or running> wchan=<name>
//   taken <ms since the last tick>                 (when the thread took the signal)
//   frame <module> <offset hex> <symbol or ->      (innermost first)
//   stall <seconds at its end> <ms> samples=<n> runnable=<n> sleeping=<n>
class StallSampler
{
public:
    // Watches the calling thread from now on; takes over pFile.
    static void Start(std::FILE* pFile);
    // The watched thread is alive now.
    static void Tick();
};
