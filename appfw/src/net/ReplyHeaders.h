#pragma once

#include <string>
#include <utility>
#include <vector>

#include "appfw/net/HttpHeader.h"

class QNetworkReply;

namespace appfw::net {

// The header lines of a network reply, copied out of the reply into storage
// of their own: Qt shares the reply's lines with its HTTP thread, which frees
// them when both let go.
class ReplyHeaders
{
public:
    explicit ReplyHeaders(const QNetworkReply& reply);

    ReplyHeaders(const ReplyHeaders&) = delete;
    ReplyHeaders& operator=(const ReplyHeaders&) = delete;

    // The lines, valid while this object lives.
    const HttpHeader* Data() const { return m_headers.data(); }
    int Count() const { return static_cast<int>(m_headers.size()); }

private:
    std::vector<std::pair<std::string, std::string>> m_texts;
    std::vector<HttpHeader> m_headers;
};

} // namespace appfw::net
