/*
 * Copies every text first and only then takes pointers into them: a growing m_texts moves its
 * strings, and a short string's characters move with it.
 */
#include "net/ReplyHeaders.h"

#include <QNetworkReply>

#include "util/QtSharedDataCopy.h"

namespace appfw::net {

ReplyHeaders::ReplyHeaders(const QNetworkReply& reply)
{
    {
        const util::QtSharedDataCopy copy;
        for (const auto& pair : reply.rawHeaderPairs())
            m_texts.emplace_back(pair.first.toStdString(), pair.second.toStdString());
    }
    m_headers.reserve(m_texts.size());
    for (const auto& text : m_texts)
        m_headers.push_back({text.first.c_str(), text.second.c_str()});
}

} // namespace appfw::net
