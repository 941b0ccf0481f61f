#pragma once

#include <string>

#include "appfw/IErrorInfo.h"

namespace appfw {

class ErrorInfoHelper
{
public:
    // The error text of an error object; empty when it has none.
    static std::string GetError(IErrorInfo* pError);
};

} // namespace appfw
