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
    // The fixture's data set unless dataDir is given; extraArgs go to the
    // server as they stand (for example "--fault", a rule, "--files-base", a URL).
    explicit OwnSimulatedService(const std::string& dataDir = "", const QStringList& extraArgs = {})
        : m_dataDir(dataDir.empty() ? SimulatedService::DataDir() : dataDir), m_extraArgs(extraArgs)
    {
        Launch("0");
    }

    ~OwnSimulatedService() { Terminate(); }

    // Ends the server (its connections with it) and starts it again on the
    // same port, with the fault rules of extraArgs but none added at run time.
    bool Restart()
    {
        Terminate();
        const std::string url = m_url;
        const size_t colon = url.find_last_of(':');
        Launch(QString::fromStdString(url.substr(colon + 1, url.find('/', colon) - colon - 1)));
        return m_url == url;
    }

    // Ends the server; Restart brings it back.
    void Terminate()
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
    void Launch(const QString& port)
    {
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(QStringLiteral(ZEPHRANT_SIM_RUN),
                        QStringList{"--data", QString::fromStdString(m_dataDir), "--port", port, "--user",
                                    QString::fromStdString(SimulatedService::User()), "--password",
                                    QString::fromStdString(SimulatedService::Password())} +
                            m_extraArgs);
        // The server says when it listens, or ends; a loaded machine may take
        // long to start it. The bound, a test's whole time limit, only ends a
        // server that hangs.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(10);
        while (!m_process.canReadLine() && std::chrono::steady_clock::now() < deadline &&
               m_process.state() != QProcess::NotRunning)
            m_process.waitForReadyRead(100);
        const std::string line = m_process.readLine().trimmed().toStdString();
        const std::string prefix = "listening on ";
        m_url = line.compare(0, prefix.size(), prefix) == 0 ? line.substr(prefix.size()) : std::string();
    }

    std::string m_dataDir;
    QStringList m_extraArgs;
    QProcess m_process;
    std::string m_url;
};
