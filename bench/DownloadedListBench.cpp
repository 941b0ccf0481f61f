// Repository reads of the downloaded-shot list (not a test; see README.md).
//
//   downloaded-list-bench WORK_DIR [SHOTS] [ROUNDS]
//
// Fills a new database in WORK_DIR with SHOTS downloaded shots (default
// 10000; Shot, Metadata, DownloadShot and two Clip rows each, one for every
// fourth shot; a database left there by an earlier run with as many shots is
// used as it is) and then, ROUNDS times (default 3), reads through the proxy
// repository what the application's two users of the downloaded list read:
//
// - the downloaded-file check: every DownloadShot row, then the clips of each
//   (as the application read them first), and every downloaded shot's clip
//   locations in one read without records (check-paths, as it reads them
//   now);
// - the downloaded-list refresh: the row count, every row, then the metadata
//   and the clips of each (as it read them first), and the count, then the
//   rows, the metadata and the clip locations of every downloaded shot in one
//   read each, a record at a time (refresh-each, as it reads them now).
//
// Prints, per round, the statements run by kind (counted in front of the
// database), the CPU time of the reading thread, the wall time and the
// process's minor page faults (memory touched for the first time).

#include <sys/resource.h>
#include <time.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "TimedDatabase.h"
#include "Trellick/Model/Repository/IProxyRepository.h"
#include "Trellick/Model/Repository/IRepositoryDataList.h"
#include "Trellick/Model/TrellickModel.h"
#include "appfw/AppFramework.h"
#include "appfw/db/IDatabase.h"
#include "comptr.h"

using namespace Trellick::Model::Repository;

namespace {

double ThreadCpuSeconds()
{
    timespec now = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Pages the reading thread touched for the first time.
long ThreadMinorFaults()
{
    rusage usage = {};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

template <class TRecord>
ComPtr<TRecord> NewRecord(IProxyRepository* pRepository, RepositoryDataType type, const GUID& iid)
{
    ComPtr<TRecord> record;
    pRepository->CreateRepositoryData(type, iid, reinterpret_cast<void**>(&record));
    return record;
}

template <class TRecord>
ComPtr<TRecord> At(IRepositoryDataList* pList, int index, const GUID& iid)
{
    ComPtr<TRecord> record;
    if (pList->GetAt(index) != nullptr)
        pList->GetAt(index)->QueryInterface(iid, reinterpret_cast<void**>(&record));
    return record;
}

// A downloaded shot as the download service leaves it.
bool AddShot(IProxyRepository* pRepository, int number)
{
    const std::string url = "http://127.0.0.1:8080/zephrant/";
    const std::string name = url + "Shots/" + std::to_string(number);
    const std::string folder = "2024-03-01/Author/Device/" + std::to_string(number);
    auto shot = NewRecord<IProxyShotData>(pRepository, RepositoryDataType::ProxyShotData, IID_IProxyShotData);
    shot->SetName(name.c_str());
    shot->SetCreateDateAndTime({2024, 3, 1, 8, 0, number % 60, 0});
    shot->SetStatus(ShotStatus::Downloaded);
    shot->SetAssetPath(folder.c_str());
    shot->SetGlobalClipID(("GCID-" + std::to_string(number)).c_str());
    if (pRepository->SetShot(shot) != S_OK)
        return false;

    auto metadata = NewRecord<IProxyMetadata>(pRepository, RepositoryDataType::ProxyMetadata, IID_IProxyMetadata);
    metadata->SetShotID(shot->Id());
    metadata->SetCreateDate("2024-03-01T08:00:00+09:00");
    metadata->SetAuthor("Author");
    metadata->SetClipName(("C" + std::to_string(number)).c_str());
    metadata->SetUserClipName(("Interview " + std::to_string(number)).c_str());
    metadata->SetDuration("00:00:10:00");
    metadata->SetVideoCodec("AVC");
    metadata->SetDeviceManufacturer("Maker");
    metadata->SetDeviceModelName("Model");
    metadata->SetPlaceName("Somewhere");
    if (pRepository->SetMetadata(shot->Id(), metadata) != S_OK)
        return false;

    const int clips = number % 4 == 0 ? 1 : 2;
    for (int index = 0; index < clips; ++index)
    {
        auto clip = NewRecord<IProxyClipData>(pRepository, RepositoryDataType::ProxyClipData, IID_IProxyClipData);
        clip->SetShotID(shot->Id());
        clip->SetName((url + "Clips/" + std::to_string(number * 10 + index)).c_str());
        clip->SetIndex(index);
        clip->SetStatus(ClipStatus::Downloaded);
        clip->SetContentSize(1000000);
        clip->SetDownloadSize(1000000);
        clip->SetAssetPath((folder + "/C" + std::to_string(index) + ".MP4").c_str());
        if (pRepository->SetClip(clip) != S_OK)
            return false;
    }

    auto row = NewRecord<IProxyDownloadShotData>(pRepository, RepositoryDataType::ProxyDownloadShotData,
                                                 IID_IProxyDownloadShotData);
    row->SetShotID(shot->Id());
    row->SetName(name.c_str());
    row->SetUploadDate("2024-03-01 08:00:00");
    row->SetCreateDateAndTime({2024, 3, 1, 8, 0, number % 60, 0});
    row->SetGlobalClipID(("GCID-" + std::to_string(number)).c_str());
    row->SetAssetPath(folder.c_str());
    return pRepository->SetDownloadShot(row) == S_OK;
}

// The downloaded-file check's reads: the rows, then each shot's clips.
size_t Check(IProxyRepository* pRepository)
{
    size_t touched = 0;
    ComPtr<IRepositoryDataList> rows;
    if (pRepository->GetDownloadShots(&rows) != S_OK)
        return 0;
    for (int i = 0; i < rows->GetCount(); ++i)
    {
        auto row = At<IProxyDownloadShotData>(rows, i, IID_IProxyDownloadShotData);
        ComPtr<IRepositoryDataList> clips;
        if (pRepository->GetClips(row->ShotID(), &clips) != S_OK)
            continue;
        for (int c = 0; c < clips->GetCount(); ++c)
            touched += std::string(At<IProxyClipData>(clips, c, IID_IProxyClipData)->AssetPath()).size();
    }
    return touched;
}

// The downloaded-list refresh's reads: the count, the rows, then each shot's
// metadata and clips.
size_t Refresh(IProxyRepository* pRepository)
{
    size_t touched = 0;
    long long count = 0;
    ComPtr<IRepositoryDataList> rows;
    if (pRepository->GetDownloadShotCount(&count) != S_OK || pRepository->GetDownloadShots(&rows) != S_OK)
        return 0;
    for (int i = 0; i < rows->GetCount(); ++i)
    {
        auto row = At<IProxyDownloadShotData>(rows, i, IID_IProxyDownloadShotData);
        ComPtr<IProxyMetadata> metadata;
        if (pRepository->GetMetadata(row->ShotID(), &metadata) != S_OK)
            continue;
        touched += std::string(metadata->UserClipName()).size();
        ComPtr<IRepositoryDataList> clips;
        if (pRepository->GetClips(row->ShotID(), &clips) == S_OK)
            touched += static_cast<size_t>(clips->GetCount());
    }
    return touched;
}

// The downloaded-file check's read now: every downloaded shot's clip
// locations at once, without records.
size_t CheckPaths(IProxyRepository* pRepository)
{
    struct Receiver : IClipPathReceiver
    {
        void OnClipPath(long long, const char* assetPath) override { touched += std::string(assetPath).size(); }
        size_t touched = 0;
    } receiver;
    return pRepository->GetDownloadShotClipPaths(&receiver) == S_OK ? receiver.touched : 0;
}

// The downloaded-list refresh's reads now: the count, then the rows, the
// metadata and the clip locations of every downloaded shot in one read each,
// a record at a time (no record outlives its row).
size_t RefreshEach(IProxyRepository* pRepository)
{
    struct Receiver : IRepositoryDataReceiver
    {
        void OnData(IRepositoryData* pData) override
        {
            ComPtr<IProxyMetadata> metadata;
            if (SUCCEEDED(pData->QueryInterface(IID_IProxyMetadata, reinterpret_cast<void**>(&metadata))))
                touched += std::string(metadata->UserClipName()).size();
            else
                ++touched;
        }
        size_t touched = 0;
    } receiver;
    struct PathReceiver : IClipPathReceiver
    {
        void OnClipPath(long long, const char*) override { ++touched; }
        size_t touched = 0;
    } paths;
    long long count = 0;
    if (pRepository->GetDownloadShotCount(&count) != S_OK || pRepository->GetEachDownloadShot(&receiver) != S_OK ||
        pRepository->GetEachDownloadShotMetadata(&receiver) != S_OK ||
        pRepository->GetDownloadShotClipPaths(&paths) != S_OK)
        return 0;
    return receiver.touched + paths.touched;
}

void Measure(const char* name, int round, TimedDatabase* pTimed, const std::function<size_t()>& work)
{
    const std::map<std::string, TimedDatabase::Totals> before = pTimed->ByKind();
    const long faults = ThreadMinorFaults();
    const double cpu = ThreadCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const size_t touched = work();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpuSeconds = ThreadCpuSeconds() - cpu;
    const long faulted = ThreadMinorFaults() - faults;
    std::string statements;
    for (const auto& kind : pTimed->ByKind())
    {
        const auto earlier = before.find(kind.first);
        const long long calls = kind.second.calls - (earlier != before.end() ? earlier->second.calls : 0);
        if (calls > 0)
            statements += " " + kind.first + "=" + std::to_string(calls);
    }
    std::printf("round=%d %-15s cpuSeconds=%.3f wallSeconds=%.3f minorFaults=%ld statements:%s (read %zu)\n", round,
                name, cpuSeconds, wall, faulted, statements.c_str(), touched);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4)
    {
        std::fprintf(stderr, "usage: %s WORK_DIR [SHOTS] [ROUNDS]\n", argv[0]);
        return 2;
    }
    QCoreApplication application(argc, argv);
    const std::string path = std::string(argv[1]) + "/ProxyDB.sqlite";
    const int shots = argc > 2 ? std::atoi(argv[2]) : 10000;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;

    ComPtr<appfw::db::IDatabase> pSqlite;
    ComPtr<IProxyRepository> pRepository;
    if (FAILED(AppFramework_CreateInstance(appfw::db::CLSID_QtSqliteDatabase, appfw::db::IID_IDatabase,
                                           reinterpret_cast<void**>(&pSqlite))) ||
        FAILED(TrellickModel_CreateInstance(CLSID_ProxyRepository, IID_IProxyRepository,
                                            reinterpret_cast<void**>(&pRepository))))
    {
        std::fprintf(stderr, "cannot create the database or the repository\n");
        return 1;
    }
    ComPtr<TimedDatabase> pTimed(new TimedDatabase(pSqlite));
    pRepository->SetDatabase(pTimed);
    if (FAILED(pRepository->Open("", path.c_str(), "", "")))
    {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return 1;
    }

    long long existing = 0;
    pRepository->GetDownloadShotCount(&existing);
    if (existing != shots)
    {
        pRepository->DeleteShot(nullptr, nullptr);
        // One transaction: the rows are the scene, not what is measured.
        pSqlite->BeginTransaction();
        for (int number = 1; number <= shots; ++number)
        {
            if (!AddShot(pRepository, number))
            {
                std::fprintf(stderr, "cannot add shot %d\n", number);
                return 1;
            }
        }
        if (pSqlite->CommitTransaction() != S_OK)
        {
            std::fprintf(stderr, "cannot commit the rows\n");
            return 1;
        }
    }
    std::printf("shots=%d\n", shots);

    for (int round = 1; round <= rounds; ++round)
    {
        Measure("check", round, pTimed, [&] { return Check(pRepository); });
        Measure("check-paths", round, pTimed, [&] { return CheckPaths(pRepository); });
        Measure("refresh", round, pTimed, [&] { return Refresh(pRepository); });
        Measure("refresh-each", round, pTimed, [&] { return RefreshEach(pRepository); });
    }
    return 0;
}
