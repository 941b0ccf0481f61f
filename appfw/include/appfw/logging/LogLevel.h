/*
 * Severity scale for log records, numbered upwards from TRACE at 0 to FATAL at 5.
 */
#pragma once

#include <cstdint>

namespace appfw::logging {

enum class LogLevel : int32_t
{
    TRACE = 0,
    DEBUG = 1,
    INFO = 2,
    WARN = 3,
    ERROR = 4,
    FATAL = 5,
};

} // namespace appfw::logging
