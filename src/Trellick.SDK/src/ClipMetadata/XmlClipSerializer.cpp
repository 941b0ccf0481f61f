#include "ClipMetadata/XmlClipSerializer.h"

#include <cstring>
#include <tinyxml2.h>

#include "ClipMetadata/ClipDocumentReader.h"
#include "ClipMetadata/ClipElement.h"
#include "Util/XmlBodyCheck.h"
#include "comptr.h"

namespace Trellick::SDK {

XmlClipSerializer::XmlClipSerializer() : ClipSerializer("XmlClipSerializer") {}

Unknown* XmlClipSerializer::CreateInstance(IUnknown* /*pOuter*/, HRESULT* pHr)
{
    *pHr = S_OK;
    return new XmlClipSerializer();
}

HRESULT XmlClipSerializer::OnSerialize(IClipElement* /*pClip*/, std::string& /*text*/)
{
    return E_NOTIMPL;
}

// The document's root is "ClipContent" itself or a "QuorMain" or "ClipMain"
// wrapper around it; the root's namespace names the schema variant.
HRESULT XmlClipSerializer::OnDeserialize(const char* text, IClipElement** ppOut, IDataElement* pParent)
{
    ComPtr<IClipElement> clip(new ClipElement(pParent));

    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (!Util::XmlBodyCheck::IsAcceptable(text, std::strlen(text), Util::XmlBodyCheck::Kind::ClipDocument) ||
        document.Parse(text) != tinyxml2::XML_SUCCESS)
        return E_FAIL;
    const tinyxml2::XMLElement* pRoot = document.RootElement();
    if (pRoot == nullptr)
        return E_FAIL;

    const tinyxml2::XMLElement* pContent = nullptr;
    if (std::strcmp(pRoot->Name(), "ClipContent") == 0)
        pContent = pRoot;
    else if (std::strcmp(pRoot->Name(), "QuorMain") == 0 || std::strcmp(pRoot->Name(), "ClipMain") == 0)
        pContent = pRoot->FirstChildElement("ClipContent");
    else
        return E_FAIL;

    if (const char* urn = pRoot->Attribute("xmlns"))
        clip->GetSpecVer()->SetURN(urn);
    if (pContent == nullptr)
        return E_FAIL;

    const HRESULT hr = ClipDocumentReader::Read(pContent, clip.Get());
    if (FAILED(hr))
        return hr;
    *ppOut = clip.Detach();
    return S_OK;
}

} // namespace Trellick::SDK
