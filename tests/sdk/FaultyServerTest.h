#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HttpTestServer.h"
#include "RecordingLogManager.h"
#include "Trellick/SDK/IFileDownloader.h"
#include "Trellick/SDK/IWebService.h"
#include "TransferTestSupport.h"
#include "comptr.h"

// Downloads from a loopback server that the test makes misbehave, with a web
// service of its own and the downloaders' log lines.
class FaultyServerTest : public ::testing::Test
{
protected:
    FaultyServerTest()
        : m_pService(TransferTestSupport::CreateWebService(m_server.Origin())), m_pLog(new RecordingLogManager())
    {
    }

    ComPtr<Trellick::SDK::IFileDownloader> NewDownloader()
    {
        ComPtr<Trellick::SDK::IFileDownloader> pDownloader;
        EXPECT_EQ(S_OK, m_pService->CreateFileDownloader(&pDownloader));
        pDownloader->SetLogManager(m_pLog);
        return pDownloader;
    }

    std::vector<HttpTestRequest> RequestsFor(const std::string& path)
    {
        std::vector<HttpTestRequest> requests;
        for (const auto& request : m_server.Requests())
            if (request.Path() == path)
                requests.push_back(request);
        return requests;
    }

    HttpTestServer m_server;
    ComPtr<Trellick::SDK::IWebService> m_pService;
    ComPtr<RecordingLogManager> m_pLog;
    TransferTestSupport::TempDir m_dir;
};
