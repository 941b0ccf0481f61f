#pragma once

#include <string>

#include <QByteArray>

// The HTML page through which a shot's video is previewed in the default web
// browser: a dark page with a video element on the URL, a redirect to the URL
// when the video cannot be loaded, and the video's size once known. The video
// URL comes from the service or from local paths, so it is checked and written
// percent-encoded and escaped; the page is named after the shot's global clip
// ID, reduced to one safe file name inside the temporary directory.
class PreviewPage
{
public:
    // The page for the video URL (UTF-8); false, and no page, unless the URL is
    // a valid http, https or file URL. A local file's URL is best made with
    // QUrl::fromLocalFile(path).toEncoded().
    static bool Render(const std::string& videoUrl, QByteArray& page);
    // The global clip ID as one file name: characters other than letters,
    // digits, '.', '_' and '-' and leading dots become '_'; never empty.
    static std::string MakeFileName(const std::string& globalClipId);
    // The temporary directory joined with that name and ".html".
    static std::string MakeFilePath(const std::string& tempDirectory, const std::string& globalClipId);
    // Creates the temporary directory, writes the page of the video URL there
    // and opens it in the browser. False, with nothing opened, when the URL is
    // refused or the page cannot be written.
    static bool Show(const std::string& tempDirectory, const std::string& globalClipId, const std::string& videoUrl);
};
