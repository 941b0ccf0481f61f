#pragma once

#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Feed/FeedPage.h"
#include "Trellick/SDK/NetworkSettings.h"
#include "WebService/RequestStop.h"
#include "appfw/net/IHttpClient.h"
#include "appfw/net/IHttpRequest.h"
#include "appfw/net/NetworkException.h"

namespace Trellick::SDK {

// The feed pages being fetched, by request (address and parameters) and by
// the account and settings they are fetched with: a reader that asks for a
// page while another reader's fetch of the same request under the same
// account and settings is under way takes that fetch's answer instead of
// sending the request again and holding a page of its own. Only a fetch under
// way is shared: a reader that asks once it has come fetches the page anew.
class SharedFeedPages
{
public:
    // A page as one fetch read it; its readers only read it.
    using Page = std::shared_ptr<const FeedPage>;

    struct Answer
    {
        // Null when the reply's status lay outside 200 to 299, and on a stop.
        Page page;
        // The reader's own stop came before the page did.
        bool stopped = false;
    };

    // How often a reader that waits for another reader's fetch asks whether
    // its stop has come.
    static constexpr std::chrono::milliseconds kStopLook{10};

    // Page number page of pRequest (the request gets that "page" parameter),
    // fetched with pClient, whose account and settings are settings, or the
    // answer of the fetch of the same request and settings that is under way.
    // A reader waits for another's fetch no longer than that fetch's request
    // lasts (the client's limits end it). Its stop ends its wait, and the
    // request of a fetch it began, at once: a reader whose caller stopped
    // answers stopped, one whose requests were cancelled throws the stop's
    // failure. A reader that waited for a fetch that its reader's stop ended
    // fetches the page itself. A failed fetch throws its failure to every
    // reader that waited for it, each a copy of its own.
    Answer Get(appfw::net::IHttpClient* pClient, appfw::net::IHttpRequest* pRequest, int page,
               const NetworkSettings& settings, const RequestStop& stop);

private:
    // What a fetch hands to the readers that waited for it. A network failure
    // is kept as a value, not as the exception in flight, so that no two
    // threads hold one exception object.
    struct Outcome
    {
        Page page;
        std::shared_ptr<const appfw::net::NetworkException> failure;
        // Its reader's stop ended it: it says nothing of the page.
        bool stopped = false;
    };

    void Forget(const std::string& request);

    std::mutex m_mutex;
    std::map<std::string, std::shared_future<Outcome>> m_fetches;
};

} // namespace Trellick::SDK
