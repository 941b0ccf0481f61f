/*
 * Walks a parsed clip XML tree and copies what it finds into the element interfaces of a clip.
 * Read handles the top level and passes each nested element to a reader of its own, which does the
 * same one level down. The templates at the top do the shared work: they turn an element's value
 * into a setter call, make a single child, or append to a list, and then run the next reader.
 * Elements may come in any order, unknown names are skipped and none is required. A failure to
 * make or insert an element ends the whole read and leaves the clip filled as far as it got.
 */
#include "ClipMetadata/ClipDocumentReader.h"

#include <cstdlib>
#include <cstring>
#include <tinyxml2.h>

#include "ClipMetadata/ClipSerializer.h"
#include "comptr.h"

namespace Trellick::SDK {

namespace {

using tinyxml2::XMLAttribute;
using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

// Compares the full name with case, and tinyxml2 does not resolve namespace prefixes, so "x:Video"
// does not match "Video".
bool Is(const XMLElement* pElement, const char* name)
{
    return std::strcmp(pElement->Name(), name) == 0;
}

// The value of a data element: the value of its first child node (text,
// comment text or a child's name); null when it has no child node.
const char* ValueOf(const XMLElement* pElement)
{
    // Only the first child node counts: for "AB<b/>CD" the value is "AB".
    const XMLNode* pFirst = pElement->FirstChild();
    return pFirst != nullptr ? pFirst->Value() : nullptr;
}

// Scene and take numbers: unsigned decimal as far as the digits go, no default.
unsigned int UnsignedParse(const char* text)
{
    // "12B" gives 12 and "B" gives 0. The cast keeps the low 32 bits where unsigned int has that
    // size, so 4294967297 becomes 1.
    return static_cast<unsigned int>(std::strtoull(text, nullptr, 10));
}

// T is deduced from both the target and the setter, so the two must agree: a setter that the
// interface merely inherits has the base's member type and does not compile here.
template <class T>
void SetText(const XMLElement* pElement, T* pTarget, HRESULT (T::*set)(const char*))
{
    // An element without content leaves the field as it was instead of clearing it. The setter's
    // result is not looked at, so a text that is refused does not stop the read.
    if (const char* value = ValueOf(pElement))
        (pTarget->*set)(value);
}

// Same rule as SetText for an element without content: the setter is not called, and the field
// keeps its earlier value.
template <class T>
void SetInt(const XMLElement* pElement, T* pTarget, HRESULT (T::*set)(int))
{
    if (const char* value = ValueOf(pElement))
        (pTarget->*set)(ClipSerializer::IntParse(value, 0, 10));
}

// Used for offsets, sizes and durations, whose setters take long long.
template <class T>
void SetInt64(const XMLElement* pElement, T* pTarget, HRESULT (T::*set)(long long))
{
    if (const char* value = ValueOf(pElement))
        (pTarget->*set)(ClipSerializer::IntParse64(value, 0, 10));
}

// Serves the scene and take numbers, the only unsigned fields the reader sets.
template <class T>
void SetUnsigned(const XMLElement* pElement, T* pTarget, HRESULT (T::*set)(unsigned int))
{
    if (const char* value = ValueOf(pElement))
        (pTarget->*set)(UnsignedParse(value));
}

// A child element whose value goes into a text field.
template <class T>
struct TextChild
{
    // Matched exactly by Is, so it has to be spelled as in the document, including a final dot as
    // in "SerialNo.".
    const char* name;
    HRESULT (T::*set)(const char*);
};

// Sets the text field that pChild stands for; false when it is none of them.
template <class T, size_t N>
bool SetListedText(const XMLElement* pChild, T* pTarget, const TextChild<T> (&fields)[N])
{
    // The array's length is deduced as N, so adding a row to a table is all it takes to read
    // another text field.
    for (const TextChild<T>& field : fields)
    {
        if (Is(pChild, field.name))
        {
            SetText(pChild, pTarget, field.set);
            // True means the name was recognised, even if the element was empty and nothing was
            // set, so callers can stop looking at this child.
            return true;
        }
    }
    return false;
}

// Reads the children of an element that holds only text fields.
template <class T, size_t N>
HRESULT ReadTexts(const XMLElement* pElement, T* pTarget, const TextChild<T> (&fields)[N])
{
    // The result of SetListedText is ignored on purpose here: a child that is not in the table is
    // simply passed over.
    for (const XMLElement* pChild = pElement->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
        SetListedText(pChild, pTarget, fields);
    // Returns an HRESULT although nothing can fail, so that the readers built on it fit the
    // function type that CreateAndRead and AppendAndRead expect.
    return S_OK;
}

// Makes (or reuses) the owner's single child and reads the element into it.
template <class TOwner, class TChild>
HRESULT CreateAndRead(const XMLElement* pElement, TOwner* pOwner, HRESULT (TOwner::*create)(TChild**),
                      HRESULT (*read)(const XMLElement*, TChild*))
{
    // Holds the reader's own reference for the length of the call and gives it up on every way
    // out.
    ComPtr<TChild> child;
    // The child is attached to its owner before it is read, so a failure further down leaves it in
    // place, partly filled. When an element occurs twice and the child is reused, the second one
    // overwrites only the fields it names.
    const HRESULT hr = (pOwner->*create)(&child);
    if (FAILED(hr))
        return hr;
    return read(pElement, child.Get());
}

// Appends a new element to the list and reads the element into it.
template <class TChild>
HRESULT AppendAndRead(const XMLElement* pElement, IDataElementList* pList, const GUID& iid,
                      HRESULT (*read)(const XMLElement*, TChild*))
{
    ComPtr<TChild> child;
    // The cast hides the type from the compiler, so iid must be the id of TChild:
    // IID_IAudioElement goes with ReadAudio, for example. A new element goes in on each call, so
    // repeated XML elements all end up in the list, in document order.
    const HRESULT hr = pList->InsertElement(-1, iid, reinterpret_cast<void**>(&child));
    if (FAILED(hr))
        return hr;
    // Covers an insert that reports success but hands back no object, which the reader below would
    // otherwise dereference.
    if (!child)
        return E_NOINTERFACE;
    return read(pElement, child.Get());
}

// Every attribute of pElement whose name is one of the names, in document order.
template <class TVisit>
void ForEachAttribute(const XMLElement* pElement, const char* name, const char* otherName, TVisit visit)
{
    // Visits each match instead of stopping at the first, so a visitor that overwrites a field
    // ends up with the last one.
    for (const XMLAttribute* pAttribute = pElement->FirstAttribute(); pAttribute; pAttribute = pAttribute->Next())
    {
        // One test with "or" means an attribute is visited once even when both names are the same,
        // which lets a caller look for a single name by passing it twice.
        if (std::strcmp(pAttribute->Name(), name) == 0 || std::strcmp(pAttribute->Name(), otherName) == 0)
            visit(pAttribute->Value());
    }
}

} // namespace

// Adds to the clip without clearing it first: fields not named in the document keep their values,
// and reading twice into one clip appends the audio tracks and memos again.
HRESULT ClipDocumentReader::Read(const XMLElement* pContent, IClipElement* pClip)
{
    for (const XMLElement* pChild = pContent->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
    {
        HRESULT hr = S_OK;
        if (Is(pChild, "ClipName"))
            SetText(pChild, pClip, &IClipElement::SetClipName);
        else if (Is(pChild, "Format"))
            SetText(pChild, pClip, &IClipElement::SetFormat);
        else if (Is(pChild, "GlobalClipID"))
            SetText(pChild, pClip, &IClipElement::SetGlobalClipID);
        else if (Is(pChild, "Duration"))
        {
            // The element's value gives the length, while its attributes give the time code.
            // Either attribute name is accepted, and if both are present the later one wins.
            SetInt64(pChild, pClip, &IClipElement::SetDuration);
            ForEachAttribute(pChild, "Duration", "timecode",
                             [pClip](const char* value) { pClip->SetDurationTimeCode(value); });
        }
        else if (Is(pChild, "EditUnit"))
            SetText(pChild, pClip, &IClipElement::SetEditUnit);
        else if (Is(pChild, "Relation"))
            hr = CreateAndRead(pChild, pClip, &IClipElement::CreateRelation, &ReadRelation);
        else if (Is(pChild, "EssenceList"))
            hr = ReadEssenceList(pChild, pClip);
        else if (Is(pChild, "ClipMetadata"))
            hr = CreateAndRead(pChild, pClip, &IClipElement::CreateClipMetadata, &ReadMetadata);
        // Comes before the time code step, so a child that failed to read does not contribute its
        // attribute.
        if (FAILED(hr))
            return hr;

        // The first "timecode" met anywhere among the children stands for the
        // duration's time code unless a Duration element names one.
        ForEachAttribute(pChild, "timecode", "timecode", [pClip](const char* value) {
            // Fills the field only while it is empty. With ClipName timecode="A" followed by
            // Duration timecode="B", the field first becomes "A" and the Duration branch then
            // replaces it with "B"; in the reverse order "B" is set first and "A" is ignored. Only
            // attributes of the direct children are looked at, not those of deeper elements.
            if (*pClip->GetDurationTimeCode() == '\0')
                pClip->SetDurationTimeCode(value);
        });
    }
    return S_OK;
}

// The Connection element has no object of its own: the links inside it are created directly on the
// relation.
HRESULT ClipDocumentReader::ReadRelation(const XMLElement* pElement, IRelationElement* pRelation)
{
    for (const XMLElement* pChild = pElement->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
    {
        if (Is(pChild, "OffsetInShot"))
            SetInt64(pChild, pRelation, &IRelationElement::SetOffsetInShot);
        else if (Is(pChild, "GlobalShotID"))
            SetText(pChild, pRelation, &IRelationElement::SetGlobalShotID);
        else if (Is(pChild, "Connection"))
        {
            // A second loop is needed because Top, Previous and Next sit one level below the
            // relation's own children.
            for (const XMLElement* pLink = pChild->FirstChildElement(); pLink; pLink = pLink->NextSiblingElement())
            {
                HRESULT hr = S_OK;
                if (Is(pLink, "Top"))
                    hr = CreateAndRead(pLink, pRelation, &IRelationElement::CreateTop, &ReadConnection);
                else if (Is(pLink, "Previous"))
                    hr = CreateAndRead(pLink, pRelation, &IRelationElement::CreatePrevious, &ReadConnection);
                else if (Is(pLink, "Next"))
                    hr = CreateAndRead(pLink, pRelation, &IRelationElement::CreateNext, &ReadConnection);
                // Leaves both loops at once, so the remaining links and relation fields are not
                // read.
                if (FAILED(hr))
                    return hr;
            }
        }
    }
    return S_OK;
}

HRESULT ClipDocumentReader::ReadConnection(const XMLElement* pElement, IConnectionElement* pConnection)
{
    // The XML name need not match the setter's: "QuorSerialNo" goes to SetSerialNo here, while a
    // device uses "SerialNo." for its own.
    static const TextChild<IConnectionElement> fields[] = {
        {"QuorSerialNo", &IConnectionElement::SetSerialNo},
        {"ClipName", &IConnectionElement::SetClipName},
        {"GlobalClipID", &IConnectionElement::SetGlobalClipID},
    };
    return ReadTexts(pElement, pConnection, fields);
}

// The list element has no object either, so its contents go to the clip. Video is a single child,
// and a second one is read into the same slot, whereas each Audio becomes a new entry of the audio
// list.
HRESULT ClipDocumentReader::ReadEssenceList(const XMLElement* pElement, IClipElement* pClip)
{
    for (const XMLElement* pChild = pElement->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
    {
        HRESULT hr = S_OK;
        if (Is(pChild, "Video"))
            hr = CreateAndRead(pChild, pClip, &IClipElement::CreateVideo, &ReadVideo);
        else if (Is(pChild, "Audio"))
            hr = AppendAndRead(pChild, pClip->GetAudioList(), IID_IAudioElement, &ReadAudio);
        else if (Is(pChild, "UnusedOffset"))
            SetInt64(pChild, pClip, &IClipElement::SetUnusedOffset);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// Tries the text table first and then the names that need a child element or a number. To add a
// plain text field, add a table row; other kinds need a branch below.
HRESULT ClipDocumentReader::ReadVideo(const XMLElement* pElement, IVideoElement* pVideo)
{
    static const TextChild<IVideoElement> texts[] = {
        {"VideoFormat", &IVideoElement::SetVideoFormat},
        {"VFRRatio", &IVideoElement::SetVFRRatio},
        {"StartTimecode", &IVideoElement::SetStartTimecode},
        {"StartBinaryGroup", &IVideoElement::SetStartBinaryGroup},
        {"Pulldown", &IVideoElement::SetPulldown},
        {"AspectRatio", &IVideoElement::SetAspectRatio},
        {"TimecodeType", &IVideoElement::SetTimecodeType},
        {"EndTimecode", &IVideoElement::SetEndTimecode},
    };
    for (const XMLElement* pChild = pElement->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
    {
        HRESULT hr = S_OK;
        // A text child is finished at this point and cannot set hr, so the failure test at the end
        // of the loop can be skipped.
        if (SetListedText(pChild, pVideo, texts))
            continue;
        if (Is(pChild, "Codec"))
            hr = CreateAndRead(pChild, pVideo, &IVideoElement::CreateCodec, &ReadCodec);
        else if (Is(pChild, "FrameRate"))
            hr = CreateAndRead(pChild, pVideo, &IVideoElement::CreateFrameRate, &ReadFrameRate);
        else if (Is(pChild, "UnusedOffset"))
            SetInt64(pChild, pVideo, &IVideoElement::SetUnusedOffset);
        else if (Is(pChild, "VideoIndex"))
            hr = CreateAndRead(pChild, pVideo, &IVideoElement::CreateVideoIndex, &ReadIndex);
        else if (Is(pChild, "ActivePixel"))
            SetInt(pChild, pVideo, &IVideoElement::SetActivePixel);
        else if (Is(pChild, "ActiveLine"))
            SetInt(pChild, pVideo, &IVideoElement::SetActiveLine);
        else if (Is(pChild, "BitDepth"))
            SetInt(pChild, pVideo, &IVideoElement::SetBitDepth);
        // Only the Codec, FrameRate and VideoIndex branches can change hr; the number setters'
        // results are not kept.
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// Shares ReadCodec and ReadIndex with the video, so a change to either of those affects both kinds
// of essence.
HRESULT ClipDocumentReader::ReadAudio(const XMLElement* pElement, IAudioElement* pAudio)
{
    for (const XMLElement* pChild = pElement->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
    {
        HRESULT hr = S_OK;
        if (Is(pChild, "AudioFormat"))
            SetText(pChild, pAudio, &IAudioElement::SetAudioFormat);
        else if (Is(pChild, "Codec"))
            hr = CreateAndRead(pChild, pAudio, &IAudioElement::CreateCodec, &ReadCodec);
        else if (Is(pChild, "Channel"))
            SetInt(pChild, pAudio, &IAudioElement::SetChannel);
        else if (Is(pChild, "SamplingRate"))
            SetInt(pChild, pAudio, &IAudioElement::SetSamplingRate);
        else if (Is(pChild, "BitsPerSample"))
            SetInt(pChild, pAudio, &IAudioElement::SetBitsPerSample);
        else if (Is(pChild, "AudioIndex"))
            hr = CreateAndRead(pChild, pAudio, &IAudioElement::CreateAudioIndex, &ReadIndex);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// The codec name is the element's own value, and the rest are attributes, so there are no child
// elements to walk.
HRESULT ClipDocumentReader::ReadCodec(const XMLElement* pElement, ICodecElement* pCodec)
{
    SetText(pElement, pCodec, &ICodecElement::SetCodec);
    // Attribute returns null when the attribute is absent, and the field is then left alone. One
    // that is present but empty does reach the setter, unlike an empty element value in SetText.
    if (const char* value = pElement->Attribute("ConsumerDVFlag"))
        pCodec->SetAttrConsumerDVFlag(value);
    if (const char* value = pElement->Attribute("Class"))
        pCodec->SetAttrClass(value);
    if (const char* value = pElement->Attribute("BitRate"))
        pCodec->SetAttrBitRate(value);
    return S_OK;
}

// The rate stays text, and only the drop-frame attribute is converted. Without that attribute the
// setter is not called.
HRESULT ClipDocumentReader::ReadFrameRate(const XMLElement* pElement, IFrameRateElement* pFrameRate)
{
    SetText(pElement, pFrameRate, &IFrameRateElement::SetFrameRate);
    if (const char* value = pElement->Attribute("DropFrameFlag"))
        pFrameRate->SetDropFrameFlag(ClipSerializer::BoolParse(value, false));
    return S_OK;
}

// Both values are read as 64-bit numbers, because they are byte positions and sizes within a media
// file.
HRESULT ClipDocumentReader::ReadIndex(const XMLElement* pElement, IIndexElement* pIndex)
{
    for (const XMLElement* pChild = pElement->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
    {
        if (Is(pChild, "StartByteOffset"))
            SetInt64(pChild, pIndex, &IIndexElement::SetStartByteOffset);
        else if (Is(pChild, "DataSize"))
            SetInt64(pChild, pIndex, &IIndexElement::SetDataSize);
    }
    return S_OK;
}

// Works like ReadVideo, with a table for the plain texts and a branch for each child. MemoList is
// the exception among the branches: it goes to a list reader, because a clip can have several
// memos.
HRESULT ClipDocumentReader::ReadMetadata(const XMLElement* pElement, IMetadataElement* pMetadata)
{
    static const TextChild<IMetadataElement> texts[] = {
        {"UserClipName", &IMetadataElement::SetUserClipName},
        {"DataSource", &IMetadataElement::SetDataSource},
        {"ShotMark", &IMetadataElement::SetShotMark},
    };
    for (const XMLElement* pChild = pElement->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
    {
        HRESULT hr = S_OK;
        if (SetListedText(pChild, pMetadata, texts))
            continue;
        if (Is(pChild, "Access"))
            hr = CreateAndRead(pChild, pMetadata, &IMetadataElement::CreateAccess, &ReadAccess);
        else if (Is(pChild, "Device"))
            hr = CreateAndRead(pChild, pMetadata, &IMetadataElement::CreateDevice, &ReadDevice);
        else if (Is(pChild, "Shoot"))
            hr = CreateAndRead(pChild, pMetadata, &IMetadataElement::CreateShoot, &ReadShoot);
        else if (Is(pChild, "Scenario"))
            hr = CreateAndRead(pChild, pMetadata, &IMetadataElement::CreateScenario, &ReadScenario);
        else if (Is(pChild, "News"))
            hr = CreateAndRead(pChild, pMetadata, &IMetadataElement::CreateNews, &ReadNews);
        else if (Is(pChild, "MemoList"))
            hr = ReadMemoList(pChild, pMetadata);
        else if (Is(pChild, "Thumbnail"))
            hr = CreateAndRead(pChild, pMetadata, &IMetadataElement::CreateThumbnail, &ReadThumbnail);
        else if (Is(pChild, "Proxy"))
            hr = CreateAndRead(pChild, pMetadata, &IMetadataElement::CreateProxy, &ReadProxy);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT ClipDocumentReader::ReadAccess(const XMLElement* pElement, IAccessElement* pAccess)
{
    static const TextChild<IAccessElement> fields[] = {
        {"Creator", &IAccessElement::SetCreator},
        {"CreationDate", &IAccessElement::SetCreationDate},
        {"LastUpdatePerson", &IAccessElement::SetLastUpdatePerson},
        {"LastUpdateDate", &IAccessElement::SetLastUpdateDate},
    };
    return ReadTexts(pElement, pAccess, fields);
}

// All three values are stored as text, the serial number included, so leading zeros survive.
HRESULT ClipDocumentReader::ReadDevice(const XMLElement* pElement, IDeviceElement* pDevice)
{
    static const TextChild<IDeviceElement> fields[] = {
        {"Manufacturer", &IDeviceElement::SetManufacturer},
        {"SerialNo.", &IDeviceElement::SetSerialNo},
        {"ModelName", &IDeviceElement::SetModelName},
    };
    return ReadTexts(pElement, pDevice, fields);
}

HRESULT ClipDocumentReader::ReadShoot(const XMLElement* pElement, IShootElement* pShoot)
{
    static const TextChild<IShootElement> texts[] = {
        {"Shooter", &IShootElement::SetShooter},
        {"StartDate", &IShootElement::SetStartDate},
        {"EndDate", &IShootElement::SetEndDate},
    };
    for (const XMLElement* pChild = pElement->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
    {
        // Two cases are dismissed together: a text field, which SetListedText has just stored, and
        // a name other than Location. For "Shooter" the first test is true; for "Location" both
        // are false and the code goes on; for an unknown name the second is true.
        if (SetListedText(pChild, pShoot, texts) || !Is(pChild, "Location"))
            continue;
        const HRESULT hr = CreateAndRead(pChild, pShoot, &IShootElement::CreateLocation, &ReadLocation);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// Altitude, longitude and latitude are passed on as text, without conversion or range check.
HRESULT ClipDocumentReader::ReadLocation(const XMLElement* pElement, ILocationElement* pLocation)
{
    static const TextChild<ILocationElement> fields[] = {
        {"Altitude", &ILocationElement::SetAltitude},
        {"Longitude", &ILocationElement::SetLongitude},
        {"Latitude", &ILocationElement::SetLatitude},
        {"Source", &ILocationElement::SetSource},
        {"PlaceName", &ILocationElement::SetPlaceName},
    };
    return ReadTexts(pElement, pLocation, fields);
}

// The dots in "SceneNo." and "TakeNo." are part of the element names. Both numbers go through
// UnsignedParse, so a value without leading digits is stored as 0.
HRESULT ClipDocumentReader::ReadScenario(const XMLElement* pElement, IScenarioElement* pScenario)
{
    for (const XMLElement* pChild = pElement->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
    {
        if (Is(pChild, "ProgramName"))
            SetText(pChild, pScenario, &IScenarioElement::SetProgramName);
        else if (Is(pChild, "SceneNo."))
            SetUnsigned(pChild, pScenario, &IScenarioElement::SetSceneNumber);
        else if (Is(pChild, "TakeNo."))
            SetUnsigned(pChild, pScenario, &IScenarioElement::SetTakeNumber);
    }
    return S_OK;
}

HRESULT ClipDocumentReader::ReadNews(const XMLElement* pElement, INewsElement* pNews)
{
    static const TextChild<INewsElement> fields[] = {
        {"Reporter", &INewsElement::SetReporter},
        {"Purpose", &INewsElement::SetPurpose},
        {"Object", &INewsElement::SetObject},
    };
    return ReadTexts(pElement, pNews, fields);
}

HRESULT ClipDocumentReader::ReadMemoList(const XMLElement* pElement, IMetadataElement* pMetadata)
{
    // Asking for siblings by name skips anything in the list that is not a Memo.
    for (const XMLElement* pChild = pElement->FirstChildElement("Memo"); pChild; pChild = pChild->NextSiblingElement("Memo"))
    {
        const HRESULT hr = AppendAndRead(pChild, pMetadata->GetMemoList(), IID_IMemoElement, &ReadMemo);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// The offset is kept as text here, unlike the numeric offsets of the relation and the thumbnail.
HRESULT ClipDocumentReader::ReadMemo(const XMLElement* pElement, IMemoElement* pMemo)
{
    static const TextChild<IMemoElement> texts[] = {
        {"Offset", &IMemoElement::SetOffset},
        {"Person", &IMemoElement::SetPerson},
        {"Text", &IMemoElement::SetText},
    };
    for (const XMLElement* pChild = pElement->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
    {
        // Same shortcut as in ReadShoot: only a Voice element gets past this line.
        if (SetListedText(pChild, pMemo, texts) || !Is(pChild, "Voice"))
            continue;
        const HRESULT hr = CreateAndRead(pChild, pMemo, &IMemoElement::CreateVoice, &ReadVoice);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// Creates no further children, so it returns S_OK whatever the element contains.
HRESULT ClipDocumentReader::ReadVoice(const XMLElement* pElement, IVoiceElement* pVoice)
{
    for (const XMLElement* pChild = pElement->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
    {
        if (Is(pChild, "VoiceFormat"))
            SetText(pChild, pVoice, &IVoiceElement::SetVoiceFormat);
        else if (Is(pChild, "VoiceSamplingRate"))
            SetInt(pChild, pVoice, &IVoiceElement::SetVoiceSamplingRate);
        else if (Is(pChild, "VoiceBitsPerSample"))
            SetInt(pChild, pVoice, &IVoiceElement::SetVoiceBitsPerSample);
        else if (Is(pChild, "RecCondition"))
            SetText(pChild, pVoice, &IVoiceElement::SetRecCondition);
    }
    return S_OK;
}

// The frame offset is read as 64-bit, the picture size as plain int.
HRESULT ClipDocumentReader::ReadThumbnail(const XMLElement* pElement, IThumbnailElement* pThumbnail)
{
    for (const XMLElement* pChild = pElement->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
    {
        if (Is(pChild, "FrameOffset"))
            SetInt64(pChild, pThumbnail, &IThumbnailElement::SetFrameOffset);
        else if (Is(pChild, "ThumbnailFormat"))
            SetText(pChild, pThumbnail, &IThumbnailElement::SetThumbnailFormat);
        else if (Is(pChild, "Width"))
            SetInt(pChild, pThumbnail, &IThumbnailElement::SetWidth);
        else if (Is(pChild, "Height"))
            SetInt(pChild, pThumbnail, &IThumbnailElement::SetHeight);
    }
    return S_OK;
}

// Handles the format itself and leaves the streams to ReadProxyElementList, which is given the
// same proxy object.
HRESULT ClipDocumentReader::ReadProxy(const XMLElement* pElement, IProxyElement* pProxy)
{
    for (const XMLElement* pChild = pElement->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
    {
        HRESULT hr = S_OK;
        if (Is(pChild, "ProxyFormat"))
            SetText(pChild, pProxy, &IProxyElement::SetProxyFormat);
        else if (Is(pChild, "ProxyElementList"))
            hr = ReadProxyElementList(pChild, pProxy);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// Mirrors ReadEssenceList one level down: the proxy has one video child and a list of audio
// entries, and the wrapping element itself is not represented.
HRESULT ClipDocumentReader::ReadProxyElementList(const XMLElement* pElement, IProxyElement* pProxy)
{
    for (const XMLElement* pChild = pElement->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
    {
        HRESULT hr = S_OK;
        if (Is(pChild, "ProxyVideo"))
            hr = CreateAndRead(pChild, pProxy, &IProxyElement::CreateProxyVideo, &ReadProxyVideo);
        else if (Is(pChild, "ProxyAudio"))
            hr = AppendAndRead(pChild, pProxy->GetProxyAudioList(), IID_IProxyAudioElement, &ReadProxyAudio);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// Bit rate, frame rate and resolution stay text, so nothing is lost when a value carries a unit or
// is not a number.
HRESULT ClipDocumentReader::ReadProxyVideo(const XMLElement* pElement, IProxyVideoElement* pProxyVideo)
{
    static const TextChild<IProxyVideoElement> fields[] = {
        {"ProxyVideoCodec", &IProxyVideoElement::SetProxyVideoCodec},
        {"ProxyVideoBitRate", &IProxyVideoElement::SetProxyVideoBitRate},
        {"ProxyFrameRate", &IProxyVideoElement::SetProxyFrameRate},
        {"ProxyResolution", &IProxyVideoElement::SetProxyResolution},
        {"AspectRatio", &IProxyVideoElement::SetAspectRatio},
        {"OnScreenTimecode", &IProxyVideoElement::SetOnScreenTimecode},
    };
    return ReadTexts(pElement, pProxyVideo, fields);
}

// Filled after AppendAndRead has put the entry in the list, and text only, so every ProxyAudio
// element leaves one entry even when it has no children.
HRESULT ClipDocumentReader::ReadProxyAudio(const XMLElement* pElement, IProxyAudioElement* pProxyAudio)
{
    static const TextChild<IProxyAudioElement> fields[] = {
        {"ProxyAudioCodec", &IProxyAudioElement::SetProxyAudioCodec},
        {"ProxyAudioBitRate", &IProxyAudioElement::SetProxyAudioBitRate},
        {"ProxySamplingRate", &IProxyAudioElement::SetProxySamplingRate},
        {"OriginalChannel", &IProxyAudioElement::SetOriginalChannel},
    };
    return ReadTexts(pElement, pProxyAudio, fields);
}

} // namespace Trellick::SDK
