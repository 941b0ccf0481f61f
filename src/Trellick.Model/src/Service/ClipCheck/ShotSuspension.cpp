/*
 * Reads the shot's row and writes back its SuspendFlag alone. A shot that cannot be read or is
 * already suspended is left untouched, and the answer is false.
 */
#include "Service/ClipCheck/ShotSuspension.h"

#include "comptr.h"

namespace Trellick::Model::Service {

using namespace Trellick::Model::Repository;

bool ShotSuspension::Suspend(IProxyRepository* pRepository, long long shotId)
{
    ComPtr<IProxyShotData> shot;
    if (pRepository->GetShot(shotId, &shot) != S_OK || !shot || shot->SuspendFlag())
        return false;
    shot->SetSuspendFlag(true);
    const ProxyShotDataProperty property = ProxyShotDataProperty::SuspendFlag;
    return SUCCEEDED(pRepository->UpdateShot(shotId, shot, &property, 1));
}

} // namespace Trellick::Model::Service
