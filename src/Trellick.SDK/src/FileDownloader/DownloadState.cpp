#include "FileDownloader/DownloadState.h"

#include <algorithm>

#include "appfw/AppFrameworkException.h"
#include "appfw/ErrorInfo.h"

namespace Trellick::SDK {

DownloadState::DownloadState() : pError(new appfw::ErrorInfo()) {}

FileDownloadStatus DownloadState::Status()
{
    std::lock_guard<std::mutex> lock(mutex);
    return status;
}

FileDownloadProgress DownloadState::Progress()
{
    std::lock_guard<std::mutex> lock(mutex);
    return progress;
}

HRESULT DownloadState::GetError(appfw::IErrorInfo** ppError)
{
    if (ppError == nullptr)
        return E_POINTER;
    *ppError = nullptr;
    std::lock_guard<std::mutex> lock(mutex);
    switch (status)
    {
    case FileDownloadStatus::Idle:
    case FileDownloadStatus::Downloading:
        return AFW_E_NOT_OPEN;
    case FileDownloadStatus::Failed:
        *ppError = ComPtr<appfw::IErrorInfo>(pError).Detach();
        return S_OK;
    default:
        return S_FALSE;
    }
}

void DownloadState::ResetError(const char* source)
{
    ComPtr<appfw::IErrorInfo> pFresh(new appfw::ErrorInfo());
    pFresh->SetSource(source);
    std::lock_guard<std::mutex> lock(mutex);
    pError = pFresh;
}

void DownloadState::Fail(HRESULT code, const std::string& message)
{
    const std::string text = appfw::AppFrameworkException::FormatMessage(
        "[0x%08X] %s", static_cast<unsigned int>(code), message.c_str());
    std::lock_guard<std::mutex> lock(mutex);
    if (status == FileDownloadStatus::Failed)
        return;
    pError->SetError(text.c_str());
    status = FileDownloadStatus::Failed;
}

void DownloadState::RequestStop()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stop = true;
    }
    m_stopSignal.notify_all();
}

void DownloadState::SleepUnlessStopped(int ms)
{
    std::unique_lock<std::mutex> lock(mutex);
    m_stopSignal.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stop.load(); });
}

float DownloadState::Percent(long long part, long long whole)
{
    if (whole <= 0)
        return 0.0f;
    return static_cast<float>(std::min(100.0, static_cast<double>(part) / static_cast<double>(whole) * 100.0));
}

} // namespace Trellick::SDK
