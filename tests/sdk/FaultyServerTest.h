/*
 * Fixture for downloader tests against a loopback server. A test registers its answers on the
 * server, takes a downloader from the fixture's web service, runs it, then compares the file, the
 * requests received and the log lines. The web service is built on the server's origin, so
 * relative paths given to a downloader reach that server.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HttpTestServer.h"
#include "RecordingLogManager.h"
#include "Trellick/SDK/IFileDownloadValidator.h"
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

    // The validator that the downloader gives the bytes it has written.
    static std::string ValidatorOf(Trellick::SDK::IFileDownloader* pDownloader)
    {
        ComPtr<Trellick::SDK::IFileDownloadValidator> pValidator;
        if (FAILED(pDownloader->QueryInterface(Trellick::SDK::IID_IFileDownloadValidator,
                                               reinterpret_cast<void**>(&pValidator))))
            return "(no validator interface)";
        // The first call asks only for the length, which leaves out the terminating null. A
        // validator "v1" with its quotes gives 4, so the buffer holds 5 and is cut back to 4
        // afterwards.
        int length = 0;
        EXPECT_EQ(S_OK, pValidator->GetValidator(nullptr, 0, &length));
        std::string text(static_cast<size_t>(length) + 1, '\0');
        EXPECT_EQ(S_OK, pValidator->GetValidator(&text[0], length + 1, nullptr));
        text.resize(static_cast<size_t>(length));
        return text;
    }

    std::vector<HttpTestRequest> RequestsFor(const std::string& path)
    {
        std::vector<HttpTestRequest> requests;
        for (const auto& request : m_server.Requests())
            if (request.Path() == path)
                requests.push_back(request);
        return requests;
    }

    // Declared before the web service because the constructor's initializer reads its origin;
    // being first, it is also destroyed last.
    HttpTestServer m_server;
    ComPtr<Trellick::SDK::IWebService> m_pService;
    ComPtr<RecordingLogManager> m_pLog;
    TransferTestSupport::TempDir m_dir;
};
