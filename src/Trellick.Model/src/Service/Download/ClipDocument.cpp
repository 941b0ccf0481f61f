#include "Service/Download/ClipDocument.h"

#include "Trellick/Model/Repository/RepositoryUtil.h"
#include "Trellick/SDK/IClipElement.h"

namespace Trellick::Model::Service {

using Trellick::Model::Repository::IProxyClipData;
using Trellick::Model::Repository::IProxyShotData;

void ClipDocument::UpdateClipData(IProxyClipData* pClip, Trellick::SDK::IClipElement* pElement)
{
    Trellick::SDK::IRelationElement* pRelation = pElement->GetRelation();
    if (pRelation == nullptr)
        return;
    // An id is kept whole: one cut could equal another clip's.
    if (Trellick::SDK::IConnectionElement* pNext = pRelation->GetNext())
        pClip->SetNextGlobalClipID(pNext->GetGlobalClipID() != nullptr ? pNext->GetGlobalClipID() : "");
    pClip->SetOffsetInShot(pRelation->GetOffsetInShot());
}

void ClipDocument::UpdateShotData(IProxyShotData* pShot, Trellick::SDK::IClipElement* pElement)
{
    // The same description that the shot list gives the shot from its entry.
    Trellick::Model::Repository::RepositoryUtil::SetShotDescription(pShot, pElement);
}

} // namespace Trellick::Model::Service
