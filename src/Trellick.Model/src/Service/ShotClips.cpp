/*
 * Works on the clips of a shot: puts them in playing order by following each clip's link to the
 * next, builds the base name of an output file from a numbered rule, and turns a path into a
 * quoted line for a concat list. The functions share no state; Sort reorders the caller's list in
 * place, and the others return text.
 */
#include "Service/ShotClips.h"

#include <strings.h>
#include <vector>

#include "Service/ModelUtil.h"
#include "Service/Path.h"
#include "Trellick/Model/ModelResult.h"
#include "Trellick/Model/Repository/IProxyClipData.h"
#include "Trellick/Model/Repository/IProxyMetadata.h"
#include "comptr.h"
#include "util/String.h"

namespace Trellick::Model::Service {

using namespace Trellick::Model::Repository;

// Returns S_FALSE with the list untouched for a single clip, and S_OK once the clips are
// reordered. On MODEL_E_NOT_FOUND the list holds just the clips placed before the break, so a
// caller must not go on using it as the full set.
HRESULT ShotClips::Sort(IProxyDownloadShotData* pRow, IRepositoryDataList* pClips, appfw::logging::LoggerHelper& log)
{
    const int count = pClips->GetCount();
    if (count == 1)
        return S_FALSE;

    struct PoolEntry
    {
        ComPtr<IRepositoryData> data;
        ComPtr<IProxyClipData> clip;
    };
    // The pool holds its own references, so the clips survive RemoveAll. Entries without
    // IProxyClipData are left out and do not return to the list.
    std::vector<PoolEntry> pool;
    for (int i = 0; i < count; ++i)
    {
        PoolEntry entry{ComPtr<IRepositoryData>(pClips->GetAt(i)), nullptr};
        if (entry.data && SUCCEEDED(entry.data.As(IID_IProxyClipData, entry.clip)))
            pool.push_back(std::move(entry));
    }
    pClips->RemoveAll();

    std::string current = pRow->GlobalClipID();
    while (!current.empty())
    {
        auto found = pool.begin();
        while (found != pool.end() && strcasecmp(found->clip->GlobalClipID(), current.c_str()) != 0)
            ++found;
        if (found == pool.end())
        {
            LOG_ERROR(log, "Not found clip. : ShotID=%lld, GlobalClipID=%s", pRow->ShotID(), current.c_str());
            return MODEL_E_NOT_FOUND;
        }
        // Each placed clip leaves the pool, so the loop ends even if the links form a ring: a link
        // back to a placed clip is simply not found.
        pClips->InsertAt(-1, found->data);
        current = found->clip->NextGlobalClipID();
        pool.erase(found);
        // A chain that ends early continues with the first clip left. With A linked to B, and C on
        // its own, a row starting at A gives A, B, C.
        if (current.empty() && !pool.empty())
            current = pool.front().clip->GlobalClipID();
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
        // Uses the metadata date if it parses, else the row's own. An empty specifiedName and 5
        // March 2024, 07:08:09 give "F_20240305070809".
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
    // An entry takes one line, so a path with a line break is refused and line stays unchanged.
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
    // The path it's.mp4 becomes file 'file:it'\''s.mp4'.
    line = "file 'file:" + quoted + "'\n";
    return true;
}

} // namespace Trellick::Model::Service
