#include "Controller/AppController.h"

using namespace Trellick::Model;

// The relay of the services' events to the views follows with the list work;
// until then the events are dropped.

void AppController::OnShotDownloadStatusChanged(long long, int, Service::DownloadStatus, bool) {}

void AppController::OnShotDownloadProgressUpdated(long long, int, const Service::ProxyDownloadProgress&) {}

void AppController::OnDownloadError(int) {}

HRESULT AppController::OnShotCombineStatusChanged(long long, Service::CombineStatus, bool)
{
    return E_NOTIMPL;
}

HRESULT AppController::OnShotCombineStatusError(long long)
{
    return E_NOTIMPL;
}

HRESULT AppController::OnShotCombineProgressUpdated(long long, float)
{
    return E_NOTIMPL;
}

HRESULT AppController::OnShotCombineError(int)
{
    return E_NOTIMPL;
}

void AppController::OnTranscodeStateChanged(long long, Repository::TranscodeStatus) {}

void AppController::OnTranscodeStateError(long long) {}

void AppController::OnTranscodeCompleted(long long, int) {}

void AppController::OnTranscodeError(int) {}

void AppController::OnUpdateShot(int, bool) {}

void AppController::OnThumbnailDownloadCompleted(int, const char*) {}
