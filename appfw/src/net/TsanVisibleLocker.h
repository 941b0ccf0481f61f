#pragma once

#include <QMutexLocker>

// Qt is not built with ThreadSanitizer, so TSan sees neither its locks nor the
// order they give, and reports every access made under them as a race. In a
// TSan build (TRELLICK_SANITIZE=thread) this locker tells TSan of that order;
// elsewhere it is a plain QMutexLocker.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* pAddress);
extern "C" void __tsan_release(void* pAddress);
#endif

namespace appfw::net {

template <class Mutex>
class TsanVisibleLocker
{
public:
    explicit TsanVisibleLocker(Mutex* pMutex) : m_locker(pMutex), m_pMutex(pMutex)
    {
#if defined(__SANITIZE_THREAD__)
        __tsan_acquire(m_pMutex);
#endif
    }
    ~TsanVisibleLocker()
    {
#if defined(__SANITIZE_THREAD__)
        __tsan_release(m_pMutex);
#endif
    }

    TsanVisibleLocker(const TsanVisibleLocker&) = delete;
    TsanVisibleLocker& operator=(const TsanVisibleLocker&) = delete;

private:
    QMutexLocker m_locker;
    Mutex* m_pMutex;
};

} // namespace appfw::net
