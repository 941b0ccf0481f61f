/*
 * Finds the shot feed reader of a web service and answers interface queries on the visitor that is
 * handed to it.
 */
#include "Service/Download/ShotEntryVisitor.h"

namespace Trellick::Model::Service {

ComPtr<Trellick::SDK::IShotFeedReader> ShotEntryVisitor::ReaderOf(Trellick::SDK::IWebService* pWebService,
                                                                  HRESULT& hr)
{
    ComPtr<Trellick::SDK::IShotFeedReader> pReader;
    hr = pWebService != nullptr
             ? pWebService->QueryInterface(Trellick::SDK::IID_IShotFeedReader, reinterpret_cast<void**>(&pReader))
             : E_POINTER;
    // Callers test only the pointer, so a failure must leave it empty.
    if (FAILED(hr))
        pReader.Reset();
    return pReader;
}

HRESULT ShotEntryVisitor::QueryInterface(const GUID& iid, void** ppOut)
{
    if (ppOut == nullptr)
        return E_POINTER;
    if (iid != IID_IUnknown && iid != Trellick::SDK::IID_IShotEntryVisitor)
    {
        *ppOut = nullptr;
        return E_NOINTERFACE;
    }
    *ppOut = static_cast<Trellick::SDK::IShotEntryVisitor*>(this);
    // No reference is counted: the visitor's lifetime is its caller's scope.
    return S_OK;
}

} // namespace Trellick::Model::Service
