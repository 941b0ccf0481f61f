#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ProxyDatabaseFixture.h"

using namespace Trellick::Model::Repository;

// The reads of every downloaded shot at once, which hand their rows over as
// they are read.
class ProxyRepositoryDownloadedShotsTest : public ProxyDatabaseFixture
{
};

// The rows, the clips and the metadata of every downloaded shot, each in one
// read, a record at a time: rows in their order, clips by downloaded row and
// index, metadata by downloaded row in stored order (the first is
// GetMetadata's); shots not downloaded are left out. A record the receiver
// does not keep is gone before the next is read.
TEST_F(ProxyRepositoryDownloadedShotsTest, RowsClipsAndMetadataOfEveryDownloadedShot)
{
    struct Receiver : IRepositoryDataReceiver
    {
        void OnData(IRepositoryData* pData) override
        {
            // The record before this one: held by this receiver alone.
            if (kept)
            {
                if (kept->AddRef() > 2)
                    ++stillHeld;
                kept->Release();
            }
            kept = pData;
            if (ComPtr<IProxyMetadata> record; SUCCEEDED(pData->QueryInterface(IID_IProxyMetadata,
                                                                            reinterpret_cast<void**>(&record))))
                read.emplace_back(record->ShotID(), record->Memo());
            else if (ComPtr<IProxyDownloadShotData> row; SUCCEEDED(pData->QueryInterface(
                         IID_IProxyDownloadShotData, reinterpret_cast<void**>(&row))))
                read.emplace_back(row->ShotID(), row->Name());
        }
        std::vector<std::pair<long long, std::string>> read;
        ComPtr<IRepositoryData> kept;
        int stillHeld = 0;
    };
    struct PathReceiver : IClipPathReceiver
    {
        void OnClipPath(long long shotId, const char* assetPath) override { paths.emplace_back(shotId, assetPath); }
        std::vector<std::pair<long long, std::string>> paths;
    };
    const long long a = AddShot("a", {2024, 1, 1, 0, 0, 0, 0});
    const long long b = AddShot("b", {2024, 1, 1, 0, 0, 0, 0});
    const long long c = AddShot("c", {2024, 1, 1, 0, 0, 0, 0});
    for (auto [shotId, name, index] : std::vector<std::tuple<long long, const char*, int>>{
             {a, "a1", 1}, {b, "b0", 0}, {c, "c0", 0}, {a, "a0", 0}})
    {
        auto clip = NewClip(shotId, name, index);
        clip->SetAssetPath(name);
        ASSERT_EQ(S_OK, m_repository->SetClip(clip));
    }
    for (const long long shotId : {a, b})
    {
        auto metadata = NewMetadata(shotId);
        metadata->SetMemo("first");
        ASSERT_EQ(S_OK, m_repository->SetMetadata(shotId, metadata));
    }
    const std::string second = "INSERT INTO Metadata(ShotID, SceneNumber, TakeNumber, Memo) VALUES(" +
                               std::to_string(a) + ", '0', '0', 'second')";
    ASSERT_EQ(S_OK, m_database->ExecuteNonQuery(second.c_str(), nullptr));
    for (const long long shotId : {c, a})
    {
        auto row = NewDownloadShot(shotId);
        row->SetName(shotId == a ? "row a" : "row c");
        ASSERT_EQ(S_OK, m_repository->SetDownloadShot(row));
    }

    Receiver rows;
    ASSERT_EQ(S_OK, m_repository->GetEachDownloadShot(&rows));
    EXPECT_EQ(rows.read, (std::vector<std::pair<long long, std::string>>{{c, "row c"}, {a, "row a"}}));
    EXPECT_EQ(0, rows.stillHeld);

    PathReceiver clips;
    ASSERT_EQ(S_OK, m_repository->GetDownloadShotClipPaths(&clips));
    EXPECT_EQ(clips.paths, (std::vector<std::pair<long long, std::string>>{{c, "c0"}, {a, "a0"}, {a, "a1"}}));

    Receiver metadata;
    ASSERT_EQ(S_OK, m_repository->GetEachDownloadShotMetadata(&metadata));
    EXPECT_EQ(metadata.read, (std::vector<std::pair<long long, std::string>>{{a, "first"}, {a, "second"}}));
    EXPECT_EQ(0, metadata.stillHeld);
    ComPtr<IProxyMetadata> read;
    ASSERT_EQ(S_OK, m_repository->GetMetadata(a, &read));
    EXPECT_STREQ("first", read->Memo());
    EXPECT_EQ(E_POINTER, m_repository->GetEachDownloadShot(nullptr));
    EXPECT_EQ(E_POINTER, m_repository->GetEachDownloadShotMetadata(nullptr));
}

// The clip locations of every downloaded shot, read without records: in the
// order of GetDownloadShotClips, a clip without a location as an empty text,
// a long location whole.
TEST_F(ProxyRepositoryDownloadedShotsTest, ClipPathsOfEveryDownloadedShot)
{
    struct Receiver : IClipPathReceiver
    {
        void OnClipPath(long long shotId, const char* assetPath) override { paths.emplace_back(shotId, assetPath); }
        std::vector<std::pair<long long, std::string>> paths;
    };
    const long long a = AddShot("a", {2024, 1, 1, 0, 0, 0, 0});
    const long long b = AddShot("b", {2024, 1, 1, 0, 0, 0, 0});
    const long long c = AddShot("c", {2024, 1, 1, 0, 0, 0, 0});
    const std::string longPath = "A/" + std::string(700, 'x') + "/C0.MP4";
    const std::vector<std::tuple<long long, const char*, int, std::string>> clips = {
        {a, "a1", 1, "A/a/C1.MP4"}, {b, "b0", 0, "A/b/C0.MP4"}, {c, "c0", 0, longPath}, {a, "a0", 0, ""}};
    for (const auto& [shotId, name, index, path] : clips)
    {
        auto clip = NewClip(shotId, name, index);
        if (!path.empty())
            clip->SetAssetPath(path.c_str());
        ASSERT_EQ(S_OK, m_repository->SetClip(clip));
    }
    for (const long long shotId : {c, a})
        ASSERT_EQ(S_OK, m_repository->SetDownloadShot(NewDownloadShot(shotId)));

    Receiver receiver;
    ASSERT_EQ(S_OK, m_repository->GetDownloadShotClipPaths(&receiver));
    EXPECT_EQ(receiver.paths,
              (std::vector<std::pair<long long, std::string>>{{c, longPath}, {a, ""}, {a, "A/a/C1.MP4"}}));
    EXPECT_EQ(E_POINTER, m_repository->GetDownloadShotClipPaths(nullptr));
}
