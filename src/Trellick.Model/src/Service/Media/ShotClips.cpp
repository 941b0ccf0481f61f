#include "Service/Media/ShotClips.h"

#include "ModelUtil.h"
#include "Path.h"
#include "Service/ClipCheck/ClipChain.h"
#include "Service/ClipCheck/ClipBytes.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Repository/IProxyClipData.h"
#include "Trellick/Model/Repository/IProxyMetadata.h"
#include "comptr.h"
#include "util/String.h"

namespace Trellick::Model::Service {

using namespace Trellick::Model::Repository;

HRESULT ShotClips::Sort(IProxyDownloadShotData* pRow, IRepositoryDataList* pClips, appfw::logging::LoggerHelper& log)
{
    // One clip is checked as many are: it must be the shot's top clip, and
    // no clip may follow it that is not there.
    const std::optional<std::string> missing = ClipChain::Order(pRow->GlobalClipID(), pClips);
    if (!missing)
        return pClips->GetCount() == 1 ? S_FALSE : S_OK;
    // A clip of the shot is not on disk (or the shot names no top clip), as an
    // original file that cannot be opened: the shot is not joined without it,
    // and the window says so.
    LOG_ERROR(log, "Not found clip. : ShotID=%lld, GlobalClipID=%s", pRow->ShotID(), missing->c_str());
    return MODEL_E_FFMPEG_IMPOSSIBLE_TO_OPEN;
}

HRESULT ShotClips::CheckWhole(const std::string& downloadDirectory, IProxyDownloadShotData* pRow,
                              IRepositoryDataList* pClips, appfw::logging::LoggerHelper& log)
{
    for (int i = 0; i < pClips->GetCount(); ++i)
    {
        ComPtr<IProxyClipData> pClip;
        if (IRepositoryData* pData = pClips->GetAt(i))
            ComPtr<IRepositoryData>(pData).As(IID_IProxyClipData, pClip);
        if (!pClip)
            continue;
        // A path outside the download tree is the join's to refuse, before
        // anything is judged.
        const std::string path = util::Path::combine(downloadDirectory, pClip->AssetPath());
        if (!util::Path::isInside(downloadDirectory, path))
            return S_OK;
        const ClipBytes::Verdict verdict = ClipBytes::Judge(path, pClip->ContentSize());
        if (verdict == ClipBytes::Verdict::Whole)
            continue;
        LOG_ERROR(log, "Clip file is not whole. : ShotID=%lld, Path=%s, ContentSize=%lld, Reason=%s", pRow->ShotID(),
                  path.c_str(), pClip->ContentSize(), ClipBytes::Describe(verdict));
        return MODEL_E_FFMPEG_IMPOSSIBLE_TO_OPEN;
    }
    return S_OK;
}

std::string ShotClips::FileBaseName(int fileNameRule, const std::string& specifiedName,
                                    IProxyRepository* pRepository, IProxyDownloadShotData* pRow)
{
    ComPtr<IProxyMetadata> pMetadata;
    if (pRepository != nullptr)
        pRepository->GetMetadata(pRow->ShotID(), &pMetadata);

    std::string base;
    switch (fileNameRule)
    {
    case 1:
        base = pMetadata ? pMetadata->ClipName() : "";
        break;
    case 2:
        base = pMetadata ? pMetadata->UserClipName() : "";
        if (base.empty())
            base = pMetadata ? pMetadata->ClipName() : "";
        break;
    case 3:
    {
        DateTimeOffset date{};
        if (!pMetadata || !ModelUtil::ParseDateTimeOffset(pMetadata->CreateDate(), date))
            date = pRow->CreateDateAndTime();
        char text[64];
        util::String::format(text, sizeof(text), "%04d%02d%02d%02d%02d%02d", date.year, date.month, date.day,
                             date.hour, date.minute, date.second);
        base = (specifiedName.empty() ? std::string("F") : specifiedName) + "_" + text;
        break;
    }
    default:
        break;
    }
    // The names come from the clip metadata: keep them one name inside the shot's folder.
    return util::Path::toFolderName(base);
}

bool ShotClips::ToConcatLine(const std::string& path, std::string& line)
{
    if (path.find_first_of("\r\n") != std::string::npos)
        return false;
    // Inside single quotes everything is literal; a quote is closed, written
    // escaped and reopened.
    std::string quoted;
    for (const char c : path)
    {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    line = "file 'file:" + quoted + "'\n";
    return true;
}

} // namespace Trellick::Model::Service
