#include "SimulatedService.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

std::string SimulatedService::Read(const char* name)
{
    const char* pDir = std::getenv("ZEPHRANT_SIM_DIR");
    if (pDir == nullptr || *pDir == '\0')
        throw std::runtime_error("ZEPHRANT_SIM_DIR is not set: run this test through ctest (fixture zephrant_sim)");
    const std::string path = std::string(pDir) + "/" + name;
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("the simulated service is not running: cannot read " + path);
    std::stringstream text;
    text << file.rdbuf();
    std::string value = text.str();
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
        value.pop_back();
    return value;
}

std::string SimulatedService::Url() { return Read("url"); }
std::string SimulatedService::User() { return Read("user"); }
std::string SimulatedService::Password() { return Read("password"); }
std::string SimulatedService::DataDir() { return Read("data"); }
std::string SimulatedService::AdminUrl() { return Read("admin-url"); }

std::string SimulatedService::ETagOf(const std::string& path)
{
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return std::string();
    const long long nanoseconds =
        static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec;
    char etag[64];
    std::snprintf(etag, sizeof(etag), "\"%llx-%llx\"", static_cast<unsigned long long>(status.st_size),
                  static_cast<unsigned long long>(nanoseconds));
    return etag;
}
