#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "../sdk/RealHttpClient.h"
#include "SimulatedService.h"
#include "appfw/net/HttpRequestType.h"

// A simulated service of the test's own, on the fixture's data set, for tests
// that change what the service answers (added shots, faults) without
// disturbing the tests that share the fixture's server.
class OwnSimulatedService
{
public:
    OwnSimulatedService()
    {
        std::string source = __FILE__;
        source = source.substr(0, source.find_last_of('/'));
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(QString::fromStdString(source + "/../../tools/zephrant-sim/run"),
                        {"--data", QString::fromStdString(SimulatedService::DataDir()), "--port", "0", "--user",
                         QString::fromStdString(SimulatedService::User()), "--password",
                         QString::fromStdString(SimulatedService::Password())});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!m_process.canReadLine() && std::chrono::steady_clock::now() < deadline &&
               m_process.state() != QProcess::NotRunning)
            m_process.waitForReadyRead(100);
        const std::string line = m_process.readLine().trimmed().toStdString();
        const std::string prefix = "listening on ";
        if (line.compare(0, prefix.size(), prefix) == 0)
            m_url = line.substr(prefix.size());
    }

    ~OwnSimulatedService()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
        {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    OwnSimulatedService(const OwnSimulatedService&) = delete;
    OwnSimulatedService& operator=(const OwnSimulatedService&) = delete;

    // Base URL ending in "/"; empty when the server did not come up.
    const std::string& Url() const { return m_url; }

    // A request to the admin endpoint; the reply's body.
    QByteArray Admin(appfw::net::HttpRequestType type, const std::string& path, const std::string& body = "")
    {
        ComPtr<appfw::net::IHttpClient> pClient = CreateRealHttpClient();
        ComPtr<appfw::net::IHttpRequest> pRequest;
        if (!pClient || FAILED(pClient->CreateRequest(type, &pRequest)) ||
            FAILED(pRequest->SetURL((m_url + "_admin/" + path).c_str())))
            return QByteArray();
        pRequest->SetContent(reinterpret_cast<const unsigned char*>(body.data()), static_cast<int>(body.size()));
        ComPtr<appfw::net::IHttpResponse> pResponse;
        if (FAILED(pClient->SendRequest(pRequest, &pResponse, 0)) || !pResponse)
            return QByteArray();
        int length = 0;
        pResponse->GetContent(nullptr, 0, &length);
        QByteArray content(length, '\0');
        if (length > 0)
            pResponse->GetContent(reinterpret_cast<unsigned char*>(content.data()), length, nullptr);
        return content;
    }

    QJsonObject AdminJson(appfw::net::HttpRequestType type, const std::string& path, const std::string& body = "")
    {
        return QJsonDocument::fromJson(Admin(type, path, body)).object();
    }

    // The journal's requests of path (below the base URL), in order; the
    // authentication challenges that a client meets first are left out.
    std::vector<QJsonObject> Requests(const std::string& path)
    {
        std::vector<QJsonObject> found;
        for (const QByteArray& line : Admin(appfw::net::HttpRequestType::GET, "journal").split('\n'))
        {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (entry.value("path").toString().toStdString() == path && entry.value("status").toInt() != 401)
                found.push_back(entry);
        }
        return found;
    }

private:
    QProcess m_process;
    std::string m_url;
};
