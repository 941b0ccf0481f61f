#pragma once

#include "DownloadManagerFixture.h"
#include "RunCounter.h"

namespace DownloadManagerTesting {

class DownloadDispatchTest : public DownloadManagerFixture
{
protected:
    void SetUp() override
    {
        DownloadManagerFixture::SetUp();
        m_url = SimulatedService::Url();
    }

    // A download that waits at the gate, then records the clip as downloaded.
    ClipScript GatedDownload()
    {
        return [this](ScriptedClipDownloader& downloader) {
            if (!downloader.Identify())
                return MODEL_E_NOT_FOUND;
            const long long clipId = downloader.GetRequestedClipId();
            m_runs.Begin(clipId);
            m_gate.WaitUnless([&] { return downloader.StopRequested(); });
            if (downloader.StopRequested())
            {
                m_runs.End(clipId);
                return S_FALSE;
            }
            downloader.MarkDownloaded(1000);
            m_runs.End(clipId);
            return S_OK;
        };
    }

    // Waits until the service thread has run at least cycles more cycles
    // while a clip downloads (it sends a progress event in each).
    bool WaitForCycles(size_t cycles)
    {
        const size_t seen = m_listener.Progress().size();
        return WaitForProgressCount(seen + cycles);
    }
    bool WaitForProgressCount(size_t count)
    {
        return WaitFor([&] { return m_listener.Progress().size() >= count; });
    }


    // A clip of a new one-clip shot that ended with result, handled in a
    // cycle or when the service stops.
    void FinishClip(int number, HRESULT result, bool atStop)
    {
        const long long shotId = AddShotRow(number, 1);
        const long long clipId = Clips(shotId)[0]->Id();
        const auto downloader = m_pManager->MakeClipDownloader<ScriptedClipDownloader>(
            "ProxyClipDownloader(1)", [&](ScriptedClipDownloader& d) {
                d.Identify();
                return result;
            });
        downloader->SetRequest(clipId, "", true);
        ASSERT_EQ(S_OK, downloader->Start());
        ASSERT_TRUE(WaitFor([&] { return downloader->IsFinished(); }));
        m_pManager->HandleClipResult(*downloader, {shotId, clipId, true}, atStop);
    }

    TestGate m_gate;
    RunCounter m_runs;
};

} // namespace DownloadManagerTesting
