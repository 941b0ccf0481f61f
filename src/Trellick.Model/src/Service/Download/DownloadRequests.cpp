/*
 * Sends the requests by one of two routes. If the web service offers IStoppableRequests, which the
 * constructor finds out once, this object goes along as the stop control and the callee can ask it
 * through IsStopRequested; otherwise the plain operation is called. FindShot chooses on its own,
 * by whether a shot feed reader can be had. The stop function is called throughout this object's
 * use, so whatever it refers to must live as long.
 */
#include "Service/Download/DownloadRequests.h"

#include "Service/Download/FeedElements.h"
#include "Service/Download/ShotEntryVisitor.h"
#include "Trellick/SDK/IDataElementList.h"

namespace Trellick::Model::Service {

using Trellick::SDK::IShotEntryElement;

DownloadRequests::DownloadRequests(Trellick::SDK::IWebService* pWebService, std::function<bool()> stopped)
    : m_pWebService(pWebService), m_stopped(std::move(stopped))
{
    // The request methods pick their route by this pointer, so it is emptied whenever the query
    // did not succeed.
    if (m_pWebService == nullptr ||
        FAILED(m_pWebService->QueryInterface(Trellick::SDK::IID_IStoppableRequests,
                                             reinterpret_cast<void**>(&m_pStoppable))))
        m_pStoppable.Reset();
}

HRESULT DownloadRequests::QueryInterface(const GUID& iid, void** ppOut)
{
    if (ppOut == nullptr)
        return E_POINTER;
    if (iid != IID_IUnknown && iid != appfw::net::IID_IHttpStopControl)
    {
        *ppOut = nullptr;
        return E_NOINTERFACE;
    }
    *ppOut = static_cast<appfw::net::IHttpStopControl*>(this);
    // No reference is counted for the pointer handed out, so its holder must not use it after this
    // object has gone.
    return S_OK;
}

HRESULT DownloadRequests::GetClipList(int shotNumber, Trellick::SDK::IDataElementList** ppList,
                                      appfw::IErrorInfo** ppError)
{
    if (m_pStoppable)
        return m_pStoppable->ReadClipList(nullptr, shotNumber, this, ppList, ppError);
    return m_pWebService->GetClipList(nullptr, shotNumber, ppList, ppError);
}

HRESULT DownloadRequests::GetClipFiles(int clipNumber, Trellick::SDK::IClipFilesElement** ppFiles,
                                       appfw::IErrorInfo** ppError)
{
    if (m_pStoppable)
        return m_pStoppable->ReadClipFiles(nullptr, clipNumber, this, ppFiles, ppError);
    return m_pWebService->GetClipFiles(nullptr, clipNumber, ppFiles, ppError);
}

HRESULT DownloadRequests::GetClipMetadata(int clipNumber, Trellick::SDK::IClipMetadata** ppMetadata)
{
    if (m_pStoppable)
        return m_pStoppable->ReadClipMetadata(clipNumber, this, ppMetadata);
    return m_pWebService->GetClipMetadata(clipNumber, ppMetadata);
}

HRESULT DownloadRequests::SendTrafficReport(long long size, const char* type, const char* resourceName,
                                            appfw::IErrorInfo** ppError)
{
    if (m_pStoppable)
        return m_pStoppable->ReportTraffic(size, type, resourceName, this, ppError);
    return m_pWebService->SendTrafficReport(size, type, resourceName, ppError);
}

HRESULT DownloadRequests::FindShot(const std::string& globalShotId, ComPtr<IShotEntryElement>& entry,
                                   appfw::IErrorInfo** ppError)
{
    // Emptied first, so that an entry the caller had before cannot pass for a found one.
    entry.Reset();
    HRESULT hr = S_OK;
    // Both branches below overwrite hr, so what ReaderOf leaves in it does not decide the result;
    // an empty reader just leads to the plain list.
    const ComPtr<Trellick::SDK::IShotFeedReader> pReader = ShotEntryVisitor::ReaderOf(m_pWebService, hr);
    if (pReader)
    {
        // The shot's entry is the first: no entry nor page after it is read.
        ShotEntryVisitor first([&entry](IShotEntryElement* pEntry) {
            // S_FALSE is a success code: should the read hand it back, the FAILED test below does
            // not discard the entry.
            entry = pEntry;
            return S_FALSE;
        }, m_stopped);
        hr = pReader->ReadShotList(1, -1, globalShotId.c_str(), nullptr, nullptr, nullptr, nullptr,
                                   Trellick::SDK::SortItem::None, Trellick::SDK::SortOrder::None, &first, nullptr,
                                   nullptr, ppError);
    }
    else
    {
        ComPtr<Trellick::SDK::IDataElementList> shots;
        hr = m_pWebService->GetShotList(1, -1, globalShotId.c_str(), nullptr, nullptr, nullptr, nullptr,
                                        Trellick::SDK::SortItem::None, Trellick::SDK::SortOrder::None, nullptr,
                                        nullptr, &shots, ppError);
        // ElementAt gives an empty entry for a null or empty list, so this may run before hr is
        // tested.
        entry = FeedElements::ElementAt<IShotEntryElement>(shots, 0, Trellick::SDK::IID_IShotEntryElement);
    }
    if (FAILED(hr))
    {
        // A read can fail after the visitor has stored its entry; dropping it keeps a failure from
        // coming with an entry.
        entry.Reset();
        return hr;
    }
    // A shot that was not found is no failure, so callers must tell S_FALSE from S_OK, not test
    // for success alone.
    return entry ? S_OK : S_FALSE;
}

} // namespace Trellick::Model::Service
