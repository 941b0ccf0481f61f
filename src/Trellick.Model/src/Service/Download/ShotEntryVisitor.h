#pragma once

#include <functional>
#include <utility>

#include "Trellick/SDK/IShotEntryVisitor.h"
#include "Trellick/SDK/IShotFeedReader.h"
#include "Trellick/SDK/IWebService.h"
#include "comptr.h"

namespace Trellick::Model::Service {

// A reader of the shot feed entry by entry (the web service's IShotFeedReader)
// that hands each entry to a function and ends the read when its service's
// stop has come. It lives on its caller's stack for one read, which uses it
// only during the call: its reference count does nothing.
class ShotEntryVisitor final : public Trellick::SDK::IShotEntryVisitor
{
public:
    using OnEntry = std::function<HRESULT(Trellick::SDK::IShotEntryElement* pEntry)>;

    ShotEntryVisitor(OnEntry onEntry, std::function<bool()> stopped)
        : m_onEntry(std::move(onEntry)), m_stopped(std::move(stopped))
    {
    }

    // The shot feed reader of the web service; empty, with the failure in hr,
    // when it has none.
    static ComPtr<Trellick::SDK::IShotFeedReader> ReaderOf(Trellick::SDK::IWebService* pWebService, HRESULT& hr);

    HRESULT QueryInterface(const GUID& iid, void** ppOut) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }

    HRESULT OnShotEntry(Trellick::SDK::IShotEntryElement* pEntry) override { return m_onEntry(pEntry); }
    HRESULT IsStopRequested() override { return m_stopped() ? S_OK : S_FALSE; }

private:
    OnEntry m_onEntry;
    std::function<bool()> m_stopped;
};

} // namespace Trellick::Model::Service
