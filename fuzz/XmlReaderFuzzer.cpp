// Feeds one input to every reader of service XML: the clip-metadata reader and,
// as the body of a reply, the login, the shot, clip and clip-file feed
// operations and the metadata entry operations.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ClipMetadata/XmlClipSerializer.h"
#include "PagedHttpClient.h"
#include "Trellick/SDK/IAudioElement.h"
#include "Trellick/SDK/IClipEntryElement.h"
#include "Trellick/SDK/IClipFilesElement.h"
#include "Trellick/SDK/IEntryCategoryElement.h"
#include "Trellick/SDK/IEntryLinkElement.h"
#include "Trellick/SDK/IEntrySummaryElement.h"
#include "Trellick/SDK/IEntrySummaryStatusElement.h"
#include "Trellick/SDK/IMemoElement.h"
#include "Trellick/SDK/IMetadataEntryElement.h"
#include "Trellick/SDK/IMetadataFeedElement.h"
#include "Trellick/SDK/IProxyAudioElement.h"
#include "Trellick/SDK/IShotEntryElement.h"
#include "Trellick/SDK/IShotNumberElement.h"
#include "Trellick/SDK/IUserElement.h"
#include "WebService/WebService.h"
#include "appfw/BaseObject.h"

using namespace Trellick::SDK;

namespace {

// Volatile, so the compiler has to keep the reads in Touch, whose result is otherwise unused.
volatile size_t g_sink;

// Reads a text the way a caller would, so that a dangling pointer shows.
void Touch(const char* text)
{
    // strlen reads every byte up to the terminator. A null text is not allowed here, so the
    // getters passed to Touch must give a string even for values the input leaves out.
    g_sink = g_sink + std::strlen(text);
}

// The result is empty when the list has no element at the index. Callers use it without a check,
// and so rely on each list holding only elements that offer the requested interface.
template <class T>
ComPtr<T> At(IDataElementList* pList, int index, const GUID& iid)
{
    ComPtr<T> element;
    if (IDataElement* pElement = pList->GetElement(index))
        pElement->QueryInterface(iid, reinterpret_cast<void**>(&element));
    return element;
}

// Shows which parts of a clip are optional. The clip itself, relation, video, codec, frame rate,
// metadata, shoot, location and proxy may be null and are checked. The spec version and the audio,
// memo and proxy audio lists are used directly, so a reader must supply them even when the XML has
// none.
void Walk(IClipElement* pClip)
{
    if (pClip == nullptr)
        return;
    Touch(pClip->GetClipName());
    Touch(pClip->GetDurationTimeCode());
    Touch(pClip->GetSpecVer()->GetURN());
    Touch(pClip->GetSpecVer()->GetVersion());
    if (IRelationElement* pRelation = pClip->GetRelation())
    {
        // Each of the three connections may be missing on its own.
        for (IConnectionElement* pConnection : {pRelation->GetTop(), pRelation->GetPrevious(), pRelation->GetNext()})
        {
            if (pConnection != nullptr)
                Touch(pConnection->GetSerialNo());
        }
    }
    if (IVideoElement* pVideo = pClip->GetVideo())
    {
        Touch(pVideo->GetVideoFormat());
        if (pVideo->GetCodec() != nullptr)
            Touch(pVideo->GetCodec()->GetAttrBitRate());
        if (pVideo->GetFrameRate() != nullptr)
            Touch(pVideo->GetFrameRate()->GetFrameRate());
    }
    for (int i = 0; i < pClip->GetAudioList()->GetElementCount(); ++i)
        Touch(At<IAudioElement>(pClip->GetAudioList(), i, IID_IAudioElement)->GetAudioFormat());
    if (IMetadataElement* pMetadata = pClip->GetClipMetadata())
    {
        Touch(pMetadata->GetUserClipName());
        for (int i = 0; i < pMetadata->GetMemoList()->GetElementCount(); ++i)
            Touch(At<IMemoElement>(pMetadata->GetMemoList(), i, IID_IMemoElement)->GetText());
        // The location is asked for only once the shoot is known to be there.
        if (IShootElement* pShoot = pMetadata->GetShoot(); pShoot != nullptr && pShoot->GetLocation() != nullptr)
            Touch(pShoot->GetLocation()->GetPlaceName());
        if (IProxyElement* pProxy = pMetadata->GetProxy())
        {
            for (int i = 0; i < pProxy->GetProxyAudioList()->GetElementCount(); ++i)
                Touch(At<IProxyAudioElement>(pProxy->GetProxyAudioList(), i, IID_IProxyAudioElement)
                          ->GetProxyAudioCodec());
        }
    }
}

// A web service whose client answers the first request with body and every
// later one with 404, so that no feed reads forever.
ComPtr<WebService> ServiceAnswering(const std::string& body)
{
    // Made anew for each operation: the body is served once, so a second operation on the same
    // service would get just the 404.
    ComPtr<WebService> service(new WebService());
    NetworkSettings settings;
    settings.url = "http://127.0.0.1:9/";
    service->SetNetworkSettings(settings);
    ComPtr<PagedHttpClient> client(new PagedHttpClient({{200, body}, {404, ""}}));
    service->SetHttpClient(client);
    return service;
}

// Return codes are ignored; what arrives in the out pointers decides whether there is something to
// walk. The temporary that holds the service ends with its statement, so the results are read
// without it and must not depend on the caller keeping the service. Each block drops its results
// before the next operation starts.
void ReadFeeds(const std::string& body)
{
    ServiceAnswering(body)->Login(nullptr);
    {
        ComPtr<IShotNumberElement> number;
        // Only the parsing is exercised; the number itself is not read.
        ServiceAnswering(body)->GetShotNumber(nullptr, &number, nullptr);
    }
    {
        ComPtr<IDataElementList> list;
        ComPtr<appfw::IErrorInfo> error;
        // Gives a place for the error information, where the clip list below passes null, so both
        // ways of calling are covered.
        ServiceAnswering(body)->GetShotList(1, 0, nullptr, nullptr, nullptr, nullptr, nullptr, SortItem::None,
                                            SortOrder::None, nullptr, nullptr, &list, &error);
        // A read that failed leaves the list empty, and the loop is then skipped.
        for (int i = 0; list && i < list->GetElementCount(); ++i)
        {
            auto shot = At<IShotEntryElement>(list, i, IID_IShotEntryElement);
            Touch(shot->GetTitle());
            Touch(shot->GetLink()->GetHref());
            // Link and content have to exist for every entry, while a missing clip is fine because
            // Walk accepts null.
            Walk(shot->GetContent()->GetClip());
        }
    }
    {
        ComPtr<IDataElementList> list;
        ServiceAnswering(body)->GetClipList(nullptr, 1, &list, nullptr);
        for (int i = 0; list && i < list->GetElementCount(); ++i)
        {
            auto clip = At<IClipEntryElement>(list, i, IID_IClipEntryElement);
            Touch(clip->GetTitle());
            Walk(clip->GetContent()->GetClip());
        }
    }
    {
        ComPtr<IClipFilesElement> files;
        ServiceAnswering(body)->GetClipFiles(nullptr, 1, &files, nullptr);
        if (files && files->GetProxy() != nullptr)
            Touch(files->GetProxy()->GetContentSrc());
    }
}

// Needs a valid entry. Only the summary is optional; link, author, category and contributor list
// must be present whatever the input said, and so must the status once there is a summary.
void WalkEntry(IMetadataEntryElement* pEntry)
{
    Touch(pEntry->GetTitle());
    Touch(pEntry->GetLink()->GetHref());
    Touch(pEntry->GetAuthor()->GetURI());
    Touch(pEntry->GetCategory()->GetOptions());
    for (int i = 0; i < pEntry->GetContributorList()->GetElementCount(); ++i)
        Touch(At<IUserElement>(pEntry->GetContributorList(), i, IID_IUserElement)->GetName());
    if (IEntrySummaryElement* pSummary = pEntry->GetSummary())
        Touch(pSummary->GetStatus()->GetMessages());
}

// Accepts a null list, which is what a failed read leaves behind. Goes down from the feeds to
// their links and entries.
void WalkFeeds(IDataElementList* pFeeds)
{
    for (int i = 0; pFeeds != nullptr && i < pFeeds->GetElementCount(); ++i)
    {
        auto feed = At<IMetadataFeedElement>(pFeeds, i, IID_IMetadataFeedElement);
        Touch(feed->GetTitle());
        Touch(feed->GetAuthor()->GetName());
        for (int l = 0; l < feed->GetLinkList()->GetElementCount(); ++l)
            Touch(At<IEntryLinkElement>(feed->GetLinkList(), l, IID_IEntryLinkElement)->GetRel());
        // The temporary from At lives until the statement ends, so the entry is held for the whole
        // of WalkEntry.
        for (int e = 0; e < feed->GetEntryList()->GetElementCount(); ++e)
            WalkEntry(At<IMetadataEntryElement>(feed->GetEntryList(), e, IID_IMetadataEntryElement));
    }
}

void ReadMetadata(const std::string& body)
{
    {
        ComPtr<IDataElementList> list;
        ServiceAnswering(body)->GetMetadataList(0, &list, nullptr);
        WalkFeeds(list);
    }
    {
        ComPtr<IDataElementList> list;
        ComPtr<appfw::IErrorInfo> error;
        ServiceAnswering(body)->GetAssignedMetadataList(nullptr, nullptr, 0, &list, &error);
        WalkFeeds(list);
    }
    {
        ComPtr<IMetadataEntryElement> entry;
        // Unlike the lists, a single entry is walked only on S_OK, since WalkEntry does not check
        // for null.
        if (ServiceAnswering(body)->GetMetadata(1, &entry, nullptr) == S_OK)
            WalkEntry(entry);
    }
}

} // namespace

// Runs the same bytes through the serializer, the feeds and the metadata operations, then checks
// that the count of live objects is back where it began. A leak traps, so the fuzzer reports the
// input like a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Compared with later instead of zero, so objects that were alive before this input do not
    // count as leaks.
    const int before = BaseObject::m_activeObjects.load();
    // The fuzzer's bytes have no terminator, so the copy supplies one for c_str(). With a zero
    // byte inside, as in ab, 0, cd, the serializer sees just "ab", while the string used as the
    // reply body holds all five bytes.
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        // The block releases serializer and clip before the objects are counted at the end.
        XmlClipSerializer serializer;
        ComPtr<IClipElement> clip;
        if (!text.empty() && serializer.Deserialize(false, text.c_str(), &clip, nullptr) == S_OK)
            Walk(clip);
    }
    ReadFeeds(text);
    ReadMetadata(text);
    // Every object made for this input is gone again.
    if (BaseObject::m_activeObjects.load() != before)
        __builtin_trap();
    return 0;
}
