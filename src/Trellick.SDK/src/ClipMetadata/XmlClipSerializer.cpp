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

namespace {

// The "ClipContent" element of a clip-metadata document, parsed into
// document: the root itself or its child below a "QuorMain" or "ClipMain"
// root. Null when the text is no such document.
const tinyxml2::XMLElement* ContentOf(tinyxml2::XMLDocument& document, const char* text)
{
    if (!Util::XmlBodyCheck::IsAcceptable(text, std::strlen(text), Util::XmlBodyCheck::Kind::ClipDocument) ||
        document.Parse(text) != tinyxml2::XML_SUCCESS)
        return nullptr;
    const tinyxml2::XMLElement* pRoot = document.RootElement();
    if (pRoot == nullptr)
        return nullptr;
    if (std::strcmp(pRoot->Name(), "ClipContent") == 0)
        return pRoot;
    if (std::strcmp(pRoot->Name(), "QuorMain") == 0 || std::strcmp(pRoot->Name(), "ClipMain") == 0)
        return pRoot->FirstChildElement("ClipContent");
    return nullptr;
}

} // namespace

HRESULT XmlClipSerializer::Check(const char* text)
{
    if (text == nullptr)
        return E_POINTER;
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    return ContentOf(document, text) != nullptr ? S_OK : E_FAIL;
}

// The root's namespace names the schema variant.
HRESULT XmlClipSerializer::OnDeserialize(const char* text, IClipElement** ppOut, IDataElement* pParent)
{
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLElement* pContent = ContentOf(document, text);
    if (pContent == nullptr)
        return E_FAIL;

    ComPtr<IClipElement> clip(new ClipElement(pParent));
    if (const char* urn = document.RootElement()->Attribute("xmlns"))
        clip->GetSpecVer()->SetURN(urn);
    const HRESULT hr = ClipDocumentReader::Read(pContent, clip.Get());
    if (FAILED(hr))
        return hr;
    *ppOut = clip.Detach();
    return S_OK;
}

} // namespace Trellick::SDK
