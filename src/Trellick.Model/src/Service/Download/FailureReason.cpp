/*
 * Fetches the text before logging it, so that a standard exception thrown while reading the error
 * object costs the reason's line but does not reach the caller.
 */
#include "Service/Download/FailureReason.h"

#include <exception>
#include <string>

#include "appfw/ErrorInfoHelper.h"

namespace Trellick::Model::Service {

void FailureReason::Log(appfw::logging::LoggerHelper& log, appfw::IErrorInfo* pError)
{
    std::string reason;
    try
    {
        reason = pError != nullptr ? appfw::ErrorInfoHelper::GetError(pError) : std::string();
    }
    catch (const std::exception&)
    {
        // the failure's own line stands alone then
    }
    if (!reason.empty())
        LOG_ERROR(log, "%s", reason.c_str());
}

} // namespace Trellick::Model::Service
