/*
 * Carries out the service calls that hand no data back to the caller. Each one first fetches the
 * gated client, so a missing client is reported before anything else, and then runs its body
 * inside RunOperation under its own name. In the body it takes a stop, builds a request and sends
 * it through SendAndCheck. The stop is taken at the start, so a cancel during the operation counts
 * and one before it does not. Login alone leaves something behind: the version it stores in the
 * shared connection.
 */
#include <new>
#include <cstring>

#include <tinyxml2.h>

#include "WebService/RequestConventions.h"
#include "WebService/SessionOperations.h"

// Login, traffic report and shot deletion: single requests that return no data.

namespace Trellick::SDK {

using appfw::net::HttpRequestType;
using appfw::net::IHttpClient;
using appfw::net::IHttpRequest;
using appfw::net::NetworkException;
using RequestConventions::ParseXml;
using RequestConventions::RunOperation;
using RequestConventions::SendAndCheck;

namespace {

// Upper bound of the size put into a report: a size of 1500000000000 is sent as 999999999999,
// while smaller values go out unchanged.
constexpr long long MaxReportedSize = 999999999999LL;

// A form value as application/x-www-form-urlencoded requires: letters, digits
// and "*-._" stay, a blank becomes "+", every other byte is percent-encoded.
std::string FormEncode(const char* value)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    // The loop dereferences value at once, so callers must rule out null first.
    for (const char* p = value; *p != '\0'; ++p)
    {
        // Working on unsigned bytes matters: where char is signed, a byte from 0x80 up would be
        // negative and its shifted value would index before the hex table.
        const unsigned char c = static_cast<unsigned char>(*p);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
            c == '.' || c == '_')
        {
            encoded += static_cast<char>(c);
        }
        else if (c == ' ')
        {
            encoded += '+';
        }
        else
        {
            // The high half of the byte comes first, so "&" (0x26) becomes "%26" and a UTF-8 "ü"
            // (C3 BC) becomes "%C3%BC".
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 0x0F];
        }
    }
    return encoded;
}

} // namespace

HRESULT SessionOperations::Login(appfw::IErrorInfo** ppError)
{
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    return RunOperation("Login", ppError, [&]() -> HRESULT {
        const RequestStop stop = m_connection.OperationStop();
        ComPtr<IHttpRequest> pRequest = m_connection.NewRequest(HttpRequestType::GET, "/rest/services");
        auto pResponse = SendAndCheck(pClient, pRequest, LoginTimeout, stop);

        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        // Leaving by exception here skips SetServiceVersion, so a login whose answer does not
        // parse keeps the version stored earlier.
        if (!ParseXml(pResponse, document, Util::XmlBodyCheck::Kind::ServiceDescription))
            throw NetworkException("Failed to parse XML content.", E_FAIL);

        // The placeholder remains when the root is not "service" or has no version attribute;
        // neither case fails the login.
        std::string version = "Unknown";
        const tinyxml2::XMLElement* pRoot = document.FirstChildElement();
        if (pRoot != nullptr && std::strcmp(pRoot->Value(), "service") == 0)
        {
            if (const tinyxml2::XMLAttribute* pVersion = pRoot->FindAttribute("version"))
                version = pVersion->Value();
        }
        // The URL decides only where the answer named no version; a version read from the XML is
        // not overridden unless it is literally "Unknown".
        if (version == "Unknown" && m_connection.GetNetworkSettings().url.find("gallowind-tsv2") != std::string::npos)
            version = "0123";
        m_connection.SetServiceVersion(version);
        return S_OK;
    });
}

HRESULT SessionOperations::SendTrafficReport(long long size, const char* type, const char* resourceName,
                                             const RequestStop::Stopped& callerStopped, appfw::IErrorInfo** ppError)
{
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    // FormEncode needs a real string. An empty type is allowed and is sent as "&type=" with
    // nothing after it.
    if (type == nullptr)
        return E_POINTER;
    return RunOperation("SendTrafficReport", ppError, [&]() -> HRESULT {
        const RequestStop stop = m_connection.OperationStop(callerStopped);
        ComPtr<IHttpRequest> pRequest = m_connection.NewRequest(HttpRequestType::POST, "/rest/trafficreport");
        pRequest->AddHeader("Content-Type", "application/x-www-form-urlencoded; charset=UTF-8");

        std::string body = "size=" + std::to_string(size > MaxReportedSize ? MaxReportedSize : size);
        body += "&type=" + FormEncode(type);
        // A null or empty resource name leaves the field out altogether. A size of 10, type "a b"
        // and name "x/y" give "size=10&type=a+b&resourcename=x%2Fy".
        if (resourceName != nullptr && *resourceName != '\0')
            body += "&resourcename=" + FormEncode(resourceName);
        // The length is counted in bytes, without a terminator. The body string lives until the
        // lambda ends, so its bytes stay valid throughout the send.
        pRequest->SetContent(reinterpret_cast<const unsigned char*>(body.data()), static_cast<int>(body.size()));

        SendAndCheck(pClient, pRequest, 0, stop);
        return S_OK;
    });
}

HRESULT SessionOperations::DeleteShot(int shotId, appfw::IErrorInfo** ppError)
{
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    return RunOperation("DeleteShot", ppError, [&]() -> HRESULT {
        const RequestStop stop = m_connection.OperationStop();
        // The ID becomes the last path segment, so shot 42 is deleted through "/rest/shots/42"
        // below the base URL.
        const std::string path = "/rest/shots/" + std::to_string(shotId);
        ComPtr<IHttpRequest> pRequest = m_connection.NewRequest(HttpRequestType::DELETE, path.c_str());
        SendAndCheck(pClient, pRequest, 0, stop);
        return S_OK;
    });
}

} // namespace Trellick::SDK
