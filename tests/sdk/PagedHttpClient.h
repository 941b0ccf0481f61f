#pragma once

#include <string>
#include <vector>

#include "FakeHttpClient.h"

// A scripted client that answers each request with the next of its replies
// (the last one again once they run out), for feeds of several pages.
class PagedHttpClient : public FakeHttpClient
{
public:
    struct Page
    {
        int statusCode;
        std::string body;
    };

    explicit PagedHttpClient(std::vector<Page> pages) : m_pages(std::move(pages)) {}

    HRESULT SendRequest(appfw::net::IHttpRequest* pRequest, appfw::net::IHttpResponse** ppResponse,
                        int timeout) override
    {
        const Page& page = m_pages[Sent().size() < m_pages.size() ? Sent().size() : m_pages.size() - 1];
        Reply(page.statusCode, page.statusCode == 200 ? "OK" : "Server Error", page.body);
        return FakeHttpClient::SendRequest(pRequest, ppResponse, timeout);
    }

private:
    std::vector<Page> m_pages;
};
