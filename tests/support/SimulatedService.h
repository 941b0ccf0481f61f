#pragma once

#include <string>

// The simulated cloud service that CTest starts once per run (fixture
// "zephrant_sim"); its address and account are read from the files that the
// fixture writes into $ZEPHRANT_SIM_DIR. A test that needs it and cannot find
// it fails with the reason.
class SimulatedService
{
public:
    // Url and AdminUrl throw, naming the end of the service's log, when the
    // shared service is gone: a test that needs it fails at once, once.
    static std::string Url();       // base URL, ending in "/"
    static std::string User();
    static std::string Password();
    static std::string DataDir();   // the data set the service serves
    static std::string AdminUrl();  // base URL of the admin endpoint
    // Empty while the shared service's process runs; otherwise why it is
    // taken for gone, with the last lines of its log.
    static std::string Gone();
    // Throws Gone() when it says something.
    static void ThrowIfGone();
    // The strong ETag that the service gives the file at path (empty when
    // there is none): made of its size and modification time.
    static std::string ETagOf(const std::string& path);

private:
    static std::string Dir();
    static std::string Read(const char* name);
};
