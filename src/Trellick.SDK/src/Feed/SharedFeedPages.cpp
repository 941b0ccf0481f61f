/*
 * Lets readers that ask for the same page at the same time share one fetch. Get builds a key from
 * the request and settings, then under the mutex either finds a future for that key or registers
 * its own and becomes the fetcher. The fetcher removes the key first and then fulfils its promise
 * with a page, a failure or a stop; waiters poll the future and return, throw or try again
 * accordingly. The mutex guards just the map and is not held during a request or a wait.
 */
#include "Feed/SharedFeedPages.h"

#include <exception>
#include <utility>

#include "appfw/net/HttpRequestHelper.h"
#include "appfw/net/QueryParam.h"

namespace Trellick::SDK {

namespace {

void AppendPiece(std::string& key, const std::string& piece)
{
    // The length prefix keeps piece borders distinct: "ab" then "c" gives 2:ab1:c, while "a" then
    // "bc" gives 1:a2:bc.
    key += std::to_string(piece.size());
    key += ':';
    key += piece;
}

void AppendPiece(std::string& key, const char* text)
{
    AppendPiece(key, std::string(text != nullptr ? text : ""));
}

// The request's address and its parameters in their order, then the account
// and settings it goes out with, each piece led by its length, so that no
// two fetches that may answer differently give the same text.
std::string FetchKey(appfw::net::IHttpRequest* pRequest, const NetworkSettings& settings)
{
    std::string key;
    AppendPiece(key, appfw::net::HttpRequestHelper::GetURL(pRequest));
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
    for (const std::string* pText : {&settings.url, &settings.userId, &settings.password, &settings.proxyHost,
                                     &settings.proxyUserId, &settings.proxyPassword})
        AppendPiece(key, *pText);
    // Port 8080 with useProxy set and useSystemProxy clear gives the piece 8080P-.
    AppendPiece(key, std::to_string(settings.proxyPort) + (settings.useProxy ? "P" : "-") +
                         (settings.useSystemProxy ? "S" : "-"));
    return key;
}

// How a reader leaves on its stop: stopped when its caller stopped it,
// failed when its requests were cancelled.
SharedFeedPages::Answer Leave(const RequestStop& stop)
{
    if (!stop.CallerStopped())
        throw RequestStop::Failure();
    return SharedFeedPages::Answer{nullptr, true};
}

} // namespace

SharedFeedPages::Answer SharedFeedPages::Get(appfw::net::IHttpClient* pClient, appfw::net::IHttpRequest* pRequest,
                                             int page, const NetworkSettings& settings, const RequestStop& stop)
{
    pRequest->AddQueryParam("page", std::to_string(page).c_str());
    // Built after the page parameter is added, so that different pages get different keys.
    const std::string request = FetchKey(pRequest, settings);
    for (;;)
    {
        std::promise<Outcome> fetched;
        std::shared_future<Outcome> underWay;
        {
            // Lookup and registration share one lock, so two readers cannot both find no fetch and
            // both register.
            const std::lock_guard<std::mutex> lock(m_mutex);
            const auto found = m_fetches.find(request);
            if (found != m_fetches.end())
                underWay = found->second;
            else
                m_fetches.emplace(request, fetched.get_future().share());
        }

        if (underWay.valid())
        {
            // A finished fetch wins over a stop, as the stop is looked at just after a wait of 10
            // ms has run out.
            while (underWay.wait_for(kStopLook) != std::future_status::ready)
            {
                if (stop.IsRequested())
                    return Leave(stop);
            }
            const Outcome& outcome = underWay.get();
            // The key was removed before this outcome was set, so the next turn cannot meet the
            // same stopped fetch; it joins a newer one or starts its own.
            if (outcome.stopped)
                continue;
            if (outcome.failure)
                throw appfw::net::NetworkException(*outcome.failure);
            return Answer{outcome.page, false};
        }

        try
        {
            auto pPage = std::make_shared<FeedPage>();
            Page answer = pPage->Fetch(pClient, pRequest, page, stop) ? Page(std::move(pPage)) : Page();
            Forget(request);
            fetched.set_value(Outcome{answer, nullptr, false});
            return Answer{std::move(answer), false};
        }
        catch (const appfw::net::NetworkException& failure)
        {
            Forget(request);
            if (stop.IsRequested())
            {
                // The failure came with this reader's own stop, so waiters are told to try again
                // rather than given the error.
                fetched.set_value(Outcome{Page(), nullptr, true});
                return Leave(stop);
            }
            fetched.set_value(Outcome{Page(), std::make_shared<const appfw::net::NetworkException>(failure), false});
            throw;
        }
        catch (...)
        {
            Forget(request);
            // Without this, waiters would get a broken promise error instead of the real one.
            fetched.set_exception(std::current_exception());
            throw;
        }
    }
}

void SharedFeedPages::Forget(const std::string& request)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_fetches.erase(request);
}

} // namespace Trellick::SDK
