#pragma once

#include <string>
#include <vector>

// Atom feed pages as the service writes them, for the feed tests.
class FeedText
{
public:
    // A feed page holding entries, with a "next" link to nextHref when next is true.
    static std::string Page(const std::vector<std::string>& entries, bool next, int total = 0,
                            const std::string& nextHref = "http://127.0.0.1/next")
    {
        std::string text = "<?xml version='1.0' encoding='UTF-8'?>"
                           "<feed xmlns='http://www.w3.org/2005/Atom' "
                           "xmlns:opensearch='http://a9.com/-/spec/opensearch/1.1/'>"
                           "<title>Feed</title><link rel='self' href='http://127.0.0.1/self'/>";
        if (next)
            text += "<link rel='next' href='" + nextHref + "'/>";
        text += "<opensearch:totalResults>" + std::to_string(total) + "</opensearch:totalResults>";
        for (const std::string& entry : entries)
            text += entry;
        return text + "</feed>";
    }

    // A clip-metadata document as an entry's content carries it.
    static std::string Content(const std::string& clipName)
    {
        return "<content type='application/xml'><ClipMain "
               "xmlns='urn:schemas-Tessmark:Quor:ClipMetadata:v3.1'><ClipContent><ClipName>" +
               clipName + "</ClipName></ClipContent></ClipMain></content>";
    }

    // A shot or clip entry titled title whose content is a document for the clip name.
    static std::string Entry(const std::string& title)
    {
        return "<entry><title>" + title + "</title><id>urn:" + title + "</id>" + Content("C" + title) + "</entry>";
    }

    static std::vector<std::string> Entries(int first, int count)
    {
        std::vector<std::string> entries;
        for (int i = first; i < first + count; ++i)
            entries.push_back(Entry(std::to_string(i)));
        return entries;
    }

    // A file entry of a clip's file feed.
    static std::string File(const std::string& title, const std::string& id = "f")
    {
        return "<entry><title>" + title + "</title><id>" + id +
               "</id><updated>2024-03-07T12:30:05+09:00</updated><content type='video/mp4' src='http://127.0.0.1/" +
               id + "'/></entry>";
    }
};
