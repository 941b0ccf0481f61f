#include "Service/Download/ProxyClipDownloader.h"

#include "Trellick/Model/Repository/RepositoryUtil.h"
#include "Trellick/SDK/IClipElement.h"

// The clip-metadata document of a downloaded clip read into its Clip record
// and, for the shot's top clip, into the Shot record.

namespace Trellick::Model::Service {

using Trellick::Model::Repository::IProxyClipData;
using Trellick::Model::Repository::IProxyShotData;

void ProxyClipDownloader::UpdateClipData(IProxyClipData* pClip, Trellick::SDK::IClipElement* pElement)
{
    Trellick::SDK::IRelationElement* pRelation = pElement->GetRelation();
    if (pRelation == nullptr)
        return;
    // An id is kept whole: one cut could equal another clip's.
    if (Trellick::SDK::IConnectionElement* pNext = pRelation->GetNext())
        pClip->SetNextGlobalClipID(pNext->GetGlobalClipID() != nullptr ? pNext->GetGlobalClipID() : "");
    pClip->SetOffsetInShot(pRelation->GetOffsetInShot());
}

void ProxyClipDownloader::UpdateShotData(IProxyShotData* pShot, Trellick::SDK::IClipElement* pElement)
{
    // The same description that the shot list gives the shot from its entry.
    Trellick::Model::Repository::RepositoryUtil::SetShotDescription(pShot, pElement);
}

} // namespace Trellick::Model::Service
