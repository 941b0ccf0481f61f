/*
 * Declares a stateless reader that walks a parsed tinyxml2 tree and hands its values to the SDK's
 * element interfaces. Read is the one public entry point, and the private methods each take a
 * source XML element with the single interface they fill. Their parameter types follow the nesting
 * of the clip tree, from the clip down to proxies, memos and devices. The class has no fields, so
 * whatever a call produces lives in the interface passed in, and its outcome comes back as an
 * HRESULT.
 */
#pragma once

#include "Trellick/SDK/IAudioElement.h"
#include "Trellick/SDK/IClipElement.h"
#include "Trellick/SDK/IMemoElement.h"
#include "Trellick/SDK/IProxyAudioElement.h"

namespace tinyxml2 {
// A forward declaration is enough for the pointers below and keeps tinyxml2.h out of each
// includer.
class XMLElement;
}

namespace Trellick::SDK {

// Reads the "ClipContent" element of a clip-metadata document into a clip
// tree. Unknown elements are skipped; a value missing from the document
// leaves its field as it was.
class ClipDocumentReader
{
public:
    static HRESULT Read(const tinyxml2::XMLElement* pContent, IClipElement* pClip);

private:
    static HRESULT ReadRelation(const tinyxml2::XMLElement* pElement, IRelationElement* pRelation);
    static HRESULT ReadConnection(const tinyxml2::XMLElement* pElement, IConnectionElement* pConnection);
    // Takes the whole clip because the video child and the audio list both hang directly off
    // IClipElement.
    static HRESULT ReadEssenceList(const tinyxml2::XMLElement* pElement, IClipElement* pClip);
    static HRESULT ReadVideo(const tinyxml2::XMLElement* pElement, IVideoElement* pVideo);
    static HRESULT ReadAudio(const tinyxml2::XMLElement* pElement, IAudioElement* pAudio);
    static HRESULT ReadCodec(const tinyxml2::XMLElement* pElement, ICodecElement* pCodec);
    static HRESULT ReadFrameRate(const tinyxml2::XMLElement* pElement, IFrameRateElement* pFrameRate);
    static HRESULT ReadIndex(const tinyxml2::XMLElement* pElement, IIndexElement* pIndex);
    static HRESULT ReadMetadata(const tinyxml2::XMLElement* pElement, IMetadataElement* pMetadata);
    static HRESULT ReadAccess(const tinyxml2::XMLElement* pElement, IAccessElement* pAccess);
    static HRESULT ReadDevice(const tinyxml2::XMLElement* pElement, IDeviceElement* pDevice);
    static HRESULT ReadShoot(const tinyxml2::XMLElement* pElement, IShootElement* pShoot);
    static HRESULT ReadLocation(const tinyxml2::XMLElement* pElement, ILocationElement* pLocation);
    static HRESULT ReadScenario(const tinyxml2::XMLElement* pElement, IScenarioElement* pScenario);
    static HRESULT ReadNews(const tinyxml2::XMLElement* pElement, INewsElement* pNews);
    // Takes the owning metadata element, whereas ReadMemo fills one memo.
    static HRESULT ReadMemoList(const tinyxml2::XMLElement* pElement, IMetadataElement* pMetadata);
    static HRESULT ReadMemo(const tinyxml2::XMLElement* pElement, IMemoElement* pMemo);
    static HRESULT ReadVoice(const tinyxml2::XMLElement* pElement, IVoiceElement* pVoice);
    static HRESULT ReadThumbnail(const tinyxml2::XMLElement* pElement, IThumbnailElement* pThumbnail);
    static HRESULT ReadProxy(const tinyxml2::XMLElement* pElement, IProxyElement* pProxy);
    static HRESULT ReadProxyElementList(const tinyxml2::XMLElement* pElement, IProxyElement* pProxy);
    static HRESULT ReadProxyVideo(const tinyxml2::XMLElement* pElement, IProxyVideoElement* pProxyVideo);
    static HRESULT ReadProxyAudio(const tinyxml2::XMLElement* pElement, IProxyAudioElement* pProxyAudio);
};

} // namespace Trellick::SDK
