#pragma once

#include <string>

#include "appfw/net/HttpHeader.h"

namespace Trellick::SDK {

// What a download needs of an answer's head: the length of its body, the part
// of the file it holds ("Content-Range: bytes first-last/total", or for a range
// that cannot be served "bytes */total"), its encoding and what names the
// version of the file it comes from (ETag, Last-Modified), and the type of its
// body.
// Numbers that are absent or unreadable are -1. A chunked body's length is
// unknown whatever Content-Length says: the chunks frame it.
struct DownloadAnswer
{
    long long length = -1;
    bool chunked = false;    // Transfer-Encoding names chunked
    bool hasRange = false;   // a readable "bytes first-last/total" (total may be "*")
    long long first = -1;
    long long last = -1;
    long long total = -1;    // also that of "bytes */total"
    std::string range;       // the Content-Range text as sent
    std::string encoding;    // the Content-Encoding text as sent
    std::string etag;        // the ETag as sent
    std::string lastModified; // the Last-Modified date as sent
    std::string date;        // the Date of the answer as sent
    std::string contentType; // the Content-Type text as sent

    static DownloadAnswer Read(const appfw::net::HttpHeader* pHeaders, int count);
    // Whether the body is sent as the file holds it (no or the identity encoding).
    bool IsUnencoded() const;
    // Whether the body is typed as a page of text (HTML, XHTML or plain text),
    // as what a sign-in portal, a web filter or a proxy sends in place of a
    // file is. Only a hint: a web server without a type table types every
    // file so, and only the body shows which it is.
    bool IsTypedAsPage() const;
    // What names the answer's version of the file in an If-Range header: its
    // strong ETag; without any ETag its Last-Modified date when that is a
    // strong validator (the answer's Date is at least a minute later, so the
    // file cannot have changed again within the same second); empty when it
    // gives neither in a form fit to be sent back (a weak ETag names no exact
    // bytes, and beside one a date may not be sent).
    std::string Validator() const;
    // Whether validator is a strong ETag, which names one exact sequence of bytes.
    static bool IsStrongETag(const std::string& validator);
};

} // namespace Trellick::SDK
