/*
 * Reads and writes clip metadata over HTTP against a simulated service and compares whole records.
 * ValuesOf turns a record into plain values through the Texts table, and ExpectEqual reports each
 * property that differs. One test checks the clips of the data set against the JSON they come
 * from, one writes a record and reads it back, and one asks for a clip that does not exist. For
 * the write, AddClip must first create a clip, and LastPutBody then shows what the service
 * received.
 */
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "appfw/net/NetworkErrors.h"
#include "OwnSimulatedService.h"
#include "SimulatedService.h"
#include "SimulatedServiceTest.h"
#include "Trellick/SDK/IClipMetadata.h"
#include "Trellick/SDK/IWebService.h"
#include "Trellick/SDK/TrellickSDK.h"

using namespace Trellick::SDK;
using appfw::net::HttpRequestType;

namespace {

// Text that is not valid JSON, or not an object, gives an empty object instead of an error.
// Callers notice it by finding no values.
QJsonObject JsonObject(const std::string& text)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// The thirteen properties of a record, as texts ("" for an absent text).
struct Values
{
    std::string texts[11];
    unsigned int scene = 0;
    unsigned int take = 0;
};

struct TextProperty
{
    // Also names the property in failure messages.
    const char* key; // in the data set's "meta"
    size_t limit;    // 0: none
    const char* (IClipMetadata::*get)();
    HRESULT (IClipMetadata::*set)(const char*);
};

// The position in this table is the index into Values::texts and into the texts that the write
// test sets. A change of order here has to be made there too.
const TextProperty Texts[11] = {
    {"UserClipName", 100, &IClipMetadata::GetUserClipName, &IClipMetadata::SetUserClipName},
    {"Creator", 30, &IClipMetadata::GetCreator, &IClipMetadata::SetCreator},
    {"Shooter", 30, &IClipMetadata::GetShooter, &IClipMetadata::SetShooter},
    {"PlaceName", 100, &IClipMetadata::GetPlaceName, &IClipMetadata::SetPlaceName},
    {"Altitude", 0, &IClipMetadata::GetAltitude, &IClipMetadata::SetAltitude},
    {"Longitude", 0, &IClipMetadata::GetLongitude, &IClipMetadata::SetLongitude},
    {"Latitude", 0, &IClipMetadata::GetLatitude, &IClipMetadata::SetLatitude},
    {"ProgramName", 100, &IClipMetadata::GetProgramName, &IClipMetadata::SetProgramName},
    {"Reporter", 30, &IClipMetadata::GetReporter, &IClipMetadata::SetReporter},
    {"Purpose", 100, &IClipMetadata::GetPurpose, &IClipMetadata::SetPurpose},
    {"Object", 100, &IClipMetadata::GetObject, &IClipMetadata::SetObject},
};

Values ValuesOf(IClipMetadata* pRecord)
{
    Values values;
    for (int i = 0; i < 11; ++i)
    {
        // Called through a local copy: GCC 12 with the address and undefined
        // sanitizers miscompiles a call through the array element itself.
        const auto get = Texts[i].get;
        const char* text = (pRecord->*get)();
        // The marker keeps a null text apart from a present but empty one, which would otherwise
        // compare equal.
        values.texts[i] = text != nullptr ? text : "<absent>";
    }
    values.scene = pRecord->GetSceneNumber();
    values.take = pRecord->GetTakeNumber();
    return values;
}

// Goes on after a mismatch, so one run shows all the properties that differ.
void ExpectEqual(const Values& expected, const Values& actual, const std::string& what)
{
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(expected.texts[i], actual.texts[i]) << what << ": " << Texts[i].key;
    EXPECT_EQ(expected.scene, actual.scene) << what << ": scene";
    EXPECT_EQ(expected.take, actual.take) << what << ": take";
}

// Clip metadata through the real HTTP client against the simulated service.
// Writes go to a shot that the test adds to a service of its own: the walks of
// the shot feed that other tests make on the shared service would register it.
class ClipMetadataSimulatedServiceTest : public SimulatedServiceTest
{
protected:
    // Directs the fixture to this test's own service instead of the shared one.
    std::string ServiceUrl() const override { return m_server.Url(); }

    // Adds a shot of one clip; its clip number.
    int AddClip()
    {
        const QJsonObject shot = m_server.AdminJson(
            HttpRequestType::POST, "shots",
            R"({"clips": 1, "author": "clip-metadata-test", "uploaded": "2001-01-01T00:00:00+00:00"})");
        const QJsonArray clips = shot.value("clips").toArray();
        // Gives -1 for an empty list as well as for an entry that is not an integer, so the caller
        // has a single value to check.
        return clips.isEmpty() ? -1 : clips.first().toInt(-1);
    }

    // The body of the last PUT of the clip's metadata that the service received.
    std::string LastPutBody(int clip)
    {
        // Returned if no PUT for the clip is found; it cannot be mistaken for an empty body.
        std::string body = "<none>";
        const std::string path = "rest/clips_metadata/" + std::to_string(clip);
        // The journal holds one JSON object per line. The loop does not stop at a match, so the
        // last matching entry wins over earlier writes to the same clip.
        std::istringstream lines(m_server.Admin(HttpRequestType::GET, "journal").toStdString());
        for (std::string line; std::getline(lines, line);)
        {
            const QJsonObject entry = JsonObject(line);
            if (entry.value("method").toString() == "PUT" && entry.value("path").toString().toStdString() == path)
                body = entry.value("body").toString().toStdString();
        }
        return body;
    }

    OwnSimulatedService m_server;
};

TEST_F(ClipMetadataSimulatedServiceTest, EveryClipOfTheDataSetReadsAsItsMetadata)
{
    std::ifstream file(SimulatedService::DataDir() + "/dataset.json");
    ASSERT_TRUE(file) << "no dataset.json in " << SimulatedService::DataDir();
    std::stringstream text;
    text << file.rdbuf();
    const QJsonObject dataSet = JsonObject(text.str());

    int clipsRead = 0;
    for (const QJsonValue& shot : dataSet.value("shots").toArray())
    {
        for (const QJsonValue& clipValue : shot.toObject().value("clips").toArray())
        {
            const QJsonObject clip = clipValue.toObject();
            const QJsonObject meta = clip.value("meta").toObject();
            const int number = clip.value("number").toInt();

            Values expected;
            for (int i = 0; i < 11; ++i)
            {
                // A key that is missing or not a string gives an empty text, which then counts as
                // absent.
                const std::string value = meta.value(Texts[i].key).toString().toStdString();
                // Measured on UTF-8, so in bytes like the record's own limits. A text over the
                // limit is expected to be absent, not shortened.
                const bool fits = Texts[i].limit == 0 || value.size() <= Texts[i].limit;
                // The service writes an empty text as an element without text.
                expected.texts[i] = !value.empty() && fits ? value : "<absent>";
            }
            // Read as a double because toInt would fall back to its default for numbers above
            // 2147483647. A double holds every 32-bit value exactly, and a missing number gives 0.
            expected.scene = static_cast<unsigned int>(meta.value("SceneNo.").toDouble(0));
            expected.take = static_cast<unsigned int>(meta.value("TakeNo.").toDouble(0));

            ComPtr<IClipMetadata> pRecord;
            ASSERT_EQ(S_OK, m_pService->GetClipMetadata(number, &pRecord)) << "clip " << number;
            ExpectEqual(expected, ValuesOf(pRecord), "clip " + std::to_string(number));
            ++clipsRead;
        }
    }
    // Without this the test would pass on a data set with no clips, as the loops would check
    // nothing.
    EXPECT_GT(clipsRead, 0);
}

TEST_F(ClipMetadataSimulatedServiceTest, WrittenValuesReadBackUnchanged)
{
    const int clip = AddClip();
    ASSERT_GE(clip, 0) << "the service did not add a shot";

    // In the order of Texts. The first entry is 98 letters plus one two-byte letter, so it just
    // fits its limit of 100. None is empty, since an empty text would read back as absent.
    const std::string texts[11] = {
        std::string(98, 'n') + "\xC3\xA9", // exactly 100 bytes
        "Zo\xC3\xAB Bront\xC3\xAB",
        std::string(30, 's'),
        "Caf\xC3\xA9 <Harbour> & \"Pier\" 'B'",
        "12.5",
        "-139.7017",
        "35.6581",
        "\xD0\x9C\xD0\xB0\xD1\x80\xD0\xB8\xD0\xBD\xD0\xB0 news ]]>",
        "Rep",
        "  spaced purpose  ",
        "STORY-0522",
    };
    ComPtr<IClipMetadata> pWritten;
    ASSERT_EQ(S_OK, m_pService->CreateClipMetadata(&pWritten));
    for (int i = 0; i < 11; ++i)
    {
        const auto set = Texts[i].set;   // see ValuesOf
        ASSERT_EQ(S_OK, (pWritten.Get()->*set)(texts[i].c_str())) << Texts[i].key;
    }
    // Above the range of a signed int, so the number must stay unsigned all the way to the service
    // and back.
    pWritten->SetSceneNumber(4294967295u);
    pWritten->SetTakeNumber(12);
    ASSERT_EQ(S_OK, m_pService->SetClipMetadata(clip, pWritten));

    ComPtr<IClipMetadata> pRead;
    ASSERT_EQ(S_OK, m_pService->GetClipMetadata(clip, &pRead));
    ExpectEqual(ValuesOf(pWritten), ValuesOf(pRead), "after writing all thirteen");

    // A fresh record clears everything the clip had.
    ComPtr<IClipMetadata> pFresh;
    ASSERT_EQ(S_OK, m_pService->CreateClipMetadata(&pFresh));
    ASSERT_EQ(S_OK, m_pService->SetClipMetadata(clip, pFresh));
    // Checked on the body received, because reading back cannot tell an element that was left out
    // from an empty one: both give an absent text.
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
              "<entry><ClipMetadata><Scenario><SceneNo./><TakeNo./></Scenario></ClipMetadata></entry>",
              LastPutBody(clip));
    // Releases the first record before the pointer takes the second one.
    pRead.Reset();
    ASSERT_EQ(S_OK, m_pService->GetClipMetadata(clip, &pRead));
    ExpectEqual(ValuesOf(pFresh), ValuesOf(pRead), "after writing a fresh record");
}

TEST_F(ClipMetadataSimulatedServiceTest, MissingClipFailsWithTheClientsCode)
{
    // A number no shot added by a test can reach (added shots take the next free numbers).
    const int clip = 2147483647;
    ComPtr<IClipMetadata> pRecord;
    ASSERT_EQ(S_OK, m_pService->CreateClipMetadata(&pRecord));
    // Not null at first, so the check below shows that the failed read cleared it.
    IClipMetadata* pOut = pRecord.Get();
    EXPECT_EQ(appfw::net::AFW_NETWORK_E_CONTENT_NOT_FOUND, m_pService->GetClipMetadata(clip, &pOut));
    EXPECT_EQ(nullptr, pOut);
    // Writing does not create the clip: it fails with the same code as reading.
    EXPECT_EQ(appfw::net::AFW_NETWORK_E_CONTENT_NOT_FOUND, m_pService->SetClipMetadata(clip, pRecord));
}

} // namespace
