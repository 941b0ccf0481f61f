/*
 * Moves a clip's metadata between an IClipMetadata object and the service's XML document. Reading
 * sends a GET, parses the body and fills a new record; writing builds the document from the
 * caller's record and sends it as a PUT to the same path. Both do their network work inside a try
 * block whose handlers turn exceptions into result codes. Creating a record involves neither the
 * connection nor the service.
 */
#include <exception>
#include <new>
#include <string>

#include <tinyxml2.h>

#include "ClipMetadata/ClipMetadata.h"
#include "ClipMetadata/ClipMetadataXml.h"
#include "Http/HttpFailure.h"
#include "WebService/ClipMetadataOperations.h"
#include "WebService/RequestConventions.h"

// Reading and writing the editable metadata of one clip. These operations
// report by their result alone: no error object, no message.

namespace Trellick::SDK {

using appfw::net::HttpRequestType;
using appfw::net::IHttpClient;
using appfw::net::IHttpRequest;
using appfw::net::IHttpResponse;
using appfw::net::NetworkException;
using RequestConventions::ParseXml;
using RequestConventions::Send;
using RequestConventions::SetXmlContent;
using RequestConventions::StartXmlDocument;

namespace {

// Reading and writing share this path, so both reach the same resource: clip 42 gives
// "/rest/clips_metadata/42".
std::string ClipMetadataPath(int clipId)
{
    return "/rest/clips_metadata/" + std::to_string(clipId);
}

} // namespace

HRESULT ClipMetadataOperations::GetClipMetadata(int clipId, const RequestStop::Stopped& callerStopped,
                                                IClipMetadata** ppMetadata)
{
    // The id is judged before the pointer, so a negative id with a null ppMetadata gives
    // E_INVALIDARG. Where there is a pointer, it is nulled on this way out too, so a failure
    // leaves no stale value in it.
    if (clipId < 0)
    {
        if (ppMetadata != nullptr)
            *ppMetadata = nullptr;
        return E_INVALIDARG;
    }
    if (ppMetadata == nullptr)
        return E_POINTER;
    *ppMetadata = nullptr;
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    try
    {
        // Made inside the try block, so that an exception from here on becomes a result code.
        const RequestStop stop = m_connection.OperationStop(callerStopped);
        ComPtr<IClipMetadata> pRecord = new ClipMetadata();
        ComPtr<IHttpRequest> pRequest = m_connection.NewRequest(HttpRequestType::GET, ClipMetadataPath(clipId).c_str());
        ComPtr<IHttpResponse> pResponse = Send(pClient, pRequest, 0, stop);
        // Send leaves the status to be judged here; the body of a failed answer is not parsed.
        if (!HttpFailure::IsSuccess(HttpFailure::StatusCode(pResponse)))
            return E_FAIL;

        // Entities are decoded, so "A &amp; B" is read as "A & B", and white space within text is
        // kept as it was sent.
        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        if (!ParseXml(pResponse, document, Util::XmlBodyCheck::Kind::Entry))
            return E_FAIL;
        ClipMetadataXml::Read(document, pRecord);
        *ppMetadata = pRecord.Detach();
        return S_OK;
    }
    catch (const NetworkException& failure)
    {
        return failure.GetCode();
    }
    catch (const std::bad_alloc&)
    {
        // bad_alloc derives from std::exception, so this handler must stand before the general one
        // or running out of memory would be reported as E_FAIL.
        return E_OUTOFMEMORY;
    }
    catch (const std::exception&)
    {
        return E_FAIL;
    }
}

HRESULT ClipMetadataOperations::SetClipMetadata(int clipId, IClipMetadata* pMetadata)
{
    if (clipId < 0)
        return E_INVALIDARG;
    if (pMetadata == nullptr)
        return E_POINTER;
    ComPtr<IHttpClient> pClient;
    if (FAILED(m_connection.GetHttpClient(&pClient)))
        return AFW_E_NOT_OPEN;
    try
    {
        const RequestStop stop = m_connection.OperationStop();
        ComPtr<IHttpRequest> pRequest = m_connection.NewRequest(HttpRequestType::PUT, ClipMetadataPath(clipId).c_str());
        tinyxml2::XMLDocument document;
        // The root element belongs to document. It has to be filled before SetXmlContent takes the
        // document as the request's body.
        ClipMetadataXml::Write(pMetadata, StartXmlDocument(document, "entry"));
        SetXmlContent(pRequest, document);

        ComPtr<IHttpResponse> pResponse = Send(pClient, pRequest, 0, stop);
        // The status alone decides; an answer body is not read, and pMetadata is not updated from
        // it.
        return HttpFailure::IsSuccess(HttpFailure::StatusCode(pResponse)) ? S_OK : E_FAIL;
    }
    catch (const NetworkException& failure)
    {
        return failure.GetCode();
    }
    catch (const std::bad_alloc&)
    {
        return E_OUTOFMEMORY;
    }
    catch (const std::exception&)
    {
        return E_FAIL;
    }
}

HRESULT ClipMetadataOperations::CreateClipMetadata(IClipMetadata** ppMetadata)
{
    if (ppMetadata == nullptr)
        return E_POINTER;
    ComPtr<IClipMetadata> pRecord = new ClipMetadata();
    *ppMetadata = pRecord.Detach();
    return S_OK;
}

} // namespace Trellick::SDK
