/*
 * Ends the retries of a shot: Hold logs the reason, has ShotSuspension set the flag, clears the
 * shot's counts in ClipPutBacks, and returns the code that Code picks for the verdict.
 */
#include "Service/ClipCheck/ClipHold.h"

#include "Service/ClipCheck/ShotSuspension.h"
#include "Trellick/Model/ModelResult.h"

namespace Trellick::Model::Service {

HRESULT ClipHold::Hold(Repository::IProxyRepository* pRepository, ClipPutBacks& putBacks, long long shotId,
                       ClipBytes::Verdict verdict, int inARow, appfw::logging::LoggerHelper& log)
{
    LOG_WARN(log, "Shot is held: a clip of it was put back %d times in a row, last as %s. A new request of the shot "
             "downloads it again. : ShotID=%lld", inARow, ClipBytes::Describe(verdict), shotId);
    ShotSuspension::Suspend(pRepository, shotId);
    // Without this the old count would stay, and the next put-back after a new request would hold
    // the shot at once.
    putBacks.ClearShot(shotId);
    return Code(verdict);
}

HRESULT ClipHold::Code(ClipBytes::Verdict verdict)
{
    switch (verdict)
    {
    case ClipBytes::Verdict::Page:
        return MODEL_E_SHOT_HELD_PAGE;
    case ClipBytes::Verdict::CutShort:
        return MODEL_E_SHOT_HELD_CUT_SHORT;
    case ClipBytes::Verdict::Empty:
    case ClipBytes::Verdict::NotVideo:
        return MODEL_E_SHOT_HELD_NOT_VIDEO;
    case ClipBytes::Verdict::Whole:
    case ClipBytes::Verdict::Missing:
    case ClipBytes::Verdict::WrongSize:
        break;
    }
    // Verdicts that leave the switch share this general code.
    return MODEL_E_SHOT_HELD_NOT_WHOLE;
}

} // namespace Trellick::Model::Service
