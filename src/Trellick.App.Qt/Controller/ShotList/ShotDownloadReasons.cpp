/*
 * Compares each shot's latest progress with the progress it had when its reason was raised, and
 * shows or clears the row's text accordingly. Both records change together under the mutex, and a
 * scope closes before each call to the view.
 */
#include "Controller/ShotList/ShotDownloadReasons.h"

#include <QCoreApplication>

#include "Trellick/Model/ModelResult.h"

namespace Trellick {

namespace {

// The status monitor's texts are looked up in its own context.
constexpr const char* kContext = "StatusMonitorPanel";

} // namespace

std::string ShotDownloadReasons::Text(int reason)
{
    if (reason == MODEL_E_PAGE_IN_PLACE_OF_VIDEO)
        return QCoreApplication::translate(kContext, "ShotDownloadReason.PageInPlaceOfVideo").toStdString();
    return std::string();
}

void ShotDownloadReasons::Raise(int shotNumber, int reason)
{
    const std::string text = Text(reason);
    if (text.empty())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A shot without any progress yet gets a zero entry here, so its first clip or first
        // progress clears the reason. Raising again moves the mark up to the latest progress.
        m_shown[shotNumber] = m_reached[shotNumber];
    }
    m_pViewController->SetShotDownloadReason(shotNumber, text);
}

void ShotDownloadReasons::Progress(int shotNumber, int downloadedClips, float progress)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reached[shotNumber] = Reached{downloadedClips, progress};
        const auto shown = m_shown.find(shotNumber);
        // Growth in either figure is enough: with a reason raised at 2 clips and 0.5, a report of
        // 3 clips and 0.0 clears it, while 2 clips and 0.5 keeps it.
        if (shown == m_shown.end() ||
            (downloadedClips <= shown->second.downloadedClips && progress <= shown->second.progress))
            return;
        m_shown.erase(shown);
    }
    m_pViewController->SetShotDownloadReason(shotNumber, std::string());
}

void ShotDownloadReasons::Clear(int shotNumber)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The progress is forgotten as well, so a later failure of this shot is measured from
        // zero.
        m_reached.erase(shotNumber);
        if (m_shown.erase(shotNumber) == 0)
            return;
    }
    m_pViewController->SetShotDownloadReason(shotNumber, std::string());
}

} // namespace Trellick
