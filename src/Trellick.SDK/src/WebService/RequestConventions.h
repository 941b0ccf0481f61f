#pragma once

#include <functional>
#include <string>

#include "Trellick/SDK/DateTimeOffset.h"
#include "Trellick/SDK/IKeyValueCollection.h"
#include "Util/XmlBodyCheck.h"
#include "WebService/RequestStop.h"
#include "appfw/IErrorInfo.h"
#include "appfw/net/IHttpClient.h"
#include "appfw/net/IHttpRequest.h"
#include "appfw/net/IHttpResponse.h"
#include "appfw/net/NetworkException.h"
#include "comptr.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

namespace Trellick::SDK {

// The conventions that every request of the web service and of its transfer
// objects follows: sending, status, XML replies, query parameters, failures;
// and the frame of the account, device, event and metadata operations. The
// operations and the feed pages call them; they hold no state.
namespace RequestConventions {

// The base URL joined with a relative path (one "/" between them).
std::string JoinUrl(const std::string& baseUrl, const char* path);

// Sends the request through pClient; throws when the send fails. Returns the
// reply whatever its status (see HttpFailure). While the client refuses
// because other threads' requests hold a connection set it must renew, the
// request is sent again once they are done. The request ends, without its
// answer, as soon as stop is requested (with a client that offers no way to
// end a request under way, before it is sent or sent again): it then throws
// RequestStop::Failure.
ComPtr<appfw::net::IHttpResponse> Send(appfw::net::IHttpClient* pClient, appfw::net::IHttpRequest* pRequest,
                                       int timeout, const RequestStop& stop);
// Sends, then requires a status of 200-299.
ComPtr<appfw::net::IHttpResponse> SendAndCheck(appfw::net::IHttpClient* pClient, appfw::net::IHttpRequest* pRequest,
                                               int timeout, const RequestStop& stop);
// Parses the reply's body into document; false when it is not well-formed XML,
// or is refused unparsed as too large for its kind of document or with an
// element of absurdly many attributes. Throws when the body cannot be read.
bool ParseXml(appfw::net::IHttpResponse* pResponse, tinyxml2::XMLDocument& document,
              Util::XmlBodyCheck::Kind kind = Util::XmlBodyCheck::Kind::Feed);
// Adds the pairs of pQuery (may be null) to the request as query parameters,
// leaving out "maximum" and "lastupdate".
void AddQueryParams(appfw::net::IHttpRequest* pRequest, IKeyValueCollection* pQuery);
// Turns a failure into the operation's result and, when asked for, its error object.
HRESULT ReportFailure(const appfw::net::NetworkException& failure, const char* operation,
                      appfw::IErrorInfo** ppError);
// Runs an operation's body: a NetworkException becomes its result through
// ReportFailure, and running out of memory E_OUTOFMEMORY; neither may leave
// through the interface.
HRESULT RunOperation(const char* operation, appfw::IErrorInfo** ppError, const std::function<HRESULT()>& body);

// The frame of the account, device, event and metadata operations. Query
// values go through AddQueryParam, which the HTTP client percent-encodes;
// they are not encoded here again.

// The company of a request: "my_company" when company is null or empty.
const char* CompanyOrDefault(const char* company);
// A text made safe as one segment of a URL path: everything but letters,
// digits and "-._~" is percent-encoded, so a name can neither leave its
// segment nor add a query.
std::string EncodePathSegment(const char* text);
// Puts the XML declaration into the empty document and appends a root
// element named rootName, which it returns.
tinyxml2::XMLElement* StartXmlDocument(tinyxml2::XMLDocument& document, const char* rootName);
// Sets the document, printed compactly, as the request's body.
void SetXmlContent(appfw::net::IHttpRequest* pRequest, const tinyxml2::XMLDocument& document);
// Reads an Atom feed page by page: page > 0 reads that page only, otherwise
// pages 1, 2, ... while a page links to a next one. newPageRequest makes
// the request of a page; readEntry is given each entry in document order.
// A page that is not XML adds nothing and ends the reading; a failed
// request throws.
void ReadFeedPages(appfw::net::IHttpClient* pClient, int page, const RequestStop& stop,
                   const std::function<ComPtr<appfw::net::IHttpRequest>(int page)>& newPageRequest,
                   const std::function<void(tinyxml2::XMLElement* pEntry)>& readEntry);
// The local date and time now, with the local zone's offset from UTC.
DateTimeOffset CurrentDateTimeOffset();

} // namespace RequestConventions

} // namespace Trellick::SDK
