#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "Trellick/SDK/IShotEntryVisitor.h"
#include "comptr.h"

namespace Trellick {

// A reader of the shot feed (the web service's IShotFeedReader) that keeps
// every shot it is handed, in feed order, until its stop comes. It lives on
// its caller's stack for one read, which uses it only during the call: its
// reference count does nothing.
class ShotEntryCollector final : public SDK::IShotEntryVisitor
{
public:
    explicit ShotEntryCollector(std::function<bool()> stopped) : m_stopped(std::move(stopped)) {}

    HRESULT QueryInterface(const GUID& iid, void** ppOut) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }

    HRESULT OnShotEntry(SDK::IShotEntryElement* pEntry) override;
    HRESULT IsStopRequested() override { return m_stopped() ? S_OK : S_FALSE; }

    // The shots kept so far; this collector is left without them.
    std::vector<ComPtr<SDK::IShotEntryElement>> TakeEntries() { return std::move(m_entries); }

private:
    std::function<bool()> m_stopped;
    std::vector<ComPtr<SDK::IShotEntryElement>> m_entries;
};

} // namespace Trellick
