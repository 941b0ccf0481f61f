/*
 * Builds one request to the admin URL on a new real HTTP client, sends it and parses the answer,
 * with a null QJsonDocument when a step fails, so that a caller who looks up a field falls back to
 * its default.
 */
#pragma once

#include <string>
#include <vector>

#include <QByteArray>
#include <QJsonDocument>

#include "HttpResponseHelper.h"
#include "RealHttpClient.h"
#include "SimulatedService.h"

// A request to the simulated service's test-control endpoint; the reply's body as JSON.
inline QJsonDocument SimulatedServiceAdmin(appfw::net::HttpRequestType type, const std::string& path,
                                           const std::string& body = std::string())
{
    ComPtr<appfw::net::IHttpClient> pClient = CreateRealHttpClient();
    ComPtr<appfw::net::IHttpRequest> pRequest;
    if (!pClient || FAILED(pClient->CreateRequest(type, &pRequest)) ||
        FAILED(pRequest->SetURL((SimulatedService::AdminUrl() + path).c_str())))
        return QJsonDocument();
    pRequest->SetContent(reinterpret_cast<const unsigned char*>(body.data()), static_cast<int>(body.size()));
    ComPtr<appfw::net::IHttpResponse> pResponse;
    if (FAILED(pClient->SendRequest(pRequest, &pResponse, 0)) || !pResponse)
        return QJsonDocument();
    const std::vector<unsigned char> content = appfw::net::HttpResponseHelper::GetContent(pResponse);
    // Text that is not JSON gives a null document too. The HTTP status is not read here.
    return QJsonDocument::fromJson(
        QByteArray(reinterpret_cast<const char*>(content.data()), static_cast<int>(content.size())));
}
