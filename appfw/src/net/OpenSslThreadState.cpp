#include "net/OpenSslThreadState.h"

#include <dlfcn.h>

namespace appfw::net {

namespace {

// Qt loads OpenSSL at run time, so it is looked up rather than linked.
const char* const kCryptoLibraries[] = {"libcrypto.so.3", "libcrypto.so.1.1"};

} // namespace

void OpenSslThreadState::Release()
{
    for (const char* library : kCryptoLibraries)
    {
        void* pLibrary = ::dlopen(library, RTLD_NOW | RTLD_NOLOAD);
        if (pLibrary == nullptr)
            continue;
        using ThreadStop = void (*)();
        if (auto stop = reinterpret_cast<ThreadStop>(::dlsym(pLibrary, "OPENSSL_thread_stop")))
            stop();
        ::dlclose(pLibrary);
    }
}

} // namespace appfw::net
