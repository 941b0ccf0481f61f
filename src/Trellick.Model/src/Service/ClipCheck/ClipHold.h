#pragma once

#include "Service/ClipCheck/ClipBytes.h"
#include "Service/ClipCheck/ClipPutBacks.h"
#include "Trellick/Model/Repository/IProxyRepository.h"
#include "appfw/ComTypes.h"
#include "appfw/logging/LoggerHelper.h"

namespace Trellick::Model::Service {

// The end of a clip put back again and again: after ClipPutBacks::kHoldAfter
// put-backs in a row its shot is held (suspended, as the user suspends one),
// the reason in the log, until the user requests it again. Its put-backs
// start over then, so that the user's request fetches at once and counts anew.
// The box that tells it names what the clip's bytes showed.
class ClipHold
{
public:
    // Whether inARow put-backs hold the shot.
    static bool IsDue(int inARow) { return inARow >= ClipPutBacks::kHoldAfter; }
    // Holds the shot for a clip of verdict put back inARow times in a row;
    // the code of the box that tells it.
    static HRESULT Hold(Repository::IProxyRepository* pRepository, ClipPutBacks& putBacks, long long shotId,
                        ClipBytes::Verdict verdict, int inARow, appfw::logging::LoggerHelper& log);
    // The code of the box of a shot held for a clip of verdict.
    static HRESULT Code(ClipBytes::Verdict verdict);
};

} // namespace Trellick::Model::Service
