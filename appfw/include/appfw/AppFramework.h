#pragma once

#include "appfw/ComTypes.h"

// The create function of libstratum-qt.
extern "C" AFW_EXPORT HRESULT AppFramework_CreateInstance(const GUID& clsid, const GUID& iid, void** ppOut);

#include <future>
#include <thread>

// Takes a worker thread that an HTTP client could not end in time (Qt holds it
// inside its own processing). The thread ends by itself and touches nothing of
// its client by then; ended turns ready once it has ended its work.
typedef void (*AppFramework_LeftWorkerHandler)(std::thread worker, std::future<void> ended);

// Hands such threads to the program's handler from now on; with none set
// (nullptr), each is detached.
extern "C" AFW_EXPORT void AppFramework_SetLeftWorkerHandler(AppFramework_LeftWorkerHandler handler);
