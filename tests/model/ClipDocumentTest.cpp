/*
 * Checks how ClipDocument carries the values of a clip's XML document over into clip and shot
 * records. Each test takes kDocument, often with one passage replaced or removed, parses it with
 * the SDK's serializer and applies it to a record that already holds values. Those earlier values
 * matter as much as the new ones, since many checks are about what an incomplete document must
 * leave alone. The shot tests cover two sources, the proxy description and, without it, the
 * essence list.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ProxyDatabaseFixture.h"
#include "Service/Download/ClipDocument.h"
#include "Trellick/SDK/IClipElement.h"
#include "Trellick/SDK/IClipSerializer.h"
#include "Trellick/SDK/TrellickSDK.h"

using namespace Trellick::Model::Repository;
using namespace Trellick::Model::Service;

namespace {

// A clip document as the cameras write it, with its proxy description.
const std::string kDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<ClipMain xmlns="urn:schemas-Tessmark:Quor:ClipMetadata:v3.1">
 <ClipContent>
  <ClipName>A001C001</ClipName>
  <Format>MP4</Format>
  <GlobalClipID>OWN-GID</GlobalClipID>
  <Duration timecode="00:00:02;00">60</Duration>
  <EditUnit>1001/30000</EditUnit>
  <Relation>
   <OffsetInShot>120</OffsetInShot>
   <GlobalShotID>SHOT-GID</GlobalShotID>
   <Connection>
    <Top><ClipName>A001C000</ClipName><GlobalClipID>TOP-GID</GlobalClipID></Top>
    <Next><ClipName>A001C002</ClipName><GlobalClipID>NEXT-GID</GlobalClipID></Next>
   </Connection>
  </Relation>
  <EssenceList>
   <Video>
    <Codec Class="High422" BitRate="8.5">AVC</Codec>
    <FrameRate DropFrameFlag="true">59.94p</FrameRate>
    <ActivePixel>1440</ActivePixel>
    <ActiveLine>1080</ActiveLine>
    <TimecodeType>nondrop</TimecodeType>
   </Video>
   <Audio>
    <Codec BitRate="1.536">LPCM</Codec>
    <Channel>1</Channel>
    <SamplingRate>48000</SamplingRate>
   </Audio>
  </EssenceList>
  <ClipMetadata>
   <UserClipName>Evening News 2-1</UserClipName>
   <Proxy>
    <ProxyFormat>MP4</ProxyFormat>
    <ProxyElementList>
     <ProxyVideo>
      <ProxyVideoCodec>H.264</ProxyVideoCodec>
      <ProxyVideoBitRate>400000</ProxyVideoBitRate>
      <ProxyFrameRate>29.97/1</ProxyFrameRate>
      <ProxyResolution>320x180</ProxyResolution>
      <AspectRatio>16:9</AspectRatio>
      <OnScreenTimecode>OFF</OnScreenTimecode>
     </ProxyVideo>
     <ProxyAudio>
      <ProxyAudioCodec>AAC</ProxyAudioCodec>
      <ProxyAudioBitRate>64000</ProxyAudioBitRate>
      <ProxySamplingRate>48000</ProxySamplingRate>
     </ProxyAudio>
     <ProxyAudio>
      <ProxyAudioCodec>AAC</ProxyAudioCodec>
      <ProxyAudioBitRate>64000</ProxyAudioBitRate>
      <ProxySamplingRate>48000</ProxySamplingRate>
     </ProxyAudio>
    </ProxyElementList>
   </Proxy>
  </ClipMetadata>
 </ClipContent>
</ClipMain>
)";

// Changes the first occurrence only. A passage that is not found fails the test, so an edit to
// kDocument cannot quietly turn a variant into the unchanged document.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The document without its proxy description: the essence rules apply.
std::string Essence(const std::string& document)
{
    // The closing bracket in the mark keeps it from matching ProxyFormat and the other longer
    // names. Both marks must be present in the document, and the cut takes the whole lines, with
    // indentation and line end.
    const size_t begin = document.find("   <Proxy>");
    const size_t end = document.find("</Proxy>\n") + std::string("</Proxy>\n").size();
    return document.substr(0, begin) + document.substr(end);
}

// Gives each test a serializer of its own and the helpers that lead from document text to a filled
// record.
class ClipDocumentTest : public ProxyDatabaseFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, as the records of the tests come from its helpers.
        ProxyDatabaseFixture::SetUp();
        ASSERT_EQ(S_OK, TrellickSDK_CreateInstance(Trellick::SDK::CLSID_XmlClipSerializer,
                                                   Trellick::SDK::IID_IClipSerializer,
                                                   reinterpret_cast<void**>(&m_serializer)));
    }

    ComPtr<Trellick::SDK::IClipElement> Read(const std::string& document)
    {
        ComPtr<Trellick::SDK::IClipElement> element;
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. A failed
        // parse is reported here, and the element is returned as the serializer left it.
        EXPECT_EQ(S_OK, m_serializer->Deserialize(false, document.c_str(), &element, nullptr));
        return element;
    }

    // A shot record as registered before its documents were read.
    ComPtr<IProxyShotData> RegisteredShot()
    {
        // The numbers from 7 to 16 are all different and match nothing in the document. A check
        // that finds one of them knows that the field was left alone, and which field it came
        // from.
        auto shot = NewShot("http://host/Shots/1");
        shot->SetDuration(10);
        shot->SetFrameRateVal(7);
        shot->SetFrameRateScale(8);
        shot->SetFrameRatePerFrame(9);
        shot->SetWidth(11);
        shot->SetHeight(12);
        shot->SetAudioBitrate(13);
        shot->SetSamplingRate(14);
        shot->SetChannels(15);
        shot->SetVideoBitrate(16);
        return shot;
    }

    // Applies the document to a fresh registered shot, so no values carry over from one call to
    // the next.
    ComPtr<IProxyShotData> Described(const std::string& document)
    {
        auto shot = RegisteredShot();
        ClipDocument::UpdateShotData(shot, Read(document));
        return shot;
    }

    ComPtr<Trellick::SDK::IClipSerializer> m_serializer;
};

// Applies three documents in turn to the same clip record, so each step starts from what the one
// before it left.
TEST_F(ClipDocumentTest, ClipPlaceInTheShot)
{
    auto clip = NewRecord<IProxyClipData>(RepositoryDataType::ProxyClipData, IID_IProxyClipData);
    clip->SetNextGlobalClipID("REGISTERED");
    clip->SetOffsetInShot(5);
    ClipDocument::UpdateClipData(clip, Read(kDocument));
    EXPECT_STREQ("NEXT-GID", clip->NextGlobalClipID());
    EXPECT_EQ(120, clip->OffsetInShot());

    // The last clip has no Next: only its offset changes.
    ClipDocument::UpdateClipData(clip, Read(Replaced(kDocument, "<Next><ClipName>A001C002</ClipName><GlobalClipID>NEXT-GID</GlobalClipID></Next>", "")));
    // The identifier from the first document survives, as a missing Next does not clear it.
    EXPECT_STREQ("NEXT-GID", clip->NextGlobalClipID());

    // Without a Relation nothing changes.
    clip->SetOffsetInShot(5);
    const size_t begin = kDocument.find("  <Relation>");
    const size_t end = kDocument.find("</Relation>\n") + std::string("</Relation>\n").size();
    const std::string alone = kDocument.substr(0, begin) + kDocument.substr(end);
    ClipDocument::UpdateClipData(clip, Read(alone));
    EXPECT_EQ(5, clip->OffsetInShot());
    // The same document applied to a shot: no shot identifier is filled in, and the clip
    // identifier falls back to the clip's own, as there is no Top to take it from.
    const auto shot = Described(alone);
    EXPECT_STREQ("", shot->GlobalShotID());
    EXPECT_STREQ("OWN-GID", shot->GlobalClipID());
}

TEST_F(ClipDocumentTest, ProxyDescription)
{
    const auto shot = Described(kDocument);
    // The document's 60 replaces the registered 10 because it is longer.
    EXPECT_EQ(60, shot->Duration());
    // The edit unit 1001/30000 is split at the slash into value and scale.
    EXPECT_EQ(1001, shot->EditUnitVal());
    EXPECT_EQ(30000, shot->EditUnitScale());
    // The identifier is that of the shot's first clip, named under Top, not the OWN-GID of the
    // clip described.
    EXPECT_STREQ("TOP-GID", shot->GlobalClipID());
    EXPECT_STREQ("SHOT-GID", shot->GlobalShotID());
    EXPECT_STREQ("MP4", shot->Format());
    // From here on the proxy description wins over the essence list, which says AVC and 1440 by
    // 1080 for the same clip.
    EXPECT_STREQ("H.264", shot->VideoCodec());
    EXPECT_EQ(400000, shot->VideoBitrate());
    // In 29.97/1 the part before the slash becomes the exact fraction 30000/1001, and the part
    // after it the rate per frame.
    EXPECT_EQ(30000, shot->FrameRateVal());
    EXPECT_EQ(1001, shot->FrameRateScale());
    EXPECT_EQ(1, shot->FrameRatePerFrame());
    EXPECT_TRUE(shot->DropFrameFlag());
    EXPECT_EQ(320, shot->Width());
    EXPECT_EQ(180, shot->Height());
    EXPECT_STREQ("16:9", shot->AspectRatio());
    EXPECT_FALSE(shot->OnScreenTimecode());
    EXPECT_STREQ("AAC", shot->AudioCodec());
    EXPECT_EQ(64000, shot->AudioBitrate());
    EXPECT_EQ(48000, shot->SamplingRate());
    // Channels are counted from the ProxyAudio elements, of which there are two; the essence
    // list's Channel says 1.
    EXPECT_EQ(2, shot->Channels());

    // A longer duration already known stays; an edit unit without scale changes nothing.
    auto longer = RegisteredShot();
    // 600 is longer than the document's 60, so it must stay.
    longer->SetDuration(600);
    longer->SetEditUnitVal(3);
    // Without a slash there is no scale, so the 1001 is not taken either and the value stays 3.
    ClipDocument::UpdateShotData(longer, Read(Replaced(kDocument, "1001/30000", "1001")));
    EXPECT_EQ(600, longer->Duration());
    EXPECT_EQ(3, longer->EditUnitVal());
}

TEST_F(ClipDocumentTest, ProxyVariants)
{
    using Check = std::function<void(IProxyShotData*)>;
    // Each case replaces one passage of kDocument and checks only the fields which that passage
    // decides.
    const struct
    {
        const char* from;
        const char* to;
        Check check;
    } cases[] = {
        {"29.97/1", "59.94/2",
         [](IProxyShotData* s) {
             // 59.94 becomes 60000/1001, and the 2 after the slash is the rate per frame.
             EXPECT_EQ(60000, s->FrameRateVal());
             EXPECT_EQ(1001, s->FrameRateScale());
             EXPECT_TRUE(s->DropFrameFlag());
             EXPECT_EQ(2, s->FrameRatePerFrame());
         }},
        {"29.97/1", "30",
         [](IProxyShotData* s) {
             // A rate without a slash is dropped as a whole: all three fields keep their
             // registered 7, 8 and 9.
             EXPECT_EQ(7, s->FrameRateVal());
             EXPECT_EQ(8, s->FrameRateScale());
             EXPECT_EQ(9, s->FrameRatePerFrame());
         }},
        {"320x180", "SIF_PAL",
         [](IProxyShotData* s) {
             // A named resolution stands for fixed dimensions, here 352 by 288.
             EXPECT_EQ(352, s->Width());
             EXPECT_EQ(288, s->Height());
         }},
        {"320x180", "sif_pal",
         [](IProxyShotData* s) {
             // The name is matched with its case. In lower case it is unknown, and the registered
             // 11 by 12 remains.
             EXPECT_EQ(11, s->Width());
             EXPECT_EQ(12, s->Height());
         }},
        {"<OnScreenTimecode>OFF", "<OnScreenTimecode>ON", [](IProxyShotData* s) { EXPECT_TRUE(s->OnScreenTimecode()); }},
        {"<OnScreenTimecode>OFF", "<OnScreenTimecode>off", [](IProxyShotData* s) { EXPECT_TRUE(s->OnScreenTimecode()); }},
        {"<OnScreenTimecode>OFF", "<OnScreenTimecode>", [](IProxyShotData* s) { EXPECT_FALSE(s->OnScreenTimecode()); }},
        {"<ProxyVideoBitRate>400000", "<ProxyVideoBitRate>", [](IProxyShotData* s) { EXPECT_EQ(0, s->VideoBitrate()); }},
        // Without a sampling rate only the codec of the audio is taken.
        {"<ProxySamplingRate>48000</ProxySamplingRate>\n     </ProxyAudio>\n     <ProxyAudio>",
         "<ProxySamplingRate></ProxySamplingRate>\n     </ProxyAudio>\n     <ProxyAudio>",
         [](IProxyShotData* s) {
             // The pattern fits only the first of the two ProxyAudio elements. The second still
             // has its rate of 48000, but bit rate, sampling rate and channels nevertheless keep
             // the registered 13, 14 and 15.
             EXPECT_STREQ("AAC", s->AudioCodec());
             EXPECT_EQ(13, s->AudioBitrate());
             EXPECT_EQ(14, s->SamplingRate());
             EXPECT_EQ(15, s->Channels());
         }},
    };
    for (const auto& c : cases)
    {
        // Names the replacement in the failure message, as the checks themselves do not tell which
        // case they belong to.
        SCOPED_TRACE(c.to);
        // The shot is a temporary that lives until the check returns, so the raw pointer is good
        // for the whole check but must not be kept.
        c.check(Described(Replaced(kDocument, c.from, c.to)));
    }
}

// With the proxy description gone, the same document gives the values of the Video and Audio
// elements.
TEST_F(ClipDocumentTest, EssenceDescriptionWithoutProxy)
{
    const std::string essence = Essence(kDocument);
    const auto shot = Described(essence);
    EXPECT_STREQ("MP4", shot->Format());
    EXPECT_STREQ("AVC", shot->VideoCodec());
    // Essence bit rates are scaled by a million: 8.5 gives 8500000, and 1.536 for the audio gives
    // 1536000. The proxy's 400000 is taken as it stands.
    EXPECT_EQ(8500000, shot->VideoBitrate());
    EXPECT_EQ(60000, shot->FrameRateVal());
    EXPECT_EQ(1001, shot->FrameRateScale());
    EXPECT_EQ(1, shot->FrameRatePerFrame());
    // TimecodeType decides here: it says nondrop, while the DropFrameFlag attribute of FrameRate
    // says true.
    EXPECT_FALSE(shot->DropFrameFlag());
    EXPECT_EQ(1440, shot->Width());
    EXPECT_EQ(1080, shot->Height());
    EXPECT_FALSE(shot->OnScreenTimecode());
    EXPECT_STREQ("LPCM", shot->AudioCodec());
    EXPECT_EQ(1536000, shot->AudioBitrate());
    EXPECT_EQ(48000, shot->SamplingRate());
    // Read from the Channel element, unlike the proxy's count of elements.
    EXPECT_EQ(1, shot->Channels());

    // A rate outside the table leaves value and scale, not the rest.
    const auto other = Described(Replaced(Replaced(essence, "59.94p", "24p"), "nondrop", "DropFrame"));
    // 24p is not recognised, so 7 and 8 stay, but the rate per frame still changes from 9 to 1.
    EXPECT_EQ(7, other->FrameRateVal());
    EXPECT_EQ(8, other->FrameRateScale());
    EXPECT_EQ(1, other->FrameRatePerFrame());
    // The new TimecodeType alone turns the flag on; the attribute is the same as before.
    EXPECT_TRUE(other->DropFrameFlag());
}

} // namespace
