#pragma once

#include "appfw/IErrorInfo.h"
#include "appfw/logging/LoggerHelper.h"

namespace Trellick::Model::Service {

// Why the service refused a request, as its error object says.
class FailureReason
{
public:
    // Logs the error object's text (nothing without one), after the line
    // that says what failed.
    static void Log(appfw::logging::LoggerHelper& log, appfw::IErrorInfo* pError);
};

} // namespace Trellick::Model::Service
