#pragma once

#include <string>

namespace Trellick::SDK {
struct IShotEntryElement;
}

namespace Trellick::Model::Service {

// The paths of a downloaded clip below its clip folder ("original" of the
// shot's folder): the card folders under "CONTENTS" and the clip's files,
// named after the clip. Every path is built from the texts given; names that
// come from the cloud service are made safe as one file name first.
class ZephrantUtil
{
public:
    static std::string GetAudioFolderPath(const std::string& root);
    static std::string GetAvclipFolderPath(const std::string& root);
    static std::string GetClipFolderPath(const std::string& root);
    static std::string GetIconFolderPath(const std::string& root);
    static std::string GetProxyFolderPath(const std::string& root);
    static std::string GetVideoFolderPath(const std::string& root);
    static std::string GetVoiceFolderPath(const std::string& root);

    // The clip-metadata document: CONTENTS/CLIP/<name>.xml.
    static std::string GetClipFilePath(const std::string& root, const std::string& name);
    // The icon: CONTENTS/ICON/<name>.jpg or .bmp by content type; "" for any other type.
    static std::string GetIconFilePath(const std::string& root, const std::string& name,
                                       const std::string& contentType);
    // The proxy side file: CONTENTS/PROXY/<name>.bin.
    static std::string GetBinFilePath(const std::string& root, const std::string& name);
    // The proxy video: CONTENTS/PROXY/<name>.MP4 for the format "MP4", else .MOV.
    static std::string GetProxyFilePath(const std::string& root, const std::string& name, const std::string& format);
    // The AV clip video: CONTENTS/AVCLIP/<name>.MP4 for the format "MP4", else .MOV.
    static std::string GetAvclipFilePath(const std::string& root, const std::string& name, const std::string& format);
    // folder without its trailing "/" and "\" characters, "/", the name made
    // safe as a file name, "." and the extension; "" when no usable name remains.
    static std::string GetFilePath(const std::string& folder, const std::string& name, const std::string& extension);

    // Whether a relative path from the database stays below the folder it is
    // joined to: not absolute, and no component is "." or "..".
    static bool IsContainedPath(const std::string& relativePath);

    // The thumbnail file name of a shot entry: the GlobalClipID of its clip
    // with "jpg" or "bmp" after the Icon link's type; empty without one.
    static std::string MakeThumbnailFileName(Trellick::SDK::IShotEntryElement* pEntry);

private:
    static std::string GetContentsFolderPath(const std::string& root, const char* folder);
    static const char* GetVideoExtension(const std::string& format);
};

} // namespace Trellick::Model::Service
