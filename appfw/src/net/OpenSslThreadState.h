#pragma once

namespace appfw::net {

// OpenSSL keeps state per thread (error queue, random generators) for every
// thread that used it, freed by a thread-exit handler of its own. A thread that
// ends while exit() runs OpenSSL's global clean-up would free that state a
// second time, so threads of ours release it before they end.
class OpenSslThreadState
{
public:
    // Releases the calling thread's OpenSSL state; nothing when Qt has not
    // loaded OpenSSL into the process.
    static void Release();
};

} // namespace appfw::net
