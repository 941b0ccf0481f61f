/*
 * Fills a shot record either from a whole cloud entry or from a clip alone. SetShotData resets the
 * record, sets what belongs to the entry (name, category, published state, creation date) and then
 * calls SetShotDescription for the technical part. That one reads the proxy description when the
 * clip metadata has one and otherwise the clip's own video and audio. The helpers write a field
 * mostly when its text can be read, so what the record held before the call matters.
 */
#include "Trellick/Model/Repository/RepositoryUtil.h"

#include <strings.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ModelUtil.h"
#include "Trellick/SDK/IAudioElement.h"
#include "Trellick/SDK/IClipContentElement.h"
#include "Trellick/SDK/IClipElement.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IMetadataElement.h"
#include "Trellick/SDK/IProxyAudioElement.h"
#include "Trellick/SDK/IShotEntryElement.h"
#include "comptr.h"
#include "util/String.h"

// The Shot record's mapping from a shot entry of the cloud service or from a
// clip's metadata document.
namespace Trellick::Model::Repository {

namespace {

std::string Text(const char* text)
{
    return RepositoryUtil::StoredText(text);
}

// Passes an id on uncut, with null as empty text. The pointer still belongs to the element it came
// from.
const char* Id(const char* text)
{
    return text != nullptr ? text : "";
}

int ClampToInt(long long value)
{
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// The decimal integer at the start of text (blanks and a sign allowed),
// clamped to int; false when the text does not start with one.
bool ReadInteger(const std::string& text, int& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // On overflow strtoll returns its own largest or smallest value, which the clamp then brings
    // into int: "99999999999" gives 2147483647. value is left alone when no digits are found.
    const long long read = std::strtoll(begin, &end, 10);
    if (end == begin)
        return false;
    value = ClampToInt(read);
    return true;
}

// A bit rate given in Mbps as a decimal fraction ("1.536") in bits per
// second, computed in single precision as the stored values always were and
// clamped to int; false when the text is no number.
bool ReadMegabits(const std::string& text, int& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const float read = std::strtof(begin, &end);
    if (end == begin || std::isnan(read))
        return false;
    // Two steps, each rounded to single precision; one multiplication by a million could round
    // differently and give another stored value. "50" becomes 50000, then 50000000.
    float bits = read * 1000.0f;
    bits = bits * 1000.0f;
    // 2147483648 is a power of two and so exact as a float, which INT_MAX is not. Converting a
    // float outside the range of int is undefined, so the limits are tested first.
    if (bits >= 2147483648.0f)
        value = INT_MAX;
    else if (bits <= -2147483648.0f)
        value = INT_MIN;
    else
        value = static_cast<int>(bits);
    return true;
}

struct FrameRate
{
    const char* key;
    int value;
    int scale;
    // Used for proxies only; for the clip's own video the timecode type decides.
    bool dropFrame;
};

// The result points into a static table, so it stays valid and is not to be freed. It is null for
// a key that is not in the table.
const FrameRate* LookUpFrameRate(const std::string& key)
{
    static const FrameRate rates[] = {{"29.97", 30000, 1001, true},
                                      {"25", 25, 1, false},
                                      {"23.98", 24000, 1001, true},
                                      {"59.94", 60000, 1001, true},
                                      {"50", 50, 1, false}};
    for (const FrameRate& rate : rates)
    {
        if (key == rate.key)
            return &rate;
    }
    return nullptr;
}

// The first element of the list as a T, or an empty pointer when the list is null or empty or the
// element lacks the interface. iid must be the id of T, since the cast below hides a mismatch from
// the compiler.
template <class T>
ComPtr<T> FirstElement(Trellick::SDK::IDataElementList* pList, const GUID& iid)
{
    ComPtr<T> element;
    if (pList == nullptr || pList->GetElementCount() < 1 || pList->GetElement(0) == nullptr)
        return element;
    if (FAILED(pList->GetElement(0)->QueryInterface(iid, reinterpret_cast<void**>(&element))))
        element.Reset();
    return element;
}

// Takes either a named size or the form "1280x720", which gives width 1280 and height 720. Other
// text leaves the record as it is.
void SetResolution(IProxyShotData* pShot, const std::string& resolution)
{
    static const struct
    {
        const char* name;
        int width;
        int height;
    } named[] = {{"SIF_NTSC", 352, 240}, {"SIF_PAL", 352, 288}, {"QVGA", 320, 240}};
    if (resolution.empty())
        return;
    for (const auto& size : named)
    {
        if (resolution == size.name)
        {
            pShot->SetWidth(size.width);
            pShot->SetHeight(size.height);
            return;
        }
    }
    const std::vector<std::string> pieces = util::String::split(resolution, "x");
    int width = 0;
    int height = 0;
    // Both numbers must read before either is stored, so the record does not get a width without
    // its height.
    if (pieces.size() >= 2 && ReadInteger(pieces[0], width) && ReadInteger(pieces[1], height))
    {
        pShot->SetWidth(width);
        pShot->SetHeight(height);
    }
}

// Describes the shot by its proxy, whose values come as text in units of their own: the bit rate
// is a plain integer here, not Mbps.
void SetFromProxy(IProxyShotData* pShot, Trellick::SDK::IProxyElement* pProxy)
{
    pShot->SetFormat(Text(pProxy->GetProxyFormat()).c_str());
    if (Trellick::SDK::IProxyVideoElement* pVideo = pProxy->GetProxyVideo())
    {
        pShot->SetVideoCodec(Text(pVideo->GetProxyVideoCodec()).c_str());
        int bitrate = 0;
        // The result is not tested: text without a number leaves bitrate at 0, and that is stored.
        ReadInteger(Text(pVideo->GetProxyVideoBitRate()), bitrate);
        pShot->SetVideoBitrate(bitrate);
        // The text holds the rate and a second number: "29.97/2" gives 30000, 1001, drop frame
        // true and 2 per frame. The two parts are taken independently of each other.
        const std::vector<std::string> rate = util::String::split(Text(pVideo->GetProxyFrameRate()), "/");
        if (!rate.empty())
        {
            if (const FrameRate* pRate = LookUpFrameRate(rate[0]))
            {
                pShot->SetFrameRateVal(pRate->value);
                pShot->SetFrameRateScale(pRate->scale);
                pShot->SetDropFrameFlag(pRate->dropFrame);
            }
        }
        int perFrame = 0;
        if (rate.size() >= 2 && ReadInteger(rate[1], perFrame))
            pShot->SetFrameRatePerFrame(perFrame);
        SetResolution(pShot, Text(pVideo->GetProxyResolution()));
        pShot->SetAspectRatio(Text(pVideo->GetAspectRatio()).c_str());
        const std::string onScreen = Text(pVideo->GetOnScreenTimecode());
        // Text other than exactly "OFF" counts as on; empty text counts as off.
        pShot->SetOnScreenTimecode(!onScreen.empty() && onScreen != "OFF");
    }

    Trellick::SDK::IDataElementList* pAudioList = pProxy->GetProxyAudioList();
    auto audio = FirstElement<Trellick::SDK::IProxyAudioElement>(pAudioList, Trellick::SDK::IID_IProxyAudioElement);
    if (!audio)
        return;
    pShot->SetAudioCodec(Text(audio->GetProxyAudioCodec()).c_str());
    const std::string bitrateText = Text(audio->GetProxyAudioBitRate());
    const std::string samplingText = Text(audio->GetProxySamplingRate());
    // Bit rate and sampling rate go together: when one is missing, neither of them nor the channel
    // count is set and only the codec stays.
    if (bitrateText.empty() || samplingText.empty())
        return;
    int bitrate = 0;
    if (ReadInteger(bitrateText, bitrate))
        pShot->SetAudioBitrate(bitrate);
    int sampling = 0;
    if (ReadInteger(samplingText, sampling))
        pShot->SetSamplingRate(sampling);
    // For a proxy the channel count is the number of audio elements in the list, not a value read
    // from one of them.
    pShot->SetChannels(pAudioList->GetElementCount());
}

void SetFromEssenceVideo(IProxyShotData* pShot, Trellick::SDK::IVideoElement* pVideo)
{
    if (Trellick::SDK::ICodecElement* pCodec = pVideo->GetCodec())
    {
        pShot->SetVideoCodec(Text(pCodec->GetCodec()).c_str());
        int bitrate = 0;
        // The clip's own bit rate is given in Mbps, unlike that of the proxy.
        if (ReadMegabits(Text(pCodec->GetAttrBitRate()), bitrate))
            pShot->SetVideoBitrate(bitrate);
    }
    const std::string rate =
        pVideo->GetFrameRate() != nullptr ? Text(pVideo->GetFrameRate()->GetFrameRate()) : std::string();
    // The last character is the scan letter ("29.97i" is 29.97); alone it gives no rate.
    if (rate.size() >= 2)
    {
        if (const FrameRate* pRate = LookUpFrameRate(rate.substr(0, rate.size() - 1)))
        {
            pShot->SetFrameRateVal(pRate->value);
            pShot->SetFrameRateScale(pRate->scale);
        }
        pShot->SetFrameRatePerFrame(1);
        // Drop frame is assumed unless the type says "NonDrop" in upper or lower case, so a
        // missing type also gives true.
        pShot->SetDropFrameFlag(strcasecmp(Text(pVideo->GetTimecodeType()).c_str(), "NonDrop") != 0);
    }
    static const struct
    {
        int lines;
        int width;
    } sizes[] = {{270, 480}, {360, 640}, {480, 720}, {540, 960}, {576, 720}, {720, 1280}, {1080, 1920}};
    // The width follows from the number of lines: 1080 gives 1920 by 1080. A line count not listed
    // sets neither.
    for (const auto& size : sizes)
    {
        if (pVideo->GetActiveLine() == size.lines)
        {
            pShot->SetWidth(size.width);
            pShot->SetHeight(size.lines);
        }
    }
    // Must come after the table, because a stated pixel count outranks the derived width: 1080
    // lines with 1440 pixels give 1440 by 1080.
    if (pVideo->GetActivePixel() > 0)
        pShot->SetWidth(pVideo->GetActivePixel());
}

void SetFromEssence(IProxyShotData* pShot, Trellick::SDK::IClipElement* pClip)
{
    pShot->SetFormat(Text(pClip->GetFormat()).c_str());
    if (Trellick::SDK::IVideoElement* pVideo = pClip->GetVideo())
        SetFromEssenceVideo(pShot, pVideo);
    pShot->SetOnScreenTimecode(false);

    auto audio = FirstElement<Trellick::SDK::IAudioElement>(pClip->GetAudioList(), Trellick::SDK::IID_IAudioElement);
    if (!audio)
        return;
    Trellick::SDK::ICodecElement* pCodec = audio->GetCodec();
    // The temporary text lives until the end of the statement, so its pointer holds for the call.
    pShot->SetAudioCodec(pCodec != nullptr ? Text(pCodec->GetCodec()).c_str() : "");
    int bitrate = 0;
    // Without a codec the bit rate is cleared, while a codec whose rate does not read leaves the
    // present value.
    if (pCodec == nullptr)
        pShot->SetAudioBitrate(0);
    else if (ReadMegabits(Text(pCodec->GetAttrBitRate()), bitrate))
        pShot->SetAudioBitrate(bitrate);
    pShot->SetSamplingRate(audio->GetSamplingRate());
    pShot->SetChannels(audio->GetChannel());
}

} // namespace

// Rebuilds the record from an entry. pShot and pEntry must not be null.
void RepositoryUtil::SetShotData(IProxyShotData* pShot, const char* baseUrl, Trellick::SDK::IShotEntryElement* pEntry)
{
    ResetShotData(pShot);
    // The title serves as the number in the name, where GetProxyShotNumber finds it again.
    pShot->SetName(MakeProxyShotName(baseUrl, pEntry->GetTitle()).c_str());
    if (Trellick::SDK::IEntryCategoryElement* pCategory = pEntry->GetCategory())
        pShot->SetCategory(Text(pCategory->GetTerm()).c_str());
    const Trellick::SDK::DateTimeOffset* pPublished = pEntry->GetPublished();
    // A date with year 0 counts as not published.
    pShot->SetPublished(pPublished != nullptr && pPublished->year != 0);

    Trellick::SDK::IClipContentElement* pContent = pEntry->GetContent();
    Trellick::SDK::IClipElement* pClip = pContent != nullptr ? pContent->GetClip() : nullptr;
    // An entry without a clip keeps the name, category and published state set so far; the rest
    // stays reset.
    if (pClip == nullptr)
        return;

    Trellick::SDK::IMetadataElement* pClipMetadata = pClip->GetClipMetadata();
    if (pClipMetadata != nullptr && pClipMetadata->GetAccess() != nullptr)
    {
        DateTimeOffset created{};
        // A date that does not parse leaves the empty date of the reset.
        if (ModelUtil::ParseDateTimeOffset(pClipMetadata->GetAccess()->GetCreationDate(), created))
            pShot->SetCreateDateAndTime(created);
    }
    SetShotDescription(pShot, pClip);
}

// Does not reset the record, so it can also add a clip's description to one already filled; fields
// the clip does not give keep their values.
void RepositoryUtil::SetShotDescription(IProxyShotData* pShot, Trellick::SDK::IClipElement* pClip)
{
    // The duration only grows: a record with 100 keeps it when the clip says 80. After a reset it
    // is 0, so a positive duration is taken.
    if (pClip->GetDuration() > pShot->Duration())
        pShot->SetDuration(pClip->GetDuration());

    const std::vector<std::string> editUnit = util::String::split(Text(pClip->GetEditUnit()), "/");
    int editUnitPart = 0;
    // "1001/30000" gives value 1001 and scale 30000. Each part is stored by itself if it reads,
    // but both must be present.
    if (editUnit.size() >= 2 && ReadInteger(editUnit[0], editUnitPart))
        pShot->SetEditUnitVal(editUnitPart);
    if (editUnit.size() >= 2 && ReadInteger(editUnit[1], editUnitPart))
        pShot->SetEditUnitScale(editUnitPart);

    Trellick::SDK::IRelationElement* pRelation = pClip->GetRelation();
    Trellick::SDK::IConnectionElement* pTop = pRelation != nullptr ? pRelation->GetTop() : nullptr;
    // Ids are kept whole (see OverlongId).
    pShot->SetGlobalClipID(Id(pTop != nullptr ? pTop->GetGlobalClipID() : pClip->GetGlobalClipID()));
    pShot->SetGlobalShotID(Id(pRelation != nullptr ? pRelation->GetGlobalShotID() : nullptr));

    Trellick::SDK::IMetadataElement* pClipMetadata = pClip->GetClipMetadata();
    Trellick::SDK::IProxyElement* pProxy = pClipMetadata != nullptr ? pClipMetadata->GetProxy() : nullptr;
    // The two sources exclude each other: with a proxy element present, gaps in it are not filled
    // from the clip's own video or audio.
    if (pProxy != nullptr)
        SetFromProxy(pShot, pProxy);
    else
        SetFromEssence(pShot, pClip);
}

} // namespace Trellick::Model::Repository
