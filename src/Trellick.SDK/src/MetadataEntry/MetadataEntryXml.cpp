/*
 * Builds the XML tree of an entry's registration request by walking the element interfaces from
 * the entry down to its clip metadata. Write fills the root and then hands over to one function
 * per nested part. Each of these accepts a null part and still adds its elements, so the shape of
 * the request hardly depends on what the entry has. The small Add helpers decide whether an empty
 * value leaves an empty element or nothing at all. The nodes belong to the root's tinyxml2
 * document, so nothing is freed here.
 */
#include "MetadataEntry/MetadataEntryXml.h"

#include <tinyxml2.h>

#include "Trellick/SDK/IClipMetaAccessElement.h"
#include "Trellick/SDK/IClipMetaMemoElement.h"
#include "Trellick/SDK/IClipMetaMemoListElement.h"
#include "Trellick/SDK/IClipMetaNewsElement.h"
#include "Trellick/SDK/IClipMetaScenarioElement.h"
#include "Trellick/SDK/IClipMetaShootElement.h"
#include "Trellick/SDK/IClipMetaShootLocationElement.h"
#include "Trellick/SDK/IEntryCategoryElement.h"
#include "Trellick/SDK/IEntryContentClipMetadataElement.h"
#include "Trellick/SDK/IEntryContentElement.h"
#include "Trellick/SDK/IEntryContentExpirationElement.h"
#include "Trellick/SDK/IUserElement.h"

namespace Trellick::SDK::MetadataEntryXml {

namespace {

// Set as the default namespace on the root, so the unprefixed elements below it, clip metadata
// included, belong to it too.
const char* const AtomNamespace = "http://www.w3.org/2005/Atom";

// The new element goes after the existing children, so the order of calls in the functions below
// is the order of elements in the request.
tinyxml2::XMLElement* AddElement(tinyxml2::XMLElement* pParent, const char* name)
{
    return pParent->InsertNewChildElement(name);
}

// A child with the text; tinyxml2 escapes it. An empty text gives an empty element.
void AddText(tinyxml2::XMLElement* pParent, const char* name, const char* text)
{
    tinyxml2::XMLElement* pChild = AddElement(pParent, name);
    if (text != nullptr && *text != '\0')
        pChild->SetText(text);
}

// Unlike AddText, this leaves out the element itself when the text is null or empty.
void AddTextIfSet(tinyxml2::XMLElement* pParent, const char* name, const char* text)
{
    if (text != nullptr && *text != '\0')
        AddText(pParent, name, text);
}

// Null and empty both mean no attribute, so a value never appears as an attribute with empty
// quotes.
void AddAttributeIfSet(tinyxml2::XMLElement* pElement, const char* name, const char* value)
{
    if (value != nullptr && *value != '\0')
        pElement->SetAttribute(name, value);
}

// Getters of an absent part answer the empty text.
template <class TElement, class TGetter>
const char* TextOf(TElement* pElement, TGetter getter)
{
    // The getter is called through the interface only when the part exists. A null that the getter
    // itself returns passes through, and the Add helpers treat it like an empty text.
    return pElement != nullptr ? (pElement->*getter)() : "";
}

// A null pCategory still gives a "category" element, just without attributes.
void WriteCategory(IEntryCategoryElement* pCategory, tinyxml2::XMLElement* pEntry)
{
    tinyxml2::XMLElement* pElement = AddElement(pEntry, "category");
    AddAttributeIfSet(pElement, "scheme", TextOf(pCategory, &IEntryCategoryElement::GetScheme));
    AddAttributeIfSet(pElement, "options", TextOf(pCategory, &IEntryCategoryElement::GetOptions));
    AddAttributeIfSet(pElement, "term", TextOf(pCategory, &IEntryCategoryElement::GetTerm));
}

// A location with only the place name "Pier" and the altitude "12" gives PlaceName and Altitude,
// but no Longitude or Latitude. With a null pShoot, Shooter and PlaceName are still written, both
// empty.
void WriteShoot(IClipMetaShootElement* pShoot, tinyxml2::XMLElement* pClipMetadata)
{
    tinyxml2::XMLElement* pElement = AddElement(pClipMetadata, "Shoot");
    AddText(pElement, "Shooter", TextOf(pShoot, &IClipMetaShootElement::GetShooter));
    // Either the shoot or its location may be missing; both cases end as a null pLocation, which
    // TextOf answers with empty texts.
    IClipMetaShootLocationElement* pLocation = pShoot != nullptr ? pShoot->GetLocation() : nullptr;
    tinyxml2::XMLElement* pLocationElement = AddElement(pElement, "Location");
    AddText(pLocationElement, "PlaceName", TextOf(pLocation, &IClipMetaShootLocationElement::GetPlaceName));
    AddTextIfSet(pLocationElement, "Altitude", TextOf(pLocation, &IClipMetaShootLocationElement::GetAltitude));
    AddTextIfSet(pLocationElement, "Longitude", TextOf(pLocation, &IClipMetaShootLocationElement::GetLongitude));
    AddTextIfSet(pLocationElement, "Latitude", TextOf(pLocation, &IClipMetaShootLocationElement::GetLatitude));
}

// Each nested part is fetched only through a non-null parent and is then written in any case. A
// null pClip therefore gives the full set of elements with empty texts, apart from the coordinates
// that WriteShoot leaves out.
void WriteClipMetadata(IEntryContentClipMetadataElement* pClip, tinyxml2::XMLElement* pContent)
{
    using Clip = IEntryContentClipMetadataElement;
    tinyxml2::XMLElement* pElement = AddElement(pContent, "ClipMetadata");
    AddText(pElement, "MetaName", TextOf(pClip, &Clip::GetMetaName));
    AddText(pElement, "UserClipName", TextOf(pClip, &Clip::GetUserClipName));

    IClipMetaAccessElement* pAccess = pClip != nullptr ? pClip->GetAccess() : nullptr;
    AddText(AddElement(pElement, "Access"), "Creator", TextOf(pAccess, &IClipMetaAccessElement::GetCreator));

    WriteShoot(pClip != nullptr ? pClip->GetShoot() : nullptr, pElement);

    IClipMetaScenarioElement* pScenario = pClip != nullptr ? pClip->GetScenario() : nullptr;
    tinyxml2::XMLElement* pScenarioElement = AddElement(pElement, "Scenario");
    AddText(pScenarioElement, "ProgramName", TextOf(pScenario, &IClipMetaScenarioElement::GetProgramName));
    // The trailing dot belongs to the element name, here and in "TakeNo.".
    AddText(pScenarioElement, "SceneNo.", TextOf(pScenario, &IClipMetaScenarioElement::GetSceneNo));
    AddText(pScenarioElement, "TakeNo.", TextOf(pScenario, &IClipMetaScenarioElement::GetTakeNo));

    IClipMetaNewsElement* pNews = pClip != nullptr ? pClip->GetNews() : nullptr;
    tinyxml2::XMLElement* pNewsElement = AddElement(pElement, "News");
    AddText(pNewsElement, "Reporter", TextOf(pNews, &IClipMetaNewsElement::GetReporter));
    AddText(pNewsElement, "Purpose", TextOf(pNews, &IClipMetaNewsElement::GetPurpose));
    // One text from the plural getter goes out under the singular name.
    AddText(pNewsElement, "Object", TextOf(pNews, &IClipMetaNewsElement::GetObjects));

    IClipMetaMemoListElement* pMemoList = pClip != nullptr ? pClip->GetMemoList() : nullptr;
    // The list interface yields a single memo, so exactly one "Memo" is written. If the list or
    // the memo is missing, its "Text" is empty.
    IClipMetaMemoElement* pMemo = pMemoList != nullptr ? pMemoList->GetMemo() : nullptr;
    tinyxml2::XMLElement* pMemoElement = AddElement(AddElement(pElement, "MemoList"), "Memo");
    AddText(pMemoElement, "Text", TextOf(pMemo, &IClipMetaMemoElement::GetText));
}

void WriteContent(IEntryContentElement* pContent, tinyxml2::XMLElement* pEntry)
{
    tinyxml2::XMLElement* pElement = AddElement(pEntry, "content");
    // Set even for a null pContent, because the element always carries the XML children added
    // below.
    pElement->SetAttribute("type", "application/xml");
    IEntryContentExpirationElement* pExpiration = pContent != nullptr ? pContent->GetExpiration() : nullptr;
    tinyxml2::XMLElement* pExpirationElement = AddElement(pElement, "Expiration");
    AddText(pExpirationElement, "RecordHours", TextOf(pExpiration, &IEntryContentExpirationElement::GetRecordHours));
    AddText(pExpirationElement, "Deadline", TextOf(pExpiration, &IEntryContentExpirationElement::GetDeadline));
    WriteClipMetadata(pContent != nullptr ? pContent->GetClipMetadata() : nullptr, pElement);
}

} // namespace

// pEntry and pRoot must not be null, as both are used unchecked, while a null author gives an
// empty "name". The entry's link, published time and summary are not written.
void Write(IMetadataEntryElement* pEntry, const char* author, const std::string& updated, tinyxml2::XMLElement* pRoot)
{
    pRoot->SetAttribute("xmlns", AtomNamespace);
    AddText(pRoot, "title", pEntry->GetTitle());
    AddText(pRoot, "id", pEntry->GetID());
    // The caller's text goes out as it is; the entry's own GetUpdated is not consulted.
    AddText(pRoot, "updated", updated.c_str());
    AddText(AddElement(pRoot, "author"), "name", author);

    IDataElementList* pContributors = pEntry->GetContributorList();
    const int count = pContributors != nullptr ? pContributors->GetElementCount() : 0;
    for (int i = 0; i < count; ++i)
    {
        IUserElement* pUser = nullptr;
        IDataElement* pItem = pContributors->GetElement(i);
        // An item that is null or is not a user is skipped, so there can be fewer "contributor"
        // elements than list items.
        if (pItem == nullptr || FAILED(pItem->QueryInterface(IID_IUserElement, reinterpret_cast<void**>(&pUser))))
            continue;
        AddText(AddElement(pRoot, "contributor"), "name", pUser->GetName());
        // Gives back the reference that QueryInterface added. It comes after AddText, which has by
        // then copied the name into the tree.
        pUser->Release();
    }

    WriteCategory(pEntry->GetCategory(), pRoot);
    WriteContent(pEntry->GetContent(), pRoot);
}

} // namespace Trellick::SDK::MetadataEntryXml
