#pragma once

#include <string>

// The simulated cloud service that CTest starts once per run (fixture
// "zephrant_sim"); its address and account are read from the files that the
// fixture writes into $ZEPHRANT_SIM_DIR. A test that needs it and cannot find
// it fails with the reason.
class SimulatedService
{
public:
    static std::string Url();       // base URL, ending in "/"
    static std::string User();
    static std::string Password();
    static std::string DataDir();   // the data set the service serves
    static std::string AdminUrl();  // base URL of the admin endpoint
    // The strong ETag that the service gives the file at path (empty when
    // there is none): made of its size and modification time.
    static std::string ETagOf(const std::string& path);

private:
    static std::string Read(const char* name);
};
