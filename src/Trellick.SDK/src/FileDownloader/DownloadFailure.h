#pragma once

#include <string>

#include "appfw/ComTypes.h"

namespace Trellick::SDK {

// A failure of a download attempt: its code and its text.
struct DownloadFailure
{
    HRESULT code = S_OK;
    std::string message;
};

} // namespace Trellick::SDK
