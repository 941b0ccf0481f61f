/*
 * Builds the paths of a clip's files below its CONTENTS folder, and checks or derives names used
 * with them. The clip-file methods get their card folder through GetContentsFolderPath and hand it
 * to GetFilePath, which cleans the name and joins the parts; an empty result from there goes back
 * to the caller unchanged. The class works on text and has no fields, so its methods can be called
 * in any order.
 */
#include "ZephrantUtil.h"

#include "Path.h"
#include "Trellick/SDK/IShotEntryElement.h"
#include "util/String.h"

namespace Trellick::Model::Service {

std::string ZephrantUtil::GetContentsFolderPath(const std::string& root, const char* folder)
{
    return util::Path::combine(util::Path::combine(root, "CONTENTS"), folder);
}

std::string ZephrantUtil::GetAudioFolderPath(const std::string& root)
{
    return GetContentsFolderPath(root, "AUDIO");
}

std::string ZephrantUtil::GetAvclipFolderPath(const std::string& root)
{
    return GetContentsFolderPath(root, "AVCLIP");
}

std::string ZephrantUtil::GetClipFolderPath(const std::string& root)
{
    return GetContentsFolderPath(root, "CLIP");
}

std::string ZephrantUtil::GetIconFolderPath(const std::string& root)
{
    return GetContentsFolderPath(root, "ICON");
}

std::string ZephrantUtil::GetProxyFolderPath(const std::string& root)
{
    return GetContentsFolderPath(root, "PROXY");
}

std::string ZephrantUtil::GetVideoFolderPath(const std::string& root)
{
    return GetContentsFolderPath(root, "VIDEO");
}

std::string ZephrantUtil::GetVoiceFolderPath(const std::string& root)
{
    return GetContentsFolderPath(root, "VOICE");
}

// Both results are string literals, so the returned pointer stays valid for the whole run and must
// not be freed. The proxy and the AV clip share this choice.
const char* ZephrantUtil::GetVideoExtension(const std::string& format)
{
    return format == "MP4" ? "MP4" : "MOV";
}

std::string ZephrantUtil::GetClipFilePath(const std::string& root, const std::string& name)
{
    return GetFilePath(GetClipFolderPath(root), name, "xml");
}

std::string ZephrantUtil::GetIconFilePath(const std::string& root, const std::string& name,
                                          const std::string& contentType)
{
    if (contentType == "image/jpeg")
        return GetFilePath(GetIconFolderPath(root), name, "jpg");
    if (contentType == "image/bmp")
        return GetFilePath(GetIconFolderPath(root), name, "bmp");
    // An empty content type ends here too, so a caller has to test for an empty path before using
    // it.
    return std::string();
}

std::string ZephrantUtil::GetBinFilePath(const std::string& root, const std::string& name)
{
    return GetFilePath(GetProxyFolderPath(root), name, "bin");
}

std::string ZephrantUtil::GetProxyFilePath(const std::string& root, const std::string& name,
                                           const std::string& format)
{
    return GetFilePath(GetProxyFolderPath(root), name, GetVideoExtension(format));
}

std::string ZephrantUtil::GetAvclipFilePath(const std::string& root, const std::string& name,
                                            const std::string& format)
{
    return GetFilePath(GetAvclipFolderPath(root), name, GetVideoExtension(format));
}

std::string ZephrantUtil::GetFilePath(const std::string& folder, const std::string& name,
                                      const std::string& extension)
{
    // The clip name comes from the service: one name inside the card folder.
    const std::string fileName = util::Path::toFolderName(name);
    // Without this stop, an unusable name would still give a path, such as "CONTENTS/PROXY/.bin".
    if (fileName.empty())
        return std::string();
    std::string path = folder;
    // Trailing separators go first so that one "/" stands before the name: the folder
    // "/card/ICON//" with the cleaned name "A1" and "jpg" gives "/card/ICON/A1.jpg". The folder
    // "/" shrinks to empty text and still yields "/A1.jpg".
    while (!path.empty() && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path + "/" + fileName + "." + extension;
}

bool ZephrantUtil::IsContainedPath(const std::string& relativePath)
{
    // The empty test comes first because front() on an empty string is undefined.
    if (!relativePath.empty() && relativePath.front() == '/')
        return false;
    for (const std::string& component : util::String::split(relativePath, '/'))
    {
        // Whole components are compared, so "a/../b" is refused while "a/..b" passes.
        if (component == "." || component == "..")
            return false;
    }
    return true;
}

std::string ZephrantUtil::MakeThumbnailFileName(Trellick::SDK::IShotEntryElement* pEntry)
{
    if (pEntry == nullptr)
        return std::string();
    std::string name;
    Trellick::SDK::IClipContentElement* pContent = pEntry->GetContent();
    Trellick::SDK::IClipElement* pClip = pContent != nullptr ? pContent->GetClip() : nullptr;
    // Content, clip and ID may each be missing, and a std::string must not be assigned from a null
    // pointer; a gap leaves the name empty.
    if (pClip != nullptr && pClip->GetGlobalClipID() != nullptr)
        name = pClip->GetGlobalClipID();
    // Stopping here keeps an entry without an ID from being named just ".jpg".
    if (name.empty())
        return name;

    Trellick::SDK::IEntryLinkElement* pIcon = pEntry->GetIcon();
    // A missing icon or type becomes empty text, matches neither branch below and leaves the ID as
    // the name without an extension.
    const std::string type = pIcon != nullptr && pIcon->GetType() != nullptr ? pIcon->GetType() : "";
    if (type == "image/jpeg")
        name += ".jpg";
    else if (type == "image/bmp")
        name += ".bmp";
    return name;
}

} // namespace Trellick::Model::Service
