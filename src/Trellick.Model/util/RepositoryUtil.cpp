/*
 * Fills the metadata record of a shot from a cloud shot entry, resets shot and metadata records,
 * and builds and reads the names that carry shot and clip numbers. Filling starts with a reset;
 * helpers for clip metadata, video, audio and memos then overwrite what the entry holds, so an
 * absent element leaves the reset value. Text from the entry passes through StoredText, which
 * bounds its length. Ids are not shortened but checked by OverlongId, so that a caller can refuse
 * a clip whose ids are too long.
 */
#include "Trellick/Model/Repository/RepositoryUtil.h"

#include <string.h>
#include <strings.h>
#include <stdexcept>
#include <vector>

#include "Trellick/SDK/IAudioElement.h"
#include "Trellick/SDK/IClipContentElement.h"
#include "Trellick/SDK/IClipElement.h"
#include "Trellick/SDK/IConnectionElement.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IMemoElement.h"
#include "Trellick/SDK/IMetadataElement.h"
#include "Trellick/SDK/IRelationElement.h"
#include "Trellick/SDK/IShotEntryElement.h"
#include "comptr.h"
#include "util/String.h"

namespace Trellick::Model::Repository {

namespace {

// In bytes, not characters; it applies to the joined memo text, after the media id has been looked
// for.
constexpr size_t MemoLimit = 260;

// kind brings its own slashes, so one slash at the end of baseUrl is dropped: "base/" with
// "/Shots/" and "12" gives "base/Shots/12". A null baseUrl or number counts as empty.
std::string MakeName(const char* baseUrl, const char* kind, const char* number)
{
    std::string name = baseUrl != nullptr ? baseUrl : "";
    if (!name.empty() && name.back() == '/')
        name.pop_back();
    name += kind;
    name += number != nullptr ? number : "";
    return name;
}

// The reverse of MakeName: "base/Shots/12" splits into "base", "Shots" and "12", and the piece
// before the last must equal kind. At least three pieces are needed, so something must stand
// before kind.
int GetNumber(const char* name, const char* kind)
{
    const std::vector<std::string> pieces = util::String::split(name != nullptr ? name : "", "/");
    std::string number;
    if (pieces.size() >= 3 && pieces[pieces.size() - 2] == kind)
        number = pieces.back();
    // When the name does not match, number is still empty and stoi throws std::invalid_argument; a
    // number too large for int throws std::out_of_range. Callers must be ready for both.
    return std::stoi(number, nullptr, 10);
}

std::string Text(const char* text)
{
    return RepositoryUtil::StoredText(text);
}

bool EqualsIgnoringCase(const char* text, const char* expected)
{
    // The null test comes first because strcasecmp must not be given a null pointer.
    return text != nullptr && strcasecmp(text, expected) == 0;
}

// Frame rate value and scale of a frame-rate key such as "29.97"; false for another key.
bool LookUpFrameRate(const std::string& key, int& value, int& scale)
{
    static const struct
    {
        const char* key;
        int value;
        int scale;
    } rates[] = {{"29.97", 30000, 1001}, {"25", 25, 1}, {"23.98", 24000, 1001}, {"59.94", 60000, 1001}, {"50", 50, 1}};
    for (const auto& rate : rates)
    {
        // The key must match as text, so "25.0" finds nothing. Value divided by scale is the exact
        // rate: 30000 / 1001 is about 29.97.
        if (key == rate.key)
        {
            value = rate.value;
            scale = rate.scale;
            return true;
        }
    }
    return false;
}

// The piece after the first "id:" of a memo that also holds the piece "media:".
std::string FindMedia(const std::string& memo)
{
    // Blanks and line breaks both separate pieces, so "media: id: 42" gives "42", while "id:42"
    // written without a blank is one piece and does not match.
    const std::vector<std::string> pieces = util::String::split(memo, "\n ");
    bool hasMedia = false;
    for (const std::string& piece : pieces)
        hasMedia = hasMedia || piece == "media:";
    for (size_t i = 0; hasMedia && i < pieces.size(); ++i)
    {
        // The first "id:" decides, even when nothing follows it; the result is then empty.
        if (pieces[i] == "id:")
            return i + 1 < pieces.size() ? pieces[i + 1] : std::string();
    }
    return std::string();
}

// Cuts text to at most limit bytes without splitting a UTF-8 sequence.
void CutText(std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return;
    // text[length] is the first byte to go. A byte of the form 10xxxxxx continues a character, so
    // the cut moves back to that character's first byte. With limit 4, three ASCII letters and a
    // two-byte letter (5 bytes) are cut to 3.
    size_t length = limit;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    text.resize(length);
}

// Copies the descriptive part of the clip metadata. Each group sits in an element of its own that
// may be null, in which case its fields keep what ResetMetadata gave them. The text passed to a
// setter is a temporary that ends with the statement, so its pointer is good for that call alone.
void SetFromClipMetadata(IProxyMetadata* pMetadata, Trellick::SDK::IMetadataElement* pClipMetadata)
{
    if (Trellick::SDK::IAccessElement* pAccess = pClipMetadata->GetAccess())
    {
        pMetadata->SetCreateDate(Text(pAccess->GetCreationDate()).c_str());
        pMetadata->SetCreator(Text(pAccess->GetCreator()).c_str());
    }
    pMetadata->SetUserClipName(Text(pClipMetadata->GetUserClipName()).c_str());
    if (Trellick::SDK::IDeviceElement* pDevice = pClipMetadata->GetDevice())
    {
        pMetadata->SetDeviceManufacturer(Text(pDevice->GetManufacturer()).c_str());
        pMetadata->SetDeviceSerialNumber(Text(pDevice->GetSerialNo()).c_str());
        pMetadata->SetDeviceModelName(Text(pDevice->GetModelName()).c_str());
    }
    // The mark counts as set when its text is not empty, whatever the text says.
    pMetadata->SetShotMark(!Text(pClipMetadata->GetShotMark()).empty());
    if (Trellick::SDK::IShootElement* pShoot = pClipMetadata->GetShoot())
    {
        pMetadata->SetShooter(Text(pShoot->GetShooter()).c_str());
        if (Trellick::SDK::ILocationElement* pLocation = pShoot->GetLocation())
        {
            pMetadata->SetPlaceName(Text(pLocation->GetPlaceName()).c_str());
            pMetadata->SetLocationLatitude(Text(pLocation->GetLatitude()).c_str());
            pMetadata->SetLocationLongitude(Text(pLocation->GetLongitude()).c_str());
            pMetadata->SetLocationAltitude(Text(pLocation->GetAltitude()).c_str());
            pMetadata->SetLocationSource(Text(pLocation->GetSource()).c_str());
        }
    }
    if (Trellick::SDK::IScenarioElement* pScenario = pClipMetadata->GetScenario())
    {
        pMetadata->SetProgramName(Text(pScenario->GetProgramName()).c_str());
        pMetadata->SetSceneNumber(pScenario->GetSceneNumber());
        pMetadata->SetTakeNumber(pScenario->GetTakeNumber());
    }
    if (Trellick::SDK::INewsElement* pNews = pClipMetadata->GetNews())
    {
        pMetadata->SetStoryID(Text(pNews->GetObject()).c_str());
        pMetadata->SetReporter(Text(pNews->GetReporter()).c_str());
        pMetadata->SetPurpose(Text(pNews->GetPurpose()).c_str());
        pMetadata->SetTarget(Text(pNews->GetObject()).c_str());
    }
    if (Trellick::SDK::IProxyElement* pProxy = pClipMetadata->GetProxy())
    {
        pMetadata->SetProxyFormat(Text(pProxy->GetProxyFormat()).c_str());
        if (Trellick::SDK::IProxyVideoElement* pProxyVideo = pProxy->GetProxyVideo())
            pMetadata->SetProxyBitrate(Text(pProxyVideo->GetProxyVideoBitRate()).c_str());
    }
}

void SetFromVideo(IProxyMetadata* pMetadata, Trellick::SDK::IVideoElement* pVideo)
{
    pMetadata->SetStartTimeCode(Text(pVideo->GetStartTimecode()).c_str());
    if (Trellick::SDK::ICodecElement* pCodec = pVideo->GetCodec())
        pMetadata->SetVideoCodec(Text((Text(pCodec->GetCodec()) + " " + Text(pCodec->GetAttrClass())).c_str()).c_str());
    if (Trellick::SDK::IFrameRateElement* pFrameRate = pVideo->GetFrameRate())
    {
        // The last character is the scan letter and the rest is the key: "29.97i" looks up
        // "29.97", giving 30000 and 1001, and "i" gives scanning method 1.
        const std::string rate = Text(pFrameRate->GetFrameRate());
        // Needed before the last character is taken off, since size() - 1 would wrap around and
        // back() is undefined on an empty string.
        if (!rate.empty())
        {
            int value = 0;
            int scale = 0;
            // An unknown key leaves value and scale of the record at 0.
            if (LookUpFrameRate(rate.substr(0, rate.size() - 1), value, scale))
            {
                pMetadata->SetVideoFrameRateVal(value);
                pMetadata->SetVideoFrameRateScale(scale);
            }
            const char scan = rate.back();
            // 0 stands for progressive; a letter other than p gives 1.
            pMetadata->SetVideoScanningMethod(scan == 'p' || scan == 'P' ? 0 : 1);
        }
        // Either source is enough: the flag of the frame rate element or the timecode type "Drop"
        // in upper or lower case. Without a frame rate element the type is not looked at.
        pMetadata->SetVideoDropFrameFlag(pFrameRate->GetDropFrameFlag() ||
                                         EqualsIgnoringCase(pVideo->GetTimecodeType(), "Drop"));
    }
    pMetadata->SetVideoAspectRatio(Text(pVideo->GetAspectRatio()).c_str());
}

// Takes sampling rate, sample size and channel count from the first audio element alone; further
// elements are not read. A null or empty list leaves the three fields as they are.
void SetFromAudio(IProxyMetadata* pMetadata, Trellick::SDK::IDataElementList* pAudioList)
{
    if (pAudioList == nullptr || pAudioList->GetElementCount() < 1 || pAudioList->GetElement(0) == nullptr)
        return;
    ComPtr<Trellick::SDK::IAudioElement> audio;
    // The list hands out general data elements, so the audio interface has to be queried. The
    // ComPtr gives the reference back on leaving.
    if (FAILED(pAudioList->GetElement(0)->QueryInterface(Trellick::SDK::IID_IAudioElement,
                                                         reinterpret_cast<void**>(&audio))))
        return;
    pMetadata->SetAudioSamplingRate(audio->GetSamplingRate());
    pMetadata->SetAudioBitPerSample(audio->GetBitsPerSample());
    pMetadata->SetAudioChannels(audio->GetChannel());
}

// Joins the memo texts with tabs and takes the media id from the first text that has one. Each
// text is searched by itself, so "media:" and its "id:" must stand in the same memo. Both fields
// are set even when there are no memos, then to empty text.
void SetFromMemos(IProxyMetadata* pMetadata, Trellick::SDK::IDataElementList* pMemoList)
{
    std::string memo;
    std::string media;
    const int count = pMemoList != nullptr ? pMemoList->GetElementCount() : 0;
    for (int i = 0; i < count; ++i)
    {
        Trellick::SDK::IDataElement* pElement = pMemoList->GetElement(i);
        ComPtr<Trellick::SDK::IMemoElement> element;
        // One element that is null or no memo is passed over and does not end the loop.
        if (pElement == nullptr ||
            FAILED(pElement->QueryInterface(Trellick::SDK::IID_IMemoElement, reinterpret_cast<void**>(&element))))
            continue;
        const std::string text = Text(element->GetText());
        // The tab goes in only once memo holds something, so empty texts at the start leave no
        // mark, while "a", "" and "b" give two tabs between a and b.
        if (!memo.empty())
            memo += '\t';
        memo += text;
        if (!text.empty() && media.empty())
            media = FindMedia(text);
    }
    // Cut after the loop, so that a media id far back in a long memo is still found.
    CutText(memo, MemoLimit);
    pMetadata->SetMedia(media.c_str());
    pMetadata->SetMemo(memo.c_str());
}

} // namespace

std::string RepositoryUtil::StoredText(const char* text)
{
    std::string stored;
    if (text == nullptr)
        return stored;
    // Reads at most one byte past the limit. That byte tells CutText that the text was longer and
    // whether the limit falls inside a character, and the rest of a very long text is not scanned.
    stored.assign(text, strnlen(text, kMaxStoredTextBytes + 1));
    CutText(stored, kMaxStoredTextBytes);
    return stored;
}

// Names the first field that StoredText would have to shorten, or null when the checked ones fit.
// A shortened id would no longer match the clip it stands for, so ids are checked here and stored
// whole. A null id counts as fitting, and pClip itself must not be null.
const char* RepositoryUtil::OverlongId(Trellick::SDK::IClipElement* pClip)
{
    auto overlong = [](const char* id) {
        return id != nullptr && strnlen(id, kMaxStoredTextBytes + 1) > kMaxStoredTextBytes;
    };
    if (overlong(pClip->GetClipName()))
        return "ClipName";
    if (overlong(pClip->GetGlobalClipID()))
        return "GlobalClipID";
    Trellick::SDK::IRelationElement* pRelation = pClip->GetRelation();
    // Without a relation there are no shot, top or next ids left to check.
    if (pRelation == nullptr)
        return nullptr;
    if (overlong(pRelation->GetGlobalShotID()))
        return "GlobalShotID";
    if (pRelation->GetTop() != nullptr && overlong(pRelation->GetTop()->GetGlobalClipID()))
        return "Top GlobalClipID";
    if (pRelation->GetNext() != nullptr && overlong(pRelation->GetNext()->GetGlobalClipID()))
        return "Next GlobalClipID";
    return nullptr;
}

std::string RepositoryUtil::MakeProxyShotName(const char* baseUrl, const char* shotNumber)
{
    return MakeName(baseUrl, "/Shots/", shotNumber);
}

std::string RepositoryUtil::MakeProxyClipName(const char* baseUrl, const char* clipNumber)
{
    return MakeName(baseUrl, "/Clips/", clipNumber);
}

int RepositoryUtil::GetProxyShotNumber(const char* name)
{
    return GetNumber(name, "Shots");
}

// Unlike the shot variant it takes the record and reads the number from its name; it throws in the
// same cases as GetNumber.
int RepositoryUtil::GetProxyClipNumber(IProxyClipData* pClip)
{
    return GetNumber(pClip->Name(), "Clips");
}

// Brings the record to a known empty state, so that one used again keeps nothing of an earlier
// shot. SetShotData relies on this, since it skips fields the entry does not give. A field added
// to the record needs a line here.
void RepositoryUtil::ResetShotData(IProxyShotData* pShot)
{
    pShot->SetId(0);
    pShot->SetName("");
    pShot->SetCreateDateAndTime(DateTimeOffset{});
    pShot->SetDuration(0);
    pShot->SetPublished(false);
    pShot->SetEditUnitVal(0);
    pShot->SetEditUnitScale(0);
    pShot->SetGlobalClipID("");
    pShot->SetGlobalShotID("");
    pShot->SetCategory("");
    pShot->SetFormat("");
    pShot->SetVideoCodec("");
    pShot->SetVideoBitrate(0);
    pShot->SetFrameRateVal(0);
    pShot->SetFrameRateScale(0);
    pShot->SetFrameRatePerFrame(0);
    pShot->SetDropFrameFlag(false);
    pShot->SetWidth(0);
    pShot->SetHeight(0);
    pShot->SetAspectRatio("");
    pShot->SetOnScreenTimecode(false);
    pShot->SetAudioCodec("");
    pShot->SetAudioBitrate(0);
    pShot->SetSamplingRate(0);
    pShot->SetChannels(0);
    pShot->SetStatus(ShotStatus::None);
    pShot->SetAssetPath("");
    pShot->SetSuspendFlag(false);
}

void RepositoryUtil::ResetMetadata(IProxyMetadata* pMetadata)
{
    // The setters are called through member pointers. They must share one signature, or the braced
    // list has no common type and does not compile.
    for (auto setText : {&IProxyMetadata::SetCreateDate,         &IProxyMetadata::SetMedia,
                         &IProxyMetadata::SetAuthor,             &IProxyMetadata::SetClipName,
                         &IProxyMetadata::SetUserClipName,       &IProxyMetadata::SetDuration,
                         &IProxyMetadata::SetStartTimeCode,      &IProxyMetadata::SetVideoCodec,
                         &IProxyMetadata::SetVideoAspectRatio,   &IProxyMetadata::SetDeviceManufacturer,
                         &IProxyMetadata::SetDeviceModelName,    &IProxyMetadata::SetDeviceSerialNumber,
                         &IProxyMetadata::SetCreator,            &IProxyMetadata::SetShooter,
                         &IProxyMetadata::SetPlaceName,          &IProxyMetadata::SetLocationLatitude,
                         &IProxyMetadata::SetLocationLongitude,  &IProxyMetadata::SetLocationAltitude,
                         &IProxyMetadata::SetLocationSource,     &IProxyMetadata::SetProgramName,
                         &IProxyMetadata::SetStoryID,            &IProxyMetadata::SetReporter,
                         &IProxyMetadata::SetPurpose,            &IProxyMetadata::SetTarget,
                         &IProxyMetadata::SetProxyFormat,        &IProxyMetadata::SetProxyBitrate,
                         &IProxyMetadata::SetLinkSource,         &IProxyMetadata::SetMemo})
        (pMetadata->*setText)("");
    for (auto setNumber : {&IProxyMetadata::SetVideoFrameRateVal, &IProxyMetadata::SetVideoFrameRateScale,
                           &IProxyMetadata::SetVideoScanningMethod, &IProxyMetadata::SetAudioSamplingRate,
                           &IProxyMetadata::SetAudioBitPerSample, &IProxyMetadata::SetAudioChannels})
        (pMetadata->*setNumber)(0);
    pMetadata->SetSceneNumber(0);
    pMetadata->SetTakeNumber(0);
    pMetadata->SetVideoDropFrameFlag(false);
    // The shot mark starts as true, unlike the other flag. It is replaced as soon as clip metadata
    // is read and stays true for an entry without any.
    pMetadata->SetShotMark(true);
}

// Rebuilds the whole record for one shot. pMetadata and pEntry must not be null; content, clip and
// the elements below them may be.
void RepositoryUtil::SetMetadata(IProxyMetadata* pMetadata, long long shotId, Trellick::SDK::IShotEntryElement* pEntry)
{
    ResetMetadata(pMetadata);
    // Set after the reset, which leaves the shot id alone, and before the early return, so a
    // record without a clip still belongs to its shot.
    pMetadata->SetShotID(shotId);
    Trellick::SDK::IClipContentElement* pContent = pEntry->GetContent();
    Trellick::SDK::IClipElement* pClip = pContent != nullptr ? pContent->GetClip() : nullptr;
    // Author and link come from the entry itself but are also left empty when there is no clip.
    if (pClip == nullptr)
        return;

    Trellick::SDK::IMetadataElement* pClipMetadata = pClip->GetClipMetadata();
    if (pClipMetadata != nullptr)
        SetFromClipMetadata(pMetadata, pClipMetadata);
    if (Trellick::SDK::IUserElement* pAuthor = pEntry->GetAuthor())
        pMetadata->SetAuthor(Text(pAuthor->GetName()).c_str());
    pMetadata->SetClipName(Text(pClip->GetClipName()).c_str());
    const std::string duration = Text(pClip->GetDurationTimeCode());
    if (!duration.empty())
        pMetadata->SetDuration(duration.c_str());
    if (Trellick::SDK::IVideoElement* pVideo = pClip->GetVideo())
        SetFromVideo(pMetadata, pVideo);
    // No null test is needed here, as the helper checks the list.
    SetFromAudio(pMetadata, pClip->GetAudioList());
    if (Trellick::SDK::IEntryLinkElement* pLink = pEntry->GetLink())
        pMetadata->SetLinkSource(Text(pLink->GetSrc()).c_str());
    // The memos hang below the clip metadata, so without it memo and media keep their reset
    // values.
    if (pClipMetadata != nullptr)
        SetFromMemos(pMetadata, pClipMetadata->GetMemoList());
}

} // namespace Trellick::Model::Repository
