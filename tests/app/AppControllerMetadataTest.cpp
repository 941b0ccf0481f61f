/*
 * Runs the controller's reading and editing of a shot's clip metadata against a mocked web service
 * whose clip entries and metadata records are real SDK objects. SetUp routes record creation,
 * writes and reads through lambdas that log each call in the fixture, and ServeClips decides which
 * clips the shot appears to have. A test calls ServeClips first, then the controller, and compares
 * the logged calls with what the view and the database hold. The controller is never started here,
 * so the calls run on the test's own thread.
 */
#include <gtest/gtest.h>

#include <set>

#include "ControllerFixture.h"
#include "SimulatedEntries.h"
#include "Trellick/SDK/IClipEntryElement.h"
#include "Trellick/SDK/IClipMetadata.h"

namespace {

using ::testing::_;
using Trellick::SDK::IClipMetadata;

// Reading and writing the clip metadata of a shot, against a mock web service
// with real clip entries and records.
class AppControllerMetadataTest : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        ASSERT_EQ(S_OK, TrellickSDK_CreateInstance(Trellick::SDK::CLSID_WebService, Trellick::SDK::IID_IWebService,
                                                   reinterpret_cast<void**>(&m_pRecords)));
        // A real record lets the write handler below read back the name that the controller put
        // into it.
        ON_CALL(m_webService, CreateClipMetadata(_)).WillByDefault([this](IClipMetadata** ppRecord) {
            return m_pRecords->CreateClipMetadata(ppRecord);
        });
        // The write is logged before its result is chosen, so a clip listed in m_writeFailures
        // still counts as an attempted write.
        ON_CALL(m_webService, SetClipMetadata(_, _)).WillByDefault([this](int clipNumber, IClipMetadata* pRecord) {
            m_writes.emplace_back(clipNumber, pRecord->GetUserClipName() ? pRecord->GetUserClipName() : "");
            return m_writeFailures.count(clipNumber) ? E_FAIL : S_OK;
        });
        // The name returned here differs from the one in Edit(), so a test can tell whether a
        // shown or stored name came from the edit or from this read. No place is set, which leaves
        // that text empty for the read test.
        ON_CALL(m_webService, GetClipMetadata(_, _)).WillByDefault([this](int clipNumber, IClipMetadata** ppRecord) {
            m_reads.push_back(clipNumber);
            m_pRecords->CreateClipMetadata(ppRecord);
            (*ppRecord)->SetUserClipName("as the service holds it");
            (*ppRecord)->SetReporter("reporter");
            (*ppRecord)->SetSceneNumber(12);
            return S_OK;
        });
        ASSERT_EQ(Controller().SetNetworkSettings(Account()), S_OK);
        OpenDatabase();
    }

    // The shot's clip feed lists clips with these numbers.
    void ServeClips(const std::vector<int>& clipNumbers)
    {
        // The first simulated shot only supplies a genuine clip feed. Its title is parsed as the
        // shot number for the request, so it has to be numeric.
        ComPtr<Trellick::SDK::IDataElementList> pShots = ReadSimulatedEntries();
        ASSERT_TRUE(pShots);
        ComPtr<Trellick::SDK::IDataElementList> pClips;
        // A second, real service fetches the feed, because m_webService is the mock that will
        // later hand it out.
        ComPtr<Trellick::SDK::IWebService> pService;
        // The entries themselves come from the shared simulated service; their
        // titles are the test's.
        Trellick::SDK::NetworkSettings settings;
        settings.url = SimulatedService::Url();
        settings.userId = SimulatedService::User();
        settings.password = SimulatedService::Password();
        ASSERT_EQ(S_OK, TrellickSDK_CreateInstance(Trellick::SDK::CLSID_WebService, Trellick::SDK::IID_IWebService,
                                                   reinterpret_cast<void**>(&pService)));
        pService->SetHttpClient(CreateRealHttpClient());
        pService->SetNetworkSettings(settings);
        ASSERT_EQ(S_OK, pService->GetClipList(nullptr, std::stoi(EntryAt(pShots, 0)->GetTitle()), &pClips, nullptr));
        // One fetched entry is kept as the first clip; the further ones are inserted below, so the
        // list's length follows clipNumbers and not the simulated data.
        while (pClips->GetElementCount() > 1)
            pClips->RemoveElement(pClips->GetElementCount() - 1);
        for (size_t i = 0; i < clipNumbers.size(); ++i)
        {
            // For {5001, 5002, 5003} the kept entry is retitled 5001 and two new entries are added
            // behind it. The order matters, since the tests expect writes in feed order and a read
            // of the first clip.
            ComPtr<Trellick::SDK::IClipEntryElement> pClip;
            if (i == 0)
                pClips->GetElement(0)->QueryInterface(Trellick::SDK::IID_IClipEntryElement,
                                                      reinterpret_cast<void**>(&pClip));
            else
                pClips->InsertElement(-1, Trellick::SDK::IID_IClipEntryElement, reinterpret_cast<void**>(&pClip));
            ASSERT_TRUE(pClip);
            pClip->SetTitle(std::to_string(clipNumbers[i]).c_str());
        }
        // With no numbers the loop above does nothing and the kept entry would remain, so it is
        // removed to give a feed that exists but has no clips.
        if (clipNumbers.empty())
            pClips->RemoveAllElements();
        m_pClips = pClips;
        // The shot number is ignored: every shot gets the same clips until ServeClips is called
        // again.
        ON_CALL(m_webService, GetClipList(_, _, _, _))
            .WillByDefault([this](Trellick::SDK::IKeyValueCollection*, int, Trellick::SDK::IDataElementList** ppList,
                                  appfw::IErrorInfo**) {
                // The caller receives its own reference to release; without this, its release
                // would use up the fixture's reference and later requests would get a dead list.
                m_pClips->AddRef();
                *ppList = m_pClips;
                return S_OK;
            });
    }

    // An edit with every text within its limit, so a test that changes one field knows that this
    // field causes the result.
    static Trellick::ShotMetadataUpdateInfo Edit()
    {
        Trellick::ShotMetadataUpdateInfo info;
        info.UserClipName = "Harbour at dawn";
        info.Creator = "Ana";
        info.Shooter = "Bo";
        info.Place = "Quay 4";
        info.Latitude = "N53.34";
        info.Longitude = "W6.26";
        info.Altitude = "12";
        info.ProgramName = "Morning";
        info.SceneNum = 3;
        info.TakeNum = 2;
        info.Reporter = "Cy";
        info.Purpose = "News";
        info.Target = "Ferry";
        return info;
    }

    ComPtr<Trellick::SDK::IWebService> m_pRecords;
    ComPtr<Trellick::SDK::IDataElementList> m_pClips;
    // Clip number and user clip name of each attempted write, in call order.
    std::vector<std::pair<int, std::string>> m_writes;
    std::vector<int> m_reads;
    std::set<int> m_writeFailures;
};

// Texts over their byte limits are refused before anything is sent; the
// location texts have none.
TEST_F(AppControllerMetadataTest, TextsOverTheirLimitsAreRefusedBeforeAnyRequest)
{
    ServeClips({5001});
    const struct
    {
        std::string Trellick::ShotMetadataUpdateInfo::*field;
        size_t limit;
    } limits[] = {{&Trellick::ShotMetadataUpdateInfo::UserClipName, 100},
                  {&Trellick::ShotMetadataUpdateInfo::Creator, 30},
                  {&Trellick::ShotMetadataUpdateInfo::Shooter, 30},
                  {&Trellick::ShotMetadataUpdateInfo::Place, 100},
                  {&Trellick::ShotMetadataUpdateInfo::ProgramName, 100},
                  {&Trellick::ShotMetadataUpdateInfo::Reporter, 30},
                  {&Trellick::ShotMetadataUpdateInfo::Purpose, 100},
                  {&Trellick::ShotMetadataUpdateInfo::Target, 100}};
    for (const auto& l : limits)
    {
        Trellick::ShotMetadataUpdateInfo info = Edit();
        // One byte over the limit, for instance 31 for Creator, while the other fields stay valid.
        info.*(l.field) = std::string(l.limit + 1, 'x');
        EXPECT_EQ(Controller().UpdateShotMetadata(1001, info), E_INVALIDARG) << l.limit;
    }
    // Bytes count, not letters: sixteen two-byte letters are too many.
    auto letters = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "\xC3\xA9";
        return text;
    };
    Trellick::ShotMetadataUpdateInfo tooLong = Edit();
    tooLong.Reporter = letters(16);
    EXPECT_EQ(Controller().UpdateShotMetadata(1001, tooLong), E_INVALIDARG);
    // Covers the loop as well as the multi-byte case, since the log is not cleared in between.
    EXPECT_TRUE(m_writes.empty());

    // Texts exactly at their limits pass: 100 bytes of clip name, and 15 letters of two bytes,
    // which make 30, for the reporter.
    Trellick::ShotMetadataUpdateInfo info = Edit();
    info.UserClipName = std::string(100, 'x');
    info.Reporter = letters(15);
    info.Latitude = std::string(500, '1');
    EXPECT_EQ(Controller().UpdateShotMetadata(1001, info), S_OK);
    EXPECT_EQ(m_writes.size(), 1u);
}

// A shot of three clips: three writes and one read of the first clip, then the
// status monitor and the database row.
TEST_F(AppControllerMetadataTest, EditIsWrittenToEveryClipThenShownAndStored)
{
    ServeClips({5001, 5002, 5003});
    const long long shotId = AddShotRow(1001, Trellick::Model::Repository::ShotStatus::Downloaded);
    AddMetadataRow(shotId, "before");
    // Stores a media text that the edit does not carry, so the last check on the row can tell an
    // update of the edited fields from a replacement of the whole row.
    auto pOld = NewRecord<Trellick::Model::Repository::IProxyMetadata>(
        Trellick::Model::Repository::RepositoryDataType::ProxyMetadata, Trellick::Model::Repository::IID_IProxyMetadata);
    pOld->SetMedia("MEDIA-A");
    ASSERT_EQ(S_OK, m_pRepository->UpdateMetadata(shotId, pOld, Trellick::Model::Repository::ProxyMetadataProperty::Media));

    EXPECT_EQ(Controller().UpdateShotMetadata(1001, Edit()), S_OK);
    EXPECT_EQ(m_writes, (std::vector<std::pair<int, std::string>>{
                            {5001, "Harbour at dawn"}, {5002, "Harbour at dawn"}, {5003, "Harbour at dawn"}}));
    EXPECT_EQ(m_reads, std::vector<int>{5001});
    // The view gets the edited name, although the read of clip 5001 answered another one.
    EXPECT_EQ(m_view.Events(), std::vector<std::string>{"metadata 1001 Harbour at dawn"});

    ComPtr<Trellick::Model::Repository::IProxyMetadata> pStored;
    ASSERT_EQ(S_OK, m_pRepository->GetMetadata(shotId, &pStored));
    EXPECT_STREQ(pStored->UserClipName(), "Harbour at dawn");
    EXPECT_STREQ(pStored->PlaceName(), "Quay 4");
    EXPECT_STREQ(pStored->LocationLatitude(), "N53.34");
    EXPECT_EQ(pStored->SceneNumber(), 3u);
    EXPECT_EQ(pStored->TakeNumber(), 2u);
    EXPECT_STREQ(pStored->Target(), "Ferry");
    EXPECT_STREQ(pStored->Media(), "MEDIA-A"); // not an edited field

    // A shot that the service knows and the database does not.
    m_view.ClearRecords();
    // The missing row is no error: the edit succeeds and the view is still told.
    EXPECT_EQ(Controller().UpdateShotMetadata(1002, Edit()), S_OK);
    EXPECT_EQ(m_view.Events().size(), 1u);
}

// A failure at the second clip leaves the first one changed and touches
// neither the view nor the database.
TEST_F(AppControllerMetadataTest, FailureAtALaterClipStopsTheEdit)
{
    ServeClips({5001, 5002, 5003});
    const long long shotId = AddShotRow(1001, Trellick::Model::Repository::ShotStatus::Downloaded);
    AddMetadataRow(shotId, "before");
    m_writeFailures = {5002};
    EXPECT_EQ(Controller().UpdateShotMetadata(1001, Edit()), E_FAIL);
    // 5001 succeeded and 5002 was tried and failed; 5003 was never reached.
    EXPECT_EQ(m_writes.size(), 2u);
    // The read comes only after all writes have succeeded.
    EXPECT_TRUE(m_reads.empty());
    EXPECT_TRUE(m_view.Events().empty());
    ComPtr<Trellick::Model::Repository::IProxyMetadata> pStored;
    ASSERT_EQ(S_OK, m_pRepository->GetMetadata(shotId, &pStored));
    EXPECT_STREQ(pStored->UserClipName(), "before");
}

// The metadata argument is filled before the call to show which fields are overwritten: an empty
// text in the record replaces the old place, while the creation date and media keep their values.
TEST_F(AppControllerMetadataTest, ReadTakesTheFirstClipAndLeavesTheOtherFields)
{
    ServeClips({5007, 5008});
    Trellick::ShotMetadata metadata;
    metadata.CreateDate = "2024-03-01";
    metadata.Media = "MEDIA-B";
    metadata.Place = "old place";
    EXPECT_EQ(Controller().GetShotMetadata(1001, metadata), S_OK);
    EXPECT_EQ(m_reads, std::vector<int>{5007});
    EXPECT_EQ(metadata.UserClipName, "as the service holds it");
    EXPECT_EQ(metadata.Reporter, "reporter");
    EXPECT_EQ(metadata.SceneNum, 12u);
    EXPECT_EQ(metadata.Place, ""); // the record holds no place
    EXPECT_EQ(metadata.CreateDate, "2024-03-01");
    EXPECT_EQ(metadata.Media, "MEDIA-B");
}

// A feed without clips gives both the read and the edit nothing to work on, so each answers not
// found instead of succeeding with no effect.
TEST_F(AppControllerMetadataTest, EmptyClipFeedIsNotFound)
{
    ServeClips({});
    Trellick::ShotMetadata metadata;
    EXPECT_EQ(Controller().GetShotMetadata(1001, metadata), MODEL_E_NOT_FOUND);
    EXPECT_EQ(Controller().UpdateShotMetadata(1001, Edit()), MODEL_E_NOT_FOUND);
    EXPECT_TRUE(m_writes.empty());
}

} // namespace
