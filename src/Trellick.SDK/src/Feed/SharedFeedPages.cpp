#include "Feed/SharedFeedPages.h"

#include <exception>
#include <utility>

#include "appfw/net/HttpRequestHelper.h"
#include "appfw/net/QueryParam.h"

namespace Trellick::SDK {

namespace {

void AppendPiece(std::string& key, const char* text)
{
    const std::string piece = text != nullptr ? text : "";
    key += std::to_string(piece.size());
    key += ':';
    key += piece;
}

// The request's address and its parameters in their order, each piece led by
// its length, so that no two requests give the same text.
std::string RequestKey(appfw::net::IHttpRequest* pRequest)
{
    std::string key;
    AppendPiece(key, appfw::net::HttpRequestHelper::GetURL(pRequest).c_str());
    int count = 0;
    pRequest->GetQueryParamCount(&count);
    for (int i = 0; i < count; ++i)
    {
        appfw::net::QueryParam param{nullptr, nullptr};
        if (FAILED(pRequest->GetQueryParam(i, &param)))
            continue;
        AppendPiece(key, param.name);
        AppendPiece(key, param.value);
    }
    return key;
}

} // namespace

SharedFeedPages::Answer SharedFeedPages::Get(appfw::net::IHttpClient* pClient, appfw::net::IHttpRequest* pRequest,
                                             int page, const std::function<bool()>& stopped)
{
    pRequest->AddQueryParam("page", std::to_string(page).c_str());
    const std::string request = RequestKey(pRequest);
    std::promise<Outcome> fetched;
    std::shared_future<Outcome> underWay;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_fetches.find(request);
        if (found != m_fetches.end())
            underWay = found->second;
        else
            m_fetches.emplace(request, fetched.get_future().share());
    }

    if (underWay.valid())
    {
        while (underWay.wait_for(kStopLook) != std::future_status::ready)
        {
            if (stopped())
                return Answer{nullptr, true};
        }
        const Outcome& outcome = underWay.get();
        if (outcome.failure)
            throw appfw::net::NetworkException(*outcome.failure);
        return Answer{outcome.page, false};
    }

    try
    {
        auto pPage = std::make_shared<FeedPage>();
        Page answer = pPage->Fetch(pClient, pRequest, page) ? Page(std::move(pPage)) : Page();
        Forget(request);
        fetched.set_value(Outcome{answer, nullptr});
        return Answer{std::move(answer), false};
    }
    catch (const appfw::net::NetworkException& failure)
    {
        Forget(request);
        fetched.set_value(Outcome{Page(), std::make_shared<const appfw::net::NetworkException>(failure)});
        throw;
    }
    catch (...)
    {
        Forget(request);
        fetched.set_exception(std::current_exception());
        throw;
    }
}

void SharedFeedPages::Forget(const std::string& request)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_fetches.erase(request);
}

} // namespace Trellick::SDK
