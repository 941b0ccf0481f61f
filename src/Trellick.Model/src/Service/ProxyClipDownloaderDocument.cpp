/*
 * Copies the fields of a parsed clip document into repository row objects. UpdateClipData reads
 * the clip's relation to its neighbours, while UpdateShotData fills duration, edit unit and ids
 * and then describes picture and sound from one of two sources: the proxy element when the clip
 * metadata has one, else the clip's own video and audio elements. Both paths share the text
 * readers, which report failure and leave their output alone, so a row mostly keeps its old value
 * where the document is unreadable. The methods only call setters on the rows; passing them on to
 * the repository is left to the caller.
 */
#include "ProxyClipDownloader.h"

#include <strings.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Trellick/SDK/IAudioElement.h"
#include "Trellick/SDK/IClipElement.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IMetadataElement.h"
#include "Trellick/SDK/IProxyAudioElement.h"
#include "util/String.h"

// The clip-metadata document of a downloaded clip read into its Clip record
// and, for the shot's top clip, into the Shot record.

namespace Trellick::Model::Service {

using Trellick::Model::Repository::IProxyClipData;
using Trellick::Model::Repository::IProxyShotData;

namespace {

// Turns a missing attribute into an empty string, because building a std::string from a null
// pointer is undefined.
std::string Text(const char* text)
{
    return text != nullptr ? text : "";
}

// Limits a value to the int range instead of letting the cast wrap: 99999999999 becomes
// 2147483647.
int ClampToInt(long long value)
{
    return value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : static_cast<int>(value));
}

// The decimal integer at the start of text ("59.94" reads 59); false when
// the text does not start with one, so that the value stays as it was.
bool ReadInteger(const std::string& text, int& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const long long read = std::strtoll(begin, &end, 10);
    if (end == begin)
        return false;
    value = ClampToInt(read);
    return true;
}

// A bit rate written as millions ("8.5") in bits per second, computed in
// single precision and cut to an integer; false when the text is no number.
bool ReadMillions(const std::string& text, int& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const float read = std::strtof(begin, &end);
    // strtof accepts the text "nan", and casting that to int would be undefined.
    if (end == begin || std::isnan(read))
        return false;
    // Two single-precision steps: "8.5" becomes 8500 and then 8500000.
    float bits = read * 1000.0f;
    bits = bits * 1000.0f;
    // INT_MAX has no exact float form, so the test uses 2147483648, the first value outside the
    // range. "3000" gives 3000000000 and is stored as INT_MAX.
    value = bits >= 2147483648.0f ? INT_MAX : (bits <= -2147483648.0f ? INT_MIN : static_cast<int>(bits));
    return true;
}

// A nominal rate and its exact fraction, value / scale in frames per second: 30000 / 1001 is
// 29.97.
struct FrameRate
{
    const char* text;
    int value;
    int scale;
    bool dropFrame;
};

// Compares the text exactly, so "25" is found but "25.00" is not. The result points into a static
// table and needs no release; null tells the callers to leave the stored rate as it is.
const FrameRate* FindFrameRate(const std::string& text)
{
    static const FrameRate rates[] = {{"29.97", 30000, 1001, true},
                                      {"25", 25, 1, false},
                                      {"23.98", 24000, 1001, true},
                                      {"59.94", 60000, 1001, true},
                                      {"50", 50, 1, false}};
    for (const FrameRate& rate : rates)
    {
        if (text == rate.text)
            return &rate;
    }
    return nullptr;
}

// The first list entry as interface T, holding its own reference. The result is empty for a null
// or empty list, a null entry or an entry without that interface, so callers need a single test.
template <class T>
ComPtr<T> FirstElement(Trellick::SDK::IDataElementList* pList, const GUID& iid)
{
    ComPtr<T> element;
    if (pList == nullptr || pList->GetElementCount() < 1 || pList->GetElement(0) == nullptr ||
        FAILED(pList->GetElement(0)->QueryInterface(iid, reinterpret_cast<void**>(&element))))
        element.Reset();
    return element;
}

// Accepts a known format name or a "width x height" pair without blanks: "QVGA" gives 320 by 240,
// "640x360" gives 640 by 360. Other text leaves the size alone.
void SetProxyResolution(IProxyShotData* pShot, const std::string& resolution)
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
    // Both numbers must be readable before either is stored, so a new width is not paired with an
    // old height.
    if (pieces.size() >= 2 && ReadInteger(pieces[0], width) && ReadInteger(pieces[1], height))
    {
        pShot->SetWidth(width);
        pShot->SetHeight(height);
    }
}

void SetProxyVideo(IProxyShotData* pShot, Trellick::SDK::IProxyVideoElement* pVideo)
{
    pShot->SetVideoCodec(Text(pVideo->GetProxyVideoCodec()).c_str());
    // The read result is ignored here, so an unreadable bit rate is stored as 0 rather than
    // keeping the old one.
    int bitrate = 0;
    ReadInteger(Text(pVideo->GetProxyVideoBitRate()), bitrate);
    pShot->SetVideoBitrate(bitrate);
    // The text holds the rate and the per-frame number: "29.97/1" stores 30000, 1001, the
    // drop-frame flag and 1. Each half is applied on its own if it can be read.
    const std::vector<std::string> rate = util::String::split(Text(pVideo->GetProxyFrameRate()), "/");
    const FrameRate* pRate = rate.empty() ? nullptr : FindFrameRate(rate[0]);
    if (pRate != nullptr)
    {
        pShot->SetFrameRateVal(pRate->value);
        pShot->SetFrameRateScale(pRate->scale);
        pShot->SetDropFrameFlag(pRate->dropFrame);
    }
    int perFrame = 0;
    if (rate.size() >= 2 && ReadInteger(rate[1], perFrame))
        pShot->SetFrameRatePerFrame(perFrame);
    SetProxyResolution(pShot, Text(pVideo->GetProxyResolution()));
    pShot->SetAspectRatio(Text(pVideo->GetAspectRatio()).c_str());
    const std::string onScreen = Text(pVideo->GetOnScreenTimecode());
    // Text other than exactly "OFF" counts as on; missing text counts as off.
    pShot->SetOnScreenTimecode(!onScreen.empty() && onScreen != "OFF");
}

void SetProxyDescription(IProxyShotData* pShot, Trellick::SDK::IProxyElement* pProxy)
{
    pShot->SetFormat(Text(pProxy->GetProxyFormat()).c_str());
    if (Trellick::SDK::IProxyVideoElement* pVideo = pProxy->GetProxyVideo())
        SetProxyVideo(pShot, pVideo);

    Trellick::SDK::IDataElementList* pAudioList = pProxy->GetProxyAudioList();
    const auto pAudio =
        FirstElement<Trellick::SDK::IProxyAudioElement>(pAudioList, Trellick::SDK::IID_IProxyAudioElement);
    if (!pAudio)
        return;
    pShot->SetAudioCodec(Text(pAudio->GetProxyAudioCodec()).c_str());
    const std::string bitrate = Text(pAudio->GetProxyAudioBitRate());
    const std::string sampling = Text(pAudio->GetProxySamplingRate());
    // Bit rate, sampling rate and channel count are written only when both texts are present; the
    // codec above is kept either way.
    if (bitrate.empty() || sampling.empty())
        return;
    int value = 0;
    if (ReadInteger(bitrate, value))
        pShot->SetAudioBitrate(value);
    if (ReadInteger(sampling, value))
        pShot->SetSamplingRate(value);
    // The proxy document has one element per channel as counted here, so the list length is the
    // channel count, unlike the essence path, which asks the audio element.
    pShot->SetChannels(pAudioList->GetElementCount());
}

void SetEssenceVideo(IProxyShotData* pShot, Trellick::SDK::IVideoElement* pVideo)
{
    if (Trellick::SDK::ICodecElement* pCodec = pVideo->GetCodec())
    {
        pShot->SetVideoCodec(Text(pCodec->GetCodec()).c_str());
        int bitrate = 0;
        if (ReadMillions(Text(pCodec->GetAttrBitRate()), bitrate))
            pShot->SetVideoBitrate(bitrate);
    }
    const std::string rate = pVideo->GetFrameRate() != nullptr ? Text(pVideo->GetFrameRate()->GetFrameRate()) : "";
    // At least one character must remain once the scan letter is cut off.
    if (rate.size() >= 2)
    {
        // The last character is the scan letter: "29.97i" is 29.97.
        if (const FrameRate* pRate = FindFrameRate(rate.substr(0, rate.size() - 1)))
        {
            pShot->SetFrameRateVal(pRate->value);
            pShot->SetFrameRateScale(pRate->scale);
        }
        pShot->SetFrameRatePerFrame(1);
        // The drop-frame flag comes from the timecode type, not from the rate table. Only
        // "NonDrop", in upper or lower case, clears it; a missing type sets it.
        pShot->SetDropFrameFlag(strcasecmp(Text(pVideo->GetTimecodeType()).c_str(), "NonDrop") != 0);
    }
    // Usual widths for the active line counts. A count outside the table leaves the size
    // unchanged.
    static const struct
    {
        int lines;
        int width;
    } sizes[] = {{270, 480}, {360, 640}, {480, 720}, {540, 960}, {576, 720}, {720, 1280}, {1080, 1920}};
    for (const auto& size : sizes)
    {
        if (pVideo->GetActiveLine() == size.lines)
        {
            pShot->SetWidth(size.width);
            pShot->SetHeight(size.lines);
        }
    }
    // An explicit pixel count overrides the table's width: 1080 lines with 1440 pixels end as 1440
    // by 1080, not 1920.
    if (pVideo->GetActivePixel() > 0)
        pShot->SetWidth(pVideo->GetActivePixel());
}

void SetEssenceDescription(IProxyShotData* pShot, Trellick::SDK::IClipElement* pElement)
{
    pShot->SetFormat(Text(pElement->GetFormat()).c_str());
    if (Trellick::SDK::IVideoElement* pVideo = pElement->GetVideo())
        SetEssenceVideo(pShot, pVideo);
    pShot->SetOnScreenTimecode(false);

    const auto pAudio =
        FirstElement<Trellick::SDK::IAudioElement>(pElement->GetAudioList(), Trellick::SDK::IID_IAudioElement);
    if (!pAudio)
        return;
    Trellick::SDK::ICodecElement* pCodec = pAudio->GetCodec();
    pShot->SetAudioCodec(pCodec != nullptr ? Text(pCodec->GetCodec()).c_str() : "");
    int bitrate = 0;
    // Without a codec element the bit rate is reset to 0; with one whose rate is unreadable the
    // old value stays.
    if (pCodec == nullptr || ReadMillions(Text(pCodec->GetAttrBitRate()), bitrate))
        pShot->SetAudioBitrate(bitrate);
    pShot->SetSamplingRate(pAudio->GetSamplingRate());
    pShot->SetChannels(pAudio->GetChannel());
}

} // namespace

// A clip without a relation element leaves the row untouched, and one without a next clip keeps
// its stored next id.
void ProxyClipDownloader::UpdateClipData(IProxyClipData* pClip, Trellick::SDK::IClipElement* pElement)
{
    Trellick::SDK::IRelationElement* pRelation = pElement->GetRelation();
    if (pRelation == nullptr)
        return;
    if (Trellick::SDK::IConnectionElement* pNext = pRelation->GetNext())
        pClip->SetNextGlobalClipID(Text(pNext->GetGlobalClipID()).c_str());
    pClip->SetOffsetInShot(pRelation->GetOffsetInShot());
}

void ProxyClipDownloader::UpdateShotData(IProxyShotData* pShot, Trellick::SDK::IClipElement* pElement)
{
    // The duration only grows, so a shorter value from the document does not replace a longer one
    // already in the row.
    if (pElement->GetDuration() > pShot->Duration())
        pShot->SetDuration(pElement->GetDuration());

    // "1/25" stores value 1 and scale 25; text without a slash changes neither.
    const std::vector<std::string> editUnit = util::String::split(Text(pElement->GetEditUnit()), "/");
    int part = 0;
    if (editUnit.size() >= 2 && ReadInteger(editUnit[0], part))
        pShot->SetEditUnitVal(part);
    if (editUnit.size() >= 2 && ReadInteger(editUnit[1], part))
        pShot->SetEditUnitScale(part);

    Trellick::SDK::IRelationElement* pRelation = pElement->GetRelation();
    Trellick::SDK::IConnectionElement* pTop = pRelation != nullptr ? pRelation->GetTop() : nullptr;
    // A clip that names no top clip is taken as the top itself and lends its own id to the shot.
    pShot->SetGlobalClipID(Text(pTop != nullptr ? pTop->GetGlobalClipID() : pElement->GetGlobalClipID()).c_str());
    pShot->SetGlobalShotID(Text(pRelation != nullptr ? pRelation->GetGlobalShotID() : "").c_str());

    // The proxy description wins when present; the two sources are not mixed within one call.
    Trellick::SDK::IMetadataElement* pMetadata = pElement->GetClipMetadata();
    Trellick::SDK::IProxyElement* pProxy = pMetadata != nullptr ? pMetadata->GetProxy() : nullptr;
    if (pProxy != nullptr)
        SetProxyDescription(pShot, pProxy);
    else
        SetEssenceDescription(pShot, pElement);
}

} // namespace Trellick::Model::Service
