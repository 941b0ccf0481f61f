/*
 * Checks the helpers that build and parse proxy row names, clear stored records, and map a service
 * entry's clip description onto metadata and shot records. The mapping tests share one XML clip
 * document: a test edits its text, ReadClip parses it with the SDK's serializer, a FakeShotEntry
 * wraps the clip element, and the helper fills a record whose getters are compared. The edits are
 * plain text replacements, so search strings and expected values depend on the exact wording of
 * that document. Where a test must show that the mapping clears a record, the record gets stale
 * values first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

#include "Repository/Proxy/ProxyClipData.h"
#include "Repository/Proxy/ProxyMetadata.h"
#include "Repository/Proxy/ProxyShotData.h"
#include "Trellick/Model/Repository/RepositoryUtil.h"
#include "Trellick/SDK/IClipContentElement.h"
#include "Trellick/SDK/IClipSerializer.h"
#include "Trellick/SDK/IShotEntryElement.h"
#include "Trellick/SDK/TrellickSDK.h"
#include "comptr.h"

using namespace Trellick::Model::Repository;
namespace SDK = Trellick::SDK;

TEST(RepositoryUtilTest, RowNamesAndTheirNumbers)
{
    // Each row goes both ways: the name is built from url and number, then the number is read back
    // out of that name. "007" stays as written in the name but comes back as 7, the value
    // std::stoi gives for it too.
    const struct
    {
        const char* url;
        const char* number;
        const char* shotName;
    } cases[] = {
        {"https://zephrant.example/api/", "42", "https://zephrant.example/api/Shots/42"},
        {"https://zephrant.example/api", "42", "https://zephrant.example/api/Shots/42"},
        {"http://host//", "7", "http://host//Shots/7"}, // only one trailing slash goes
        {"http://h", "007", "http://h/Shots/007"},
    };
    for (const auto& c : cases)
    {
        const std::string name = RepositoryUtil::MakeProxyShotName(c.url, c.number);
        EXPECT_EQ(c.shotName, name);
        EXPECT_EQ(std::stoi(c.number), RepositoryUtil::GetProxyShotNumber(name.c_str()));
    }
    // An empty URL still gets the slash in front of Shots, so the name begins with it.
    EXPECT_EQ("/Shots/3", RepositoryUtil::MakeProxyShotName("", "3"));
    EXPECT_EQ("http://h/Clips/9", RepositoryUtil::MakeProxyClipName("http://h/", "9"));

    // The clip number is read from the record's name, not from a separate string, and the minus
    // sign survives: "-15" comes back as -15.
    ComPtr<IProxyClipData> clip(new ProxyClipData());
    clip->SetName(RepositoryUtil::MakeProxyClipName("http://h/a/", "-15").c_str());
    EXPECT_EQ(-15, RepositoryUtil::GetProxyClipNumber(clip));
    // A clip name is no shot name, and "Shots/9" is refused for want of a slash in front. Both end
    // in an exception, so a caller cannot take a bad name for shot 0.
    EXPECT_THROW(RepositoryUtil::GetProxyShotNumber("http://h/Clips/9"), std::invalid_argument);
    EXPECT_THROW(RepositoryUtil::GetProxyShotNumber("Shots/9"), std::invalid_argument);
}

TEST(RepositoryUtilTest, ResetClearsTheRecords)
{
    // The fields checked after the reset hold something else before it, so a field the reset
    // skipped would show.
    ComPtr<IProxyShotData> shot(new ProxyShotData());
    shot->SetId(5);
    shot->SetName("n");
    shot->SetStatus(ShotStatus::Error);
    shot->SetCreateDateAndTime({2024, 1, 2, 3, 4, 5, 6});
    RepositoryUtil::ResetShotData(shot);
    EXPECT_EQ(0, shot->Id());
    EXPECT_STREQ("", shot->Name());
    EXPECT_EQ(ShotStatus::None, shot->Status());
    EXPECT_EQ(0, shot->CreateDateAndTime().offset);

    // A shot reset zeroes the id, but a metadata reset keeps both the record's own id and the id
    // of its shot, so the row can be filled again in place.
    ComPtr<IProxyMetadata> metadata(new ProxyMetadata());
    metadata->SetId(3);
    metadata->SetShotID(4);
    metadata->SetMemo("m");
    metadata->SetTakeNumber(9);
    RepositoryUtil::ResetMetadata(metadata);
    EXPECT_EQ(3, metadata->Id());
    EXPECT_EQ(4, metadata->ShotID());
    EXPECT_STREQ("", metadata->Memo());
    EXPECT_EQ(0u, metadata->TakeNumber());
    // The mark's cleared value is true, not false.
    EXPECT_TRUE(metadata->ShotMark());
}

namespace {

// A shot entry of the service with only what the mapping reads: the author,
// the link and the content around a clip element.
class FakeShotEntry : public SDK::IShotEntryElement, public SDK::IClipContentElement
{
public:
    explicit FakeShotEntry(SDK::IClipElement* pClip) : m_clip(pClip) {}

    // The entry refuses every query, so the mapping has to reach the clip through GetContent and
    // GetClip.
    HRESULT QueryInterface(const GUID&, void**) override { return E_NOINTERFACE; }
    // Entries live on the test's stack, so the count is a constant and Release must not delete. A
    // reference kept after the test would dangle.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    SDK::DataElementType GetElementType() override { return SDK::DataElementType{}; }
    const char* GetElementName() override { return "entry"; }
    void SetElementName(const char*) override {}
    SDK::IDataElement* GetParentElement() override { return nullptr; }

    // The title is the shot number: SetShotData ends the shot's name in "Shots/42" because of it.
    const char* GetTitle() override { return "42"; }
    HRESULT SetTitle(const char*) override { return E_NOTIMPL; }
    SDK::IEntryLinkElement* GetLink() override { return nullptr; }
    HRESULT CreateLink(SDK::IEntryLinkElement**) override { return E_NOTIMPL; }
    HRESULT DeleteLink() override { return E_NOTIMPL; }
    SDK::IEntryLinkElement* GetIcon() override { return nullptr; }
    HRESULT CreateIcon(SDK::IEntryLinkElement**) override { return E_NOTIMPL; }
    HRESULT DeleteIcon() override { return E_NOTIMPL; }
    const char* GetID() override { return ""; }
    HRESULT SetID(const char*) override { return E_NOTIMPL; }
    // The creation dates the tests expect come from the clip document, not from this entry's
    // dates, which no test sets.
    const SDK::DateTimeOffset* GetUpdated() override { return &m_date; }
    HRESULT SetUpdated(const SDK::DateTimeOffset&) override { return E_NOTIMPL; }
    const SDK::DateTimeOffset* GetPublished() override { return &m_date; }
    HRESULT SetPublished(const SDK::DateTimeOffset&) override { return E_NOTIMPL; }
    // With no author element, the metadata's Author is expected to be an empty text.
    SDK::IUserElement* GetAuthor() override { return nullptr; }
    HRESULT CreateAuthor(SDK::IUserElement**) override { return E_NOTIMPL; }
    HRESULT DeleteAuthor() override { return E_NOTIMPL; }
    SDK::IEntryCategoryElement* GetCategory() override { return nullptr; }
    HRESULT CreateCategory(SDK::IEntryCategoryElement**) override { return E_NOTIMPL; }
    HRESULT DeleteCategory() override { return E_NOTIMPL; }
    // The entry doubles as its own content element, so no second fake is needed. A null clip makes
    // the content null too, which is the case of an entry without content.
    SDK::IClipContentElement* GetContent() override { return m_clip ? this : nullptr; }
    HRESULT CreateContent(SDK::IClipContentElement**) override { return E_NOTIMPL; }
    HRESULT DeleteContent() override { return E_NOTIMPL; }

    const char* GetContentXml() override { return ""; }
    HRESULT SetContentXml(const char*) override { return E_NOTIMPL; }
    SDK::IClipElement* GetClip() override { return m_clip; }

private:
    // Callers pass the clip out of a temporary ComPtr that ends with the statement, so this member
    // must hold a reference of its own for the entry to stay usable.
    ComPtr<SDK::IClipElement> m_clip;
    SDK::DateTimeOffset m_date;
};

// Tests search this text and replace the first match, so a piece they look for must stay, and its
// first occurrence must be the intended one. Some values are there for an edge case: the
// apostrophe in the clip name, the letters of several bytes in the place name, the empty second
// memo, the line breaks in the third, and a DropFrameFlag that disagrees with the TimecodeType.
const char* const ClipDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<ClipMain xmlns="urn:schemas-Tessmark:Quor:ClipMetadata:v3.1">
  <ClipContent>
    <ClipName>C0001</ClipName>
    <Format>MP4</Format>
    <GlobalClipID>060A2B34</GlobalClipID>
    <Duration timecode="00:00:10;00">300</Duration>
    <EditUnit>1001/30000</EditUnit>
    <EssenceList>
      <Video>
        <Codec Class="High422" BitRate="50">AVC</Codec>
        <FrameRate DropFrameFlag="false">29.97p</FrameRate>
        <StartTimecode>01:00:00;00</StartTimecode>
        <AspectRatio>16:9</AspectRatio>
        <TimecodeType>drop</TimecodeType>
      </Video>
      <Audio>
        <Codec BitRate="1.536">LPCM</Codec>
        <Channel>2</Channel>
        <SamplingRate>48000</SamplingRate>
        <BitsPerSample>24</BitsPerSample>
      </Audio>
    </EssenceList>
    <ClipMetadata>
      <UserClipName>O'Brien's take</UserClipName>
      <ShotMark>false</ShotMark>
      <Access><Creator>Anna</Creator><CreationDate>2024-03-05T10:20:30+09:00</CreationDate></Access>
      <Device><Manufacturer>Tessmark</Manufacturer><SerialNo.>S-1</SerialNo.><ModelName>Q1</ModelName></Device>
      <Shoot>
        <Shooter>Ben</Shooter>
        <Location><Altitude>12</Altitude><Longitude>139.7</Longitude><Latitude>35.6</Latitude>
          <Source>GPS</Source><PlaceName>Tōkyō</PlaceName></Location>
      </Shoot>
      <Scenario><ProgramName>News</ProgramName><SceneNo.>12</SceneNo.><TakeNo.>3</TakeNo.></Scenario>
      <News><Reporter>Cy</Reporter><Purpose>Report</Purpose><Object>Story-9</Object></News>
      <MemoList>
        <Memo><Text>A</Text></Memo>
        <Memo><Text></Text></Memo>
        <Memo><Text>B
media: cam
id: 42 more</Text></Memo>
      </MemoList>
      <Proxy>
        <ProxyFormat>MP4</ProxyFormat>
        <ProxyElementList><ProxyVideo><ProxyVideoBitRate>3000</ProxyVideoBitRate></ProxyVideo></ProxyElementList>
      </Proxy>
    </ClipMetadata>
  </ClipContent>
</ClipMain>
)";

ComPtr<SDK::IClipElement> ReadClip(const char* document)
{
    // The checks are EXPECT because gtest's ASSERT macros return without a value, which a function
    // with a result cannot do.
    ComPtr<SDK::IClipSerializer> serializer;
    EXPECT_EQ(S_OK, TrellickSDK_CreateInstance(SDK::CLSID_XmlClipSerializer, SDK::IID_IClipSerializer,
                                               reinterpret_cast<void**>(&serializer)));
    ComPtr<SDK::IClipElement> clip;
    EXPECT_EQ(S_OK, serializer->Deserialize(false, document, &clip, nullptr));
    return clip;
}

} // namespace

TEST(RepositoryUtilTest, MetadataFromAShotEntry)
{
    FakeShotEntry entry(ReadClip(ClipDocument));
    ComPtr<IProxyMetadata> metadata(new ProxyMetadata());
    // The id 77 must survive the mapping, while the stale reporter must give way to the document's
    // "Cy".
    metadata->SetId(77);
    metadata->SetReporter("stale");
    RepositoryUtil::SetMetadata(metadata, 5, &entry);

    EXPECT_EQ(77, metadata->Id());
    EXPECT_EQ(5, metadata->ShotID());
    EXPECT_STREQ("2024-03-05T10:20:30+09:00", metadata->CreateDate());
    EXPECT_STREQ("Anna", metadata->Creator());
    EXPECT_STREQ("O'Brien's take", metadata->UserClipName());
    EXPECT_STREQ("S-1", metadata->DeviceSerialNumber());
    EXPECT_TRUE(metadata->ShotMark()); // any text counts, even "false"
    EXPECT_STREQ("Tōkyō", metadata->PlaceName());
    EXPECT_STREQ("35.6", metadata->LocationLatitude());
    EXPECT_EQ(12u, metadata->SceneNumber());
    EXPECT_EQ(3u, metadata->TakeNumber());
    // The one News Object element fills two fields, the story id and the target.
    EXPECT_STREQ("Story-9", metadata->StoryID());
    EXPECT_STREQ("Story-9", metadata->Target());
    EXPECT_STREQ("Cy", metadata->Reporter());
    EXPECT_STREQ("MP4", metadata->ProxyFormat());
    EXPECT_STREQ("3000", metadata->ProxyBitrate());
    EXPECT_STREQ("", metadata->Author());
    EXPECT_STREQ("C0001", metadata->ClipName());
    // Metadata takes the timecode attribute of Duration. The element's text, 300, is what the shot
    // record gets instead.
    EXPECT_STREQ("00:00:10;00", metadata->Duration());
    EXPECT_STREQ("01:00:00;00", metadata->StartTimeCode());
    // Codec name and Class attribute are joined with a space: "AVC" and "High422".
    EXPECT_STREQ("AVC High422", metadata->VideoCodec());
    // "29.97p" is stored as the exact fraction 30000/1001, split into value and scale.
    EXPECT_EQ(30000, metadata->VideoFrameRateVal());
    EXPECT_EQ(1001, metadata->VideoFrameRateScale());
    EXPECT_EQ(0, metadata->VideoScanningMethod());
    // The FrameRate element's own DropFrameFlag attribute says false here, so a mapping that read
    // it would fail this check.
    EXPECT_TRUE(metadata->VideoDropFrameFlag()); // from the time code type
    EXPECT_STREQ("16:9", metadata->VideoAspectRatio());
    EXPECT_EQ(48000, metadata->AudioSamplingRate());
    EXPECT_EQ(24, metadata->AudioBitPerSample());
    EXPECT_EQ(2, metadata->AudioChannels());
    // Memos are joined with a tab, and an empty one keeps its place: "A", tab, nothing, tab, then
    // "B" with its line breaks. Hence the two tabs in a row.
    EXPECT_STREQ("A\t\tB\nmedia: cam\nid: 42 more", metadata->Memo());
    // The expected media is 42, not the word that follows "media:" in the memo.
    EXPECT_STREQ("42", metadata->Media());
}

TEST(RepositoryUtilTest, LongMemoIsCutWithoutSplittingALetter)
{
    std::string document = ClipDocument;
    // In UTF-8 the é takes two bytes, here at offsets 259 and 260. A cut after 260 bytes would
    // keep just the first of them, so the expected text ends before the letter, at 259. The other
    // memos are joined behind this one and fall away with the cut.
    const std::string memo = std::string(259, 'm') + "é and more";
    const std::string from = "<Memo><Text>A</Text></Memo>";
    // If the searched text were gone from the document, find would answer npos and replace would
    // throw std::out_of_range, so this edit cannot get lost unnoticed.
    document.replace(document.find(from), from.size(), "<Memo><Text>" + memo + "</Text></Memo>");
    FakeShotEntry entry(ReadClip(document.c_str()));
    ComPtr<IProxyMetadata> metadata(new ProxyMetadata());
    RepositoryUtil::SetMetadata(metadata, 1, &entry);
    EXPECT_EQ(std::string(259, 'm'), metadata->Memo());
}

// A describing text of the service longer than any real one is stored cut to
// the bound, without splitting a letter. An id is never cut (two ids equal in
// their first bytes would become one): it is named as too long, one byte over
// the bound as much as far over it, and its entry is not registered.
TEST(RepositoryUtilTest, LongTextsAreCutButIdsAreKeptWhole)
{
    // The kept part is one byte short of the bound and é needs two, so the letter straddles the
    // bound: its first byte would fit, its second would not. The stored name must therefore be the
    // kept part alone.
    const std::string kept(RepositoryUtil::kMaxStoredTextBytes - 1, 'n');
    const std::string name = kept + "é" + std::string(10000, 'x');
    std::string document = ClipDocument;
    // The same long text goes into both clip names and the global clip id, so one mapping shows
    // the names cut and the id whole.
    for (const std::string& from : {std::string("C0001"), std::string("O'Brien's take"), std::string("060A2B34")})
        document.replace(document.find(from), from.size(), name);
    FakeShotEntry entry(ReadClip(document.c_str()));
    ComPtr<IProxyMetadata> metadata(new ProxyMetadata());
    RepositoryUtil::SetMetadata(metadata, 1, &entry);
    ComPtr<IProxyShotData> shot(new ProxyShotData());
    RepositoryUtil::SetShotData(shot, "http://zephrant.example", &entry);

    EXPECT_EQ(kept, metadata->ClipName());
    EXPECT_EQ(kept, metadata->UserClipName());
    EXPECT_EQ(name, shot->GlobalClipID());
    // A null text is stored as an empty one, and a text within the bound passes unchanged, letters
    // of several bytes included.
    EXPECT_EQ("", RepositoryUtil::StoredText(nullptr));
    EXPECT_EQ("Tōkyō", RepositoryUtil::StoredText("Tōkyō"));

    // The last member is the element that OverlongId should name, or null when the ids fit. The
    // bound itself still fits: exactly kMaxStoredTextBytes bytes give null, one byte more gives
    // "ClipName".
    const struct
    {
        const char* from;
        size_t size;
        const char* named;
    } ids[] = {
        {"C0001", RepositoryUtil::kMaxStoredTextBytes, nullptr},
        {"C0001", RepositoryUtil::kMaxStoredTextBytes + 1, "ClipName"},
        {"060A2B34", RepositoryUtil::kMaxStoredTextBytes + 1, "GlobalClipID"},
        {"060A2B34", 10 * RepositoryUtil::kMaxStoredTextBytes, "GlobalClipID"},
    };
    for (const auto& id : ids)
    {
        std::string longer = ClipDocument;
        longer.replace(longer.find(id.from), std::strlen(id.from), std::string(id.size, '7'));
        // The clip from ReadClip is gone at the end of this statement, yet the answer is read on
        // the next line, so OverlongId has to return text that does not belong to the clip.
        const char* named = RepositoryUtil::OverlongId(ReadClip(longer.c_str()));
        // EXPECT_STREQ takes two null pointers as equal and a null and a text as different, so the
        // row that expects null needs no branch.
        EXPECT_STREQ(id.named, named) << id.from << " of " << id.size << " bytes";
    }
    EXPECT_EQ(nullptr, RepositoryUtil::OverlongId(ReadClip(ClipDocument)));
}

TEST(RepositoryUtilTest, EntryWithoutContentSetsOnlyTheShot)
{
    FakeShotEntry entry(nullptr);
    ComPtr<IProxyMetadata> metadata(new ProxyMetadata());
    // The old memo shows that the record is cleared even when there is no clip to read new values
    // from.
    metadata->SetMemo("old");
    RepositoryUtil::SetMetadata(metadata, 9, &entry);
    EXPECT_EQ(9, metadata->ShotID());
    EXPECT_STREQ("", metadata->Memo());
    EXPECT_TRUE(metadata->ShotMark());
}

namespace {

// The clip document with its Proxy element replaced by proxy (empty: none).
std::string WithProxy(const std::string& proxy)
{
    // The range runs from the opening tag to just past the closing one, so the element goes with
    // its tags. The bracket in "<Proxy>" keeps the search from stopping at ProxyFormat or
    // ProxyElementList.
    std::string document = ClipDocument;
    const size_t begin = document.find("<Proxy>");
    const size_t end = document.find("</Proxy>") + std::string("</Proxy>").size();
    return document.replace(begin, end - begin, proxy);
}

// Changes the first match in a copy of the text. A missing search string gives the text back
// unchanged, without an error, so it must match the document to the letter.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

ComPtr<IProxyShotData> ShotFrom(const std::string& document)
{
    // The entry and its clip end with this function, so the returned record must hold its own
    // texts for the callers' checks.
    FakeShotEntry entry(ReadClip(document.c_str()));
    ComPtr<IProxyShotData> shot(new ProxyShotData());
    // These values would show through in the tests if the mapping left anything of the earlier
    // record standing.
    shot->SetId(12);
    shot->SetStatus(ShotStatus::Downloaded);
    shot->SetAssetPath("old/path");
    shot->SetSuspendFlag(true);
    RepositoryUtil::SetShotData(shot, "http://h/", &entry);
    return shot;
}

// Codecs, bit rates and the frame rate differ from those in the Video and Audio elements, so a
// field read from the wrong place shows: H.264 against AVC, AAC against LPCM, 3000kbps against 50.
// The second ProxyAudio holds no more than a codec and is there to be counted.
const char* const FullProxy = R"(<Proxy><ProxyFormat>MP4</ProxyFormat><ProxyElementList>
  <ProxyVideo><ProxyVideoCodec>H.264</ProxyVideoCodec><ProxyVideoBitRate>3000kbps</ProxyVideoBitRate>
    <ProxyFrameRate>59.94/2</ProxyFrameRate><ProxyResolution>1280x720</ProxyResolution>
    <AspectRatio>16:9</AspectRatio><OnScreenTimecode>off</OnScreenTimecode></ProxyVideo>
  <ProxyAudio><ProxyAudioCodec>AAC</ProxyAudioCodec><ProxyAudioBitRate>128</ProxyAudioBitRate>
    <ProxySamplingRate>48000</ProxySamplingRate></ProxyAudio>
  <ProxyAudio><ProxyAudioCodec>AAC</ProxyAudioCodec></ProxyAudio>
</ProxyElementList></Proxy>)";

} // namespace

TEST(RepositoryUtilTest, ShotFromTheProxyDescription)
{
    // The relation's top clip id differs from the clip's own 060A2B34. When a relation is present,
    // the shot is expected to take TOP-1.
    const std::string relation = "<Relation><OffsetInShot>0</OffsetInShot><GlobalShotID>SHOT-1</GlobalShotID>"
                                 "<Connection><Top><GlobalClipID>TOP-1</GlobalClipID></Top></Connection></Relation>";
    auto shot = ShotFrom(Replaced(WithProxy(FullProxy), "<EssenceList>", relation + "<EssenceList>"));

    EXPECT_EQ(0, shot->Id()); // the whole record is cleared first
    EXPECT_EQ(ShotStatus::None, shot->Status());
    EXPECT_STREQ("", shot->AssetPath());
    EXPECT_FALSE(shot->SuspendFlag());
    EXPECT_STREQ("http://h/Shots/42", shot->Name());
    EXPECT_FALSE(shot->Published());
    const Trellick::Model::DateTimeOffset created = shot->CreateDateAndTime();
    EXPECT_EQ(2024, created.year);
    EXPECT_EQ(30, created.second);
    // The offset is kept in minutes: "+09:00" is 9 * 60 = 540.
    EXPECT_EQ(540, created.offset);
    EXPECT_EQ(300, shot->Duration());
    // "1001/30000" is split at the slash, the first number going to the value and the second to
    // the scale. The frame rate has its parts the other way round, 60000 over 1001.
    EXPECT_EQ(1001, shot->EditUnitVal());
    EXPECT_EQ(30000, shot->EditUnitScale());
    EXPECT_STREQ("TOP-1", shot->GlobalClipID());
    EXPECT_STREQ("SHOT-1", shot->GlobalShotID());
    EXPECT_STREQ("MP4", shot->Format());
    EXPECT_STREQ("H.264", shot->VideoCodec());
    // The number in front of the unit counts: "3000kbps" gives 3000. Proxy bit rates are not
    // scaled, unlike those of the essence.
    EXPECT_EQ(3000, shot->VideoBitrate());
    // "59.94/2" carries two facts: 59.94 becomes 60000/1001, and the 2 after the slash becomes
    // FrameRatePerFrame.
    EXPECT_EQ(60000, shot->FrameRateVal());
    EXPECT_EQ(1001, shot->FrameRateScale());
    EXPECT_TRUE(shot->DropFrameFlag());
    EXPECT_EQ(2, shot->FrameRatePerFrame());
    EXPECT_EQ(1280, shot->Width());
    EXPECT_EQ(720, shot->Height());
    EXPECT_STREQ("16:9", shot->AspectRatio());
    EXPECT_TRUE(shot->OnScreenTimecode()); // only "OFF" switches it off
    EXPECT_STREQ("AAC", shot->AudioCodec());
    EXPECT_EQ(128, shot->AudioBitrate());
    EXPECT_EQ(48000, shot->SamplingRate());
    EXPECT_EQ(2, shot->Channels()); // the number of proxy audio elements
}

TEST(RepositoryUtilTest, ShotFromTheEssenceWithoutAProxy)
{
    // With the Proxy element gone, the shot is described by Video and Audio. The aspect ratio is
    // exchanged for the active line and pixel counts, which the document otherwise lacks, so width
    // and height have a source and the aspect ratio stays empty.
    auto shot = ShotFrom(Replaced(WithProxy(""), "<AspectRatio>16:9</AspectRatio>",
                                  "<ActiveLine>1080</ActiveLine><ActivePixel>1440</ActivePixel>"));
    EXPECT_STREQ("060A2B34", shot->GlobalClipID()); // no relation: the clip's own
    EXPECT_STREQ("", shot->GlobalShotID());
    EXPECT_STREQ("MP4", shot->Format());
    EXPECT_STREQ("AVC", shot->VideoCodec());
    // Essence bit rates are scaled by a million and may have a fraction: 50 gives 50000000, and
    // 1.536 gives 1536000 below.
    EXPECT_EQ(50000000, shot->VideoBitrate());
    EXPECT_EQ(30000, shot->FrameRateVal());
    EXPECT_EQ(1001, shot->FrameRateScale());
    EXPECT_EQ(1, shot->FrameRatePerFrame());
    EXPECT_TRUE(shot->DropFrameFlag()); // any type but "NonDrop"
    EXPECT_EQ(1440, shot->Width());
    EXPECT_EQ(1080, shot->Height());
    EXPECT_STREQ("", shot->AspectRatio());
    // Without a proxy there is no OnScreenTimecode element, and the flag stays off.
    EXPECT_FALSE(shot->OnScreenTimecode());
    EXPECT_STREQ("LPCM", shot->AudioCodec());
    EXPECT_EQ(1536000, shot->AudioBitrate());
    EXPECT_EQ(48000, shot->SamplingRate());
    EXPECT_EQ(2, shot->Channels());
}

TEST(RepositoryUtilTest, ShotDescriptionEdgeCases)
{
    const struct
    {
        const char* name;
        std::string document;
        std::function<void(IProxyShotData*)> check;
    } cases[] = {
        {"named resolution and an unknown frame rate",
         WithProxy(Replaced(Replaced(FullProxy, "1280x720", "SIF_PAL"), "59.94/2", "30")),
         [](IProxyShotData* s) {
             // "SIF_PAL" is a name that maps to 352x288, while "1280x720" in the full proxy is
             // read as two numbers.
             EXPECT_EQ(352, s->Width());
             EXPECT_EQ(288, s->Height());
             // "30" is not a rate the mapping knows. The document's TimecodeType still says drop,
             // yet the flag is expected to be false, so for a proxy it goes with the frame rate
             // and not with that element.
             EXPECT_EQ(0, s->FrameRateVal());
             EXPECT_FALSE(s->DropFrameFlag());
             EXPECT_EQ(0, s->FrameRatePerFrame());
         }},
        {"OFF and a resolution that is no size", WithProxy(Replaced(Replaced(FullProxy, ">off<", ">OFF<"), "1280x720", "HD")),
         [](IProxyShotData* s) {
             EXPECT_FALSE(s->OnScreenTimecode());
             // "HD" is neither a known name nor two numbers, so the size stays 0 and the rest of
             // the mapping goes on.
             EXPECT_EQ(0, s->Width());
         }},
        {"proxy without video", WithProxy("<Proxy><ProxyFormat>XAVC</ProxyFormat></Proxy>"),
         [](IProxyShotData* s) {
             // A Proxy element decides the source even when it holds just a format: the codec
             // stays empty instead of falling back to Video's AVC, and no ProxyAudio means 0
             // channels.
             EXPECT_STREQ("XAVC", s->Format());
             EXPECT_STREQ("", s->VideoCodec());
             EXPECT_EQ(0, s->Channels());
         }},
        {"proxy bit rates past int", WithProxy(Replaced(FullProxy, "3000kbps", "99999999999")),
         [](IProxyShotData* s) { EXPECT_EQ(INT_MAX, s->VideoBitrate()); }},
        {"essence bit rates past int are clamped",
         Replaced(Replaced(WithProxy(""), "BitRate=\"50\"", "BitRate=\"5000\""), "BitRate=\"1.536\"",
                  "BitRate=\"-9000\""),
         [](IProxyShotData* s) {
             // 5000 * 1000000 is 5000000000, above INT_MAX, and -9000 * 1000000 is below INT_MIN.
             // Both stop at the limit instead of wrapping to an unrelated number.
             EXPECT_EQ(INT_MAX, s->VideoBitrate());
             EXPECT_EQ(INT_MIN, s->AudioBitrate());
         }},
        {"essence 25p NonDrop", Replaced(Replaced(WithProxy(""), "29.97p", "25p"), ">drop<", ">nondrop<"),
         [](IProxyShotData* s) {
             // A whole rate is kept over 1, not over 1001.
             EXPECT_EQ(25, s->FrameRateVal());
             EXPECT_EQ(1, s->FrameRateScale());
             EXPECT_FALSE(s->DropFrameFlag());
         }},
        {"a creation date that does not parse", Replaced(ClipDocument, "2024-03-05T10:20:30+09:00", "yesterday"),
         [](IProxyShotData* s) { EXPECT_EQ(0, s->CreateDateAndTime().year); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The record lives in a temporary ComPtr until this statement ends, so a check must not
        // keep the pointer it gets.
        c.check(ShotFrom(c.document));
    }

    // Without content the shot still gets its name from the URL and the entry's title, and the old
    // format is cleared.
    FakeShotEntry empty(nullptr);
    ComPtr<IProxyShotData> shot(new ProxyShotData());
    shot->SetFormat("old");
    RepositoryUtil::SetShotData(shot, "http://h", &empty);
    EXPECT_STREQ("http://h/Shots/42", shot->Name());
    EXPECT_STREQ("", shot->Format());
}
