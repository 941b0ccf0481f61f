#pragma once

// A scope that does nothing but copy out data that Qt shares with a thread of
// its own: an implicitly shared value that Qt built on its thread and handed
// over in its queues, such as the header lines of a network reply. Qt is not
// built with ThreadSanitizer, which sees neither that handover nor the
// reference counts after which Qt's thread frees the data once the last
// reader let go, and would report the reads as raced with that free. In a TSan
// build (TRELLICK_SANITIZE=thread) this thread's memory accesses are left out
// while the scope lasts; elsewhere it is nothing.
#if defined(__SANITIZE_THREAD__)
#define UTIL_QT_SHARED_DATA_COPY_IGNORED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define UTIL_QT_SHARED_DATA_COPY_IGNORED 1
#endif
#endif

#if defined(UTIL_QT_SHARED_DATA_COPY_IGNORED)
extern "C" void AnnotateIgnoreReadsBegin(const char* file, int line);
extern "C" void AnnotateIgnoreReadsEnd(const char* file, int line);
extern "C" void AnnotateIgnoreWritesBegin(const char* file, int line);
extern "C" void AnnotateIgnoreWritesEnd(const char* file, int line);
#endif

namespace util {

class QtSharedDataCopy
{
public:
    QtSharedDataCopy()
    {
#if defined(UTIL_QT_SHARED_DATA_COPY_IGNORED)
        AnnotateIgnoreReadsBegin(__FILE__, __LINE__);
        AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
#endif
    }
    ~QtSharedDataCopy()
    {
#if defined(UTIL_QT_SHARED_DATA_COPY_IGNORED)
        AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
        AnnotateIgnoreReadsEnd(__FILE__, __LINE__);
#endif
    }

    QtSharedDataCopy(const QtSharedDataCopy&) = delete;
    QtSharedDataCopy& operator=(const QtSharedDataCopy&) = delete;
};

} // namespace util
