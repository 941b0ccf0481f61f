/*
 * Checks reading of XML clip documents, given as a string or a file path, into a tree of
 * reference-counted element objects. The fixture hands the XML to its serializer, and the tests
 * walk the returned tree through getters and list lookups. Several tests compare the shared count
 * BaseObject::m_activeObjects before and after an operation, so objects made in between have to be
 * released before the second look. Table-driven tests pin down how names, numbers, flags and
 * repeated elements are read, and the last test calls the static parsing helpers directly.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ClipMetadata/ClipElement.h"
#include "ClipMetadata/XmlClipSerializer.h"
#include "Trellick/SDK/IAudioElement.h"
#include "Trellick/SDK/IClipSerializer.h"
#include "Trellick/SDK/IMemoElement.h"
#include "Trellick/SDK/IProxyAudioElement.h"
#include "Trellick/SDK/TrellickSDK.h"
#include "appfw/BaseObject.h"
#include "comptr.h"

using namespace Trellick::SDK;

namespace {

// SDK_TEST_DATA_DIR has to be defined by the build as a narrow string. The slash is added here,
// and the argument test passes the same macro alone as a path.
const std::string kDocumentPath = std::string(SDK_TEST_DATA_DIR) + "/ClipDocument.xml";

// Fetches the list item at index as the interface T. QueryInterface hands out a reference of its
// own, which the returned ComPtr owns, while the pointer from GetElement is not released here and
// so counts as borrowed. T and iid must name the same interface, because the cast to void** hides
// a mismatch from the compiler. A null item leaves the result empty, and a getter chained straight
// onto it would then go through null.
template <class T>
ComPtr<T> At(IDataElementList* pList, int index, const GUID& iid)
{
    ComPtr<T> element;
    if (IDataElement* pElement = pList->GetElement(index))
        pElement->QueryInterface(iid, reinterpret_cast<void**>(&element));
    return element;
}

class ClipSerializerTest : public ::testing::Test
{
protected:
    // The tree read from text, or null when the read fails with hr.
    ComPtr<IClipElement> Read(const std::string& text, HRESULT expected = S_OK)
    {
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns one. A wrong result code is therefore recorded but the test goes
        // on, so the caller has to check the pointer before using it.
        ComPtr<IClipElement> clip;
        EXPECT_EQ(expected, m_serializer->Deserialize(false, text.c_str(), &clip, nullptr)) << text;
        return clip;
    }

    // A document holding the given children of ClipContent.
    ComPtr<IClipElement> ReadContent(const std::string& children)
    {
        // The root carries no xmlns, so these documents have an unrecognised variant and an empty
        // version. Tests of the variant write their own root.
        return Read("<ClipContent>" + children + "</ClipContent>");
    }

    // GoogleTest builds a new fixture object per test, so no serializer is carried from one test
    // to the next. It exists before a test body takes its object count and outlives the final
    // comparison, so it does not change the difference.
    ComPtr<IClipSerializer> m_serializer{new XmlClipSerializer()};
};

TEST_F(ClipSerializerTest, IsCreatedThroughTheClassTable)
{
    const int before = BaseObject::m_activeObjects.load();
    ComPtr<IClipSerializer> serializer;
    ASSERT_EQ(S_OK, TrellickSDK_CreateInstance(CLSID_XmlClipSerializer, IID_IClipSerializer,
                                               reinterpret_cast<void**>(&serializer)));
    // Without this release the object would still be alive at the last comparison, since its
    // ComPtr stays in scope until the test ends.
    serializer.Reset();
    void* pOther = nullptr;
    EXPECT_EQ(E_NOINTERFACE, TrellickSDK_CreateInstance(CLSID_XmlClipSerializer, IID_IDataElement, &pOther));
    EXPECT_EQ(nullptr, pOther);
    // Covers both calls: the released serializer is gone, and refusing IID_IDataElement has left
    // no object behind.
    EXPECT_EQ(before, BaseObject::m_activeObjects.load());
}

TEST_F(ClipSerializerTest, ReadsEveryPartOfADocumentFile)
{
    ComPtr<IClipElement> clip;
    // The first argument selects the meaning of the second: true takes a path, false takes the XML
    // text itself. The null fourth argument is the parent, which is why the root has none below.
    ASSERT_EQ(S_OK, m_serializer->Deserialize(true, kDocumentPath.c_str(), &clip, nullptr));
    EXPECT_EQ(nullptr, clip->GetParentElement());
    EXPECT_EQ(MetadataSpecType::ClipMetadata, clip->GetSpecVer()->GetMetadataSpecType());
    EXPECT_STREQ("v3.1", clip->GetSpecVer()->GetVersion());
    EXPECT_STREQ("A001C002", clip->GetClipName());
    EXPECT_STREQ("MXF", clip->GetFormat());
    EXPECT_STREQ("060A2B340101010501010D4313000000", clip->GetGlobalClipID());
    EXPECT_EQ(300, clip->GetDuration());
    // Comes from an attribute and is not worked out from the 300 above: in the time code table, a
    // Duration of 300 with no attribute gives an empty string.
    EXPECT_STREQ("00:00:10:00", clip->GetDurationTimeCode());
    EXPECT_STREQ("1001/30000", clip->GetEditUnit());
    EXPECT_EQ(7, clip->GetUnusedOffset());

    IRelationElement* pRelation = clip->GetRelation();
    // Stops the test if the part is absent, since the getters below would be called through null.
    // The other ASSERT_NE checks in this test have the same purpose.
    ASSERT_NE(nullptr, pRelation);
    EXPECT_EQ(120, pRelation->GetOffsetInShot());
    EXPECT_STREQ("SHOT-0001", pRelation->GetGlobalShotID());
    ASSERT_NE(nullptr, pRelation->GetTop());
    ASSERT_NE(nullptr, pRelation->GetPrevious());
    ASSERT_NE(nullptr, pRelation->GetNext());
    EXPECT_STREQ("S100", pRelation->GetTop()->GetSerialNo());
    EXPECT_STREQ("A001C003", pRelation->GetNext()->GetClipName());
    EXPECT_STREQ("G1", pRelation->GetPrevious()->GetGlobalClipID());

    IVideoElement* pVideo = clip->GetVideo();
    ASSERT_NE(nullptr, pVideo);
    EXPECT_STREQ("1080/59.94i", pVideo->GetVideoFormat());
    ASSERT_NE(nullptr, pVideo->GetCodec());
    EXPECT_STREQ("MPEG2HD422", pVideo->GetCodec()->GetCodec());
    EXPECT_STREQ("4:2:2", pVideo->GetCodec()->GetAttrClass());
    EXPECT_STREQ("50", pVideo->GetCodec()->GetAttrBitRate());
    // Kept as text, unlike DropFrameFlag below, which is turned into a bool. OnScreenTimecode of
    // the proxy is text as well, so callers compare strings there.
    EXPECT_STREQ("false", pVideo->GetCodec()->GetAttrConsumerDVFlag());
    EXPECT_EQ(1920, pVideo->GetActivePixel());
    EXPECT_EQ(1080, pVideo->GetActiveLine());
    EXPECT_EQ(10, pVideo->GetBitDepth());
    ASSERT_NE(nullptr, pVideo->GetFrameRate());
    EXPECT_STREQ("29.97i", pVideo->GetFrameRate()->GetFrameRate());
    EXPECT_TRUE(pVideo->GetFrameRate()->GetDropFrameFlag());
    EXPECT_STREQ("1", pVideo->GetVFRRatio());
    EXPECT_STREQ("DF", pVideo->GetTimecodeType());
    EXPECT_STREQ("01:00:00;00", pVideo->GetStartTimecode());
    EXPECT_STREQ("01:00:10;00", pVideo->GetEndTimecode());
    EXPECT_STREQ("00000000", pVideo->GetStartBinaryGroup());
    EXPECT_STREQ("none", pVideo->GetPulldown());
    EXPECT_STREQ("16:9", pVideo->GetAspectRatio());
    EXPECT_EQ(12, pVideo->GetUnusedOffset());
    ASSERT_NE(nullptr, pVideo->GetVideoIndex());
    EXPECT_EQ(4096, pVideo->GetVideoIndex()->GetStartByteOffset());
    // Larger than 4294967296, or 2^32, so the value survives only if parsing, storage and getter
    // keep 64 bits.
    EXPECT_EQ(123456789012LL, pVideo->GetVideoIndex()->GetDataSize());
    // The Video element's own attributes are not read.
    EXPECT_FALSE(pVideo->GetAttrValidAudioFlag());
    EXPECT_STREQ("", pVideo->GetAttrCodecClass());

    // The count has to be right before At is used, because a missing item would give an empty
    // pointer for the chained getters to go through.
    ASSERT_EQ(2, clip->GetAudioList()->GetElementCount());
    auto audio = At<IAudioElement>(clip->GetAudioList(), 0, IID_IAudioElement);
    EXPECT_STREQ("LPCM", audio->GetAudioFormat());
    EXPECT_STREQ("PCM", audio->GetCodec()->GetCodec());
    EXPECT_EQ(1, audio->GetChannel());
    EXPECT_EQ(48000, audio->GetSamplingRate());
    EXPECT_EQ(24, audio->GetBitsPerSample());
    EXPECT_EQ(8192, audio->GetAudioIndex()->GetStartByteOffset());
    EXPECT_EQ(2, At<IAudioElement>(clip->GetAudioList(), 1, IID_IAudioElement)->GetChannel());

    IMetadataElement* pMetadata = clip->GetClipMetadata();
    ASSERT_NE(nullptr, pMetadata);
    EXPECT_STREQ("Interview & B-roll", pMetadata->GetUserClipName());
    EXPECT_STREQ("camera", pMetadata->GetDataSource());
    EXPECT_STREQ("OK", pMetadata->GetShotMark());
    EXPECT_STREQ("Ann", pMetadata->GetAccess()->GetCreator());
    EXPECT_STREQ("2024-03-08T08:00:00+09:00", pMetadata->GetAccess()->GetLastUpdateDate());
    EXPECT_STREQ("10042", pMetadata->GetDevice()->GetSerialNo());
    EXPECT_STREQ("QX-9", pMetadata->GetDevice()->GetModelName());
    EXPECT_STREQ("Ann", pMetadata->GetShoot()->GetShooter());
    EXPECT_STREQ("2024-03-07T12:30:10+09:00", pMetadata->GetShoot()->GetEndDate());
    EXPECT_STREQ("Tokyo", pMetadata->GetShoot()->GetLocation()->GetPlaceName());
    EXPECT_STREQ("139.69", pMetadata->GetShoot()->GetLocation()->GetLongitude());
    EXPECT_STREQ("Evening News", pMetadata->GetScenario()->GetProgramName());
    EXPECT_EQ(3u, pMetadata->GetScenario()->GetSceneNumber());
    EXPECT_EQ(12u, pMetadata->GetScenario()->GetTakeNumber());
    EXPECT_STREQ("harbour", pMetadata->GetNews()->GetObject());

    ASSERT_EQ(2, pMetadata->GetMemoList()->GetElementCount());
    auto memo = At<IMemoElement>(pMetadata->GetMemoList(), 0, IID_IMemoElement);
    EXPECT_STREQ("good take", memo->GetText());
    EXPECT_EQ(0, memo->GetMemoID());
    ASSERT_NE(nullptr, memo->GetVoice());
    EXPECT_EQ(16, memo->GetVoice()->GetVoiceBitsPerSample());
    EXPECT_STREQ("mono", memo->GetVoice()->GetRecCondition());
    EXPECT_STREQ("end", At<IMemoElement>(pMetadata->GetMemoList(), 1, IID_IMemoElement)->GetText());

    EXPECT_EQ(5, pMetadata->GetThumbnail()->GetFrameOffset());
    EXPECT_EQ(160, pMetadata->GetThumbnail()->GetWidth());
    EXPECT_STREQ("JPEG", pMetadata->GetThumbnail()->GetThumbnailFormat());

    IProxyElement* pProxy = pMetadata->GetProxy();
    ASSERT_NE(nullptr, pProxy);
    EXPECT_STREQ("MP4", pProxy->GetProxyFormat());
    EXPECT_STREQ("640x360", pProxy->GetProxyVideo()->GetProxyResolution());
    EXPECT_STREQ("true", pProxy->GetProxyVideo()->GetOnScreenTimecode());
    ASSERT_EQ(2, pProxy->GetProxyAudioList()->GetElementCount());
    // The proxy's channel is text while an audio element's own channel is an integer, hence the
    // quoted 2 here and the plain 2 above.
    EXPECT_STREQ("2", At<IProxyAudioElement>(pProxy->GetProxyAudioList(), 1, IID_IProxyAudioElement)
                          ->GetOriginalChannel());
}

TEST_F(ClipSerializerTest, RootNamesTheDocumentAndItsVariant)
{
    // ClipContent may be the root itself or a direct child of the root, with a sibling in front of
    // it; one level deeper, as in ClipMain/x/ClipContent, it is not found. Names are matched by
    // case, so clipcontent fails, and so does the prefixed q:ClipContent. Variant and version come
    // from the root's namespace even when the inner ClipContent declares another: the row with
    // v1.0 outside and v2.0 inside yields v1.0. An unrecognised namespace still reads, with an
    // empty version.
    const struct
    {
        const char* xml;
        HRESULT expected;
        MetadataSpecType variant;
        const char* version;
    } cases[] = {
        {"<ClipContent><ClipName>A001C002</ClipName></ClipContent>", S_OK, MetadataSpecType::NotRecognised, ""},
        {"<QuorMain xmlns='urn:schemas-Tessmark:Quor:ClipMetadata:v3.1'><x/><ClipContent>"
         "<ClipName>A001C002</ClipName></ClipContent></QuorMain>",
         S_OK, MetadataSpecType::ClipMetadata, "v3.1"},
        {"<ClipMain xmlns='urn:schemas-Tessmark:Quor:ClipMetadata:Dorvex:v1.0'><ClipContent "
         "xmlns='urn:schemas-Tessmark:Quor:ClipMetadata:Silvane:v2.0'><ClipName>A001C002</ClipName>"
         "</ClipContent></ClipMain>",
         S_OK, MetadataSpecType::Dorvex, "v1.0"},
        {"<ClipContent xmlns='urn:x:y'><ClipName>A001C002</ClipName></ClipContent>", S_OK,
         MetadataSpecType::NotRecognised, ""},
        {"<ClipMain><Other/></ClipMain>", E_FAIL, MetadataSpecType::NotRecognised, ""},
        {"<ClipMain><x><ClipContent/></x></ClipMain>", E_FAIL, MetadataSpecType::NotRecognised, ""},
        {"<!-- only a comment -->", E_FAIL, MetadataSpecType::NotRecognised, ""},
        {"<?xml version='1.0'?>", E_FAIL, MetadataSpecType::NotRecognised, ""},
        {"not xml at all", E_FAIL, MetadataSpecType::NotRecognised, ""},
        {"<ClipContent><ClipName>A001C002</ClipName>", E_FAIL, MetadataSpecType::NotRecognised, ""},
        {"<clipcontent/>", E_FAIL, MetadataSpecType::NotRecognised, ""},
        {"<q:ClipContent xmlns:q='urn:schemas-Tessmark:Quor:ClipMetadata:v3.1'/>", E_FAIL, MetadataSpecType::NotRecognised, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.xml);
        const int before = BaseObject::m_activeObjects.load();
        ComPtr<IClipElement> clip = Read(c.xml, c.expected);
        // Rows that expect failure end here, so their variant and version columns are filler and
        // are not compared. Among them are documents without a root element, such as a lone
        // comment or declaration, and a ClipContent left unclosed after a complete ClipName.
        if (FAILED(c.expected))
        {
            EXPECT_FALSE(clip);
            EXPECT_EQ(before, BaseObject::m_activeObjects.load()); // a failed read leaves no tree
            continue;
        }
        // A failed ASSERT leaves the whole test body, not just this pass of the loop, so the rows
        // after a null tree are not run.
        ASSERT_TRUE(clip);
        EXPECT_STREQ("A001C002", clip->GetClipName());
        EXPECT_EQ(c.variant, clip->GetSpecVer()->GetMetadataSpecType());
        EXPECT_STREQ(c.version, clip->GetSpecVer()->GetVersion());
    }
}

TEST_F(ClipSerializerTest, DurationTimeCodeComesFromDurationOrTheFirstTimecode)
{
    // A time code on Duration wins wherever it stands: 00:00:10:00 holds against a later EditUnit,
    // and 00:00:05:00, given in an attribute named Duration, replaces the 01:00:00:00 of an
    // earlier EditUnit. Without one on Duration, the first timecode attribute in document order
    // counts, so EditUnit beats the Format after it, and even an Unknown element can supply it.
    // With no such attribute the result is an empty string.
    const struct
    {
        const char* children;
        const char* timeCode;
    } cases[] = {
        {"<Duration timecode='00:00:10:00'>300</Duration><EditUnit timecode='01:00:00:00'/>", "00:00:10:00"},
        {"<EditUnit timecode='01:00:00:00'/><Format timecode='02:00:00:00'/>", "01:00:00:00"},
        {"<EditUnit timecode='01:00:00:00'/><Duration Duration='00:00:05:00'>1</Duration>", "00:00:05:00"},
        {"<Unknown timecode='03:00:00:00'/>", "03:00:00:00"},
        {"<Duration>300</Duration>", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.children);
        ComPtr<IClipElement> clip = ReadContent(c.children);
        ASSERT_TRUE(clip);
        EXPECT_STREQ(c.timeCode, clip->GetDurationTimeCode());
    }
}

TEST_F(ClipSerializerTest, NumbersReadAsFarAsTheirDigitsGo)
{
    // Leading blanks and a sign are accepted and reading stops at the first other character, so
    // -42s gives -42 and 0x10 gives 0. ActivePixel is narrowed to 32 bits: 4294967297 is 2^32 + 1
    // and gives 1. Overflow differs by field: a Duration beyond 64 bits falls back to 0, while a
    // far too large SceneNo. ends at 4294967295. SceneNo. also wraps, so -1 gives 4294967295 and
    // 4294967299 gives 3.
    const struct
    {
        const char* children;
        long long duration;
        int width;
        int activePixel;
        unsigned int scene;
    } cases[] = {
        {"<Duration>abc</Duration>", 0, 0, 0, 0},
        {"<Duration> -42s</Duration><Thumbnail><Width>12px</Width></Thumbnail>", -42, 12, 0, 0},
        {"<EssenceList><Video><ActivePixel>4294967297</ActivePixel></Video></EssenceList>", 0, 0, 1, 0},
        {"<Duration>99999999999999999999</Duration>", 0, 0, 0, 0},
        {"<Duration>0x10</Duration>", 0, 0, 0, 0},
        {"<ClipMetadata><Scenario><SceneNo.>-1</SceneNo.></Scenario></ClipMetadata>", 0, 0, 0, 4294967295u},
        {"<ClipMetadata><Scenario><SceneNo.>99999999999999999999999</SceneNo.></Scenario></ClipMetadata>", 0, 0,
         0, 4294967295u},
        {"<ClipMetadata><Scenario><SceneNo.>4294967299</SceneNo.></Scenario></ClipMetadata>", 0, 0, 0, 3},
        {"<ClipMetadata><Scenario><SceneNo.>x</SceneNo.></Scenario></ClipMetadata>", 0, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.children);
        ComPtr<IClipElement> clip = ReadContent(c.children);
        ASSERT_TRUE(clip);
        EXPECT_EQ(c.duration, clip->GetDuration());
        IMetadataElement* pMetadata = clip->GetClipMetadata();
        // Rows build just some of the parts. The null checks keep the absent ones from being
        // dereferenced, and the zeros in their columns are then not compared.
        if (pMetadata != nullptr && pMetadata->GetScenario() != nullptr)
        {
            EXPECT_EQ(c.scene, pMetadata->GetScenario()->GetSceneNumber());
        }
        if (pMetadata != nullptr && pMetadata->GetThumbnail() != nullptr)
        {
            EXPECT_EQ(c.width, pMetadata->GetThumbnail()->GetWidth());
        }
        if (clip->GetVideo() != nullptr)
        {
            EXPECT_EQ(c.activePixel, clip->GetVideo()->GetActivePixel());
        }
    }
}

TEST_F(ClipSerializerTest, ValueIsTheFirstChildNode)
{
    // The value is whatever the first child node holds: text with its blanks kept, the words of a
    // comment, the name of a nested element, or CDATA content as written. Entities in plain text
    // are decoded, and character reference 65 becomes the letter A. A repeated ClipName replaces
    // the earlier value, but an empty one has no child node and leaves the earlier value in place.
    const struct
    {
        const char* children;
        const char* name;
    } cases[] = {
        {"<ClipName> A 1 </ClipName>", " A 1 "},
        {"<ClipName><!--note-->A</ClipName>", "note"},
        {"<ClipName><b>A</b></ClipName>", "b"},
        {"<ClipName><![CDATA[<A>]]></ClipName>", "<A>"},
        {"<ClipName>&lt;A&gt;&#65;</ClipName>", "<A>A"},
        {"<ClipName>first</ClipName><ClipName/>", "first"},
        {"<ClipName>first</ClipName><ClipName>last</ClipName>", "last"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.children);
        ComPtr<IClipElement> clip = ReadContent(c.children);
        ASSERT_TRUE(clip);
        EXPECT_STREQ(c.name, clip->GetClipName());
    }

    // An empty Channel has no child node to read, so the number stays 0, while the Audio around it
    // still becomes a list item.
    ComPtr<IClipElement> clip = ReadContent("<EssenceList><Audio><Channel/></Audio></EssenceList>");
    EXPECT_EQ(0, At<IAudioElement>(clip->GetAudioList(), 0, IID_IAudioElement)->GetChannel());
}

TEST_F(ClipSerializerTest, RepeatedElementsAppendOrReplace)
{
    ComPtr<IClipElement> clip = ReadContent(
        "<EssenceList><Video><VideoFormat>A</VideoFormat><BitDepth>8</BitDepth></Video>"
        "<Audio><Channel>1</Channel></Audio><Video><VideoFormat>B</VideoFormat></Video>"
        "<Audio><Channel>2</Channel></Audio></EssenceList>"
        "<ClipMetadata><MemoList><Memo><Text>1</Text></Memo><Other/><Memo><Text>2</Text></Memo></MemoList>"
        "<MemoList><Memo><Text>3</Text></Memo></MemoList></ClipMetadata>");
    ASSERT_TRUE(clip);
    EXPECT_STREQ("B", clip->GetVideo()->GetVideoFormat());
    // BitDepth occurs in the first Video alone, so its 8 surviving beside VideoFormat B shows that
    // the second Video is read over the first and changes just the fields it names.
    EXPECT_EQ(8, clip->GetVideo()->GetBitDepth());
    // Audio parts are appended even with a Video between them, so channel 2 lands at index 1.
    ASSERT_EQ(2, clip->GetAudioList()->GetElementCount());
    EXPECT_EQ(2, At<IAudioElement>(clip->GetAudioList(), 1, IID_IAudioElement)->GetChannel());
    IDataElementList* pMemos = clip->GetClipMetadata()->GetMemoList();
    // Two memos from the first list and one from the second: a repeated MemoList adds to the same
    // list, and the Other between the memos takes no slot.
    ASSERT_EQ(3, pMemos->GetElementCount());
    EXPECT_STREQ("3", At<IMemoElement>(pMemos, 2, IID_IMemoElement)->GetText());
}

TEST_F(ClipSerializerTest, DropFrameFlagIsTrueOrFalseInAnyCase)
{
    // The word true counts whatever its case; other text, including 1 and the empty string, gives
    // false. This matches BoolParse with a fallback of false, which the last test exercises by
    // itself.
    const struct
    {
        const char* attribute;
        bool flag;
    } cases[] = {{"TRUE", true}, {"True", true}, {"yes", false}, {"false", false}, {"", false}, {"1", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        ComPtr<IClipElement> clip = ReadContent(std::string("<EssenceList><Video><FrameRate DropFrameFlag='") +
                                                c.attribute + "'>29.97p</FrameRate></Video></EssenceList>");
        IFrameRateElement* pFrameRate = clip->GetVideo()->GetFrameRate();
        EXPECT_STREQ("29.97p", pFrameRate->GetFrameRate());
        EXPECT_EQ(c.flag, pFrameRate->GetDropFrameFlag());
    }
}

TEST_F(ClipSerializerTest, HostileDocumentsFailCleanlyOrReadWhatTheyCan)
{
    // Opens 5000 nested elements, 50000 characters in all, and closes none of them, so the closing
    // ClipContent tag also meets the wrong open element.
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<Relation>";
    // Failure is expected where the structure breaks: unclosed nesting or an attribute given
    // twice. Damage inside text does not stop the read, be it an unknown entity, impossible
    // character references or bytes that are not UTF-8, and neither does a second root element.
    // The third row puts a Next in a Next and repeats parts without content, so the reader must
    // cope with empty and duplicate elements. The long name has 1 << 20, that is 1048576,
    // characters.
    const struct
    {
        // Owns its characters, because some rows are built by concatenation and a const char* into
        // such a temporary would dangle once the table is initialised.
        std::string xml;
        HRESULT expected;
    } cases[] = {
        {"<ClipContent>" + deep + "</ClipContent>", E_FAIL},
        {"<ClipContent><ClipName>" + std::string(1 << 20, 'x') + "</ClipName></ClipContent>", S_OK},
        {"<ClipContent><Relation><Connection><Top/><Top/><Next><Next/></Next></Connection></Relation>"
         "<EssenceList><Audio/><Audio><AudioIndex/><AudioIndex/></Audio></EssenceList>"
         "<ClipMetadata><Proxy><ProxyElementList><ProxyAudio/><ProxyVideo/></ProxyElementList></Proxy>"
         "<Shoot><Location/><Location/></Shoot><MemoList><Memo><Voice/></Memo></MemoList></ClipMetadata>"
         "</ClipContent>",
         S_OK},
        {"<ClipContent><ClipName>&unknown;</ClipName></ClipContent>", S_OK},
        {"<ClipContent><ClipName>&#xFFFFFFFF;&#0;</ClipName></ClipContent>", S_OK},
        {"<ClipContent/><ClipContent/>", S_OK},
        {std::string("<ClipContent><ClipName>a\xff\xfe</ClipName></ClipContent>"), S_OK},
        {"<ClipContent a='1' a='2'/>", E_FAIL},
    };
    for (const auto& c : cases)
    {
        // Cuts the label to 80 characters; the row with the long name would otherwise print about
        // a megabyte on failure.
        SCOPED_TRACE(c.xml.substr(0, 80));
        const int before = BaseObject::m_activeObjects.load();
        {
            // The inner block ends the life of this ComPtr before the count is compared. Declared
            // outside it, a tree from a successful read would still be counted.
            ComPtr<IClipElement> clip;
            EXPECT_EQ(c.expected, m_serializer->Deserialize(false, c.xml.c_str(), &clip, nullptr));
            EXPECT_EQ(SUCCEEDED(c.expected), static_cast<bool>(clip));
        }
        EXPECT_EQ(before, BaseObject::m_activeObjects.load());
    }
}

TEST_F(ClipSerializerTest, DeserializeChecksItsArguments)
{
    // A non-null marker shows that a failed call clears the output: had pClip started as null, the
    // nullptr checks would prove nothing. It is a raw pointer because a ComPtr would try to
    // release address 1.
    IClipElement* pClip = reinterpret_cast<IClipElement*>(1);
    EXPECT_EQ(E_POINTER, m_serializer->Deserialize(false, "<ClipContent/>", nullptr, nullptr));
    EXPECT_EQ(E_POINTER, m_serializer->Deserialize(false, nullptr, &pClip, nullptr));
    EXPECT_EQ(nullptr, pClip);
    pClip = reinterpret_cast<IClipElement*>(1);
    // An empty string is an invalid argument for text and path alike, whereas a path that cannot
    // be read is a plain failure.
    EXPECT_EQ(E_INVALIDARG, m_serializer->Deserialize(false, "", &pClip, nullptr));
    EXPECT_EQ(nullptr, pClip);
    EXPECT_EQ(E_INVALIDARG, m_serializer->Deserialize(true, "", &pClip, nullptr));
    EXPECT_EQ(E_FAIL, m_serializer->Deserialize(true, "/nonexistent/ClipDocument.xml", &pClip, nullptr));
    EXPECT_EQ(nullptr, pClip);
    EXPECT_EQ(E_FAIL, m_serializer->Deserialize(true, SDK_TEST_DATA_DIR, &pClip, nullptr)); // a directory
}

TEST_F(ClipSerializerTest, ParentBecomesTheRootsParentWithoutAReference)
{
    ComPtr<IClipElement> parent(new ClipElement(nullptr));
    ComPtr<IDataElement> parentPart;
    ASSERT_EQ(S_OK, parent.As(IID_IDataElement, parentPart));
    // Declared after parent, so it is destroyed first. That order matters, because the tree points
    // to its parent without holding a reference that would keep it alive.
    ComPtr<IClipElement> clip;
    ASSERT_EQ(S_OK, m_serializer->Deserialize(false, "<ClipContent/>", &clip, parentPart));
    EXPECT_EQ(parentPart.Get(), clip->GetParentElement());
    EXPECT_EQ(3u, parentPart->AddRef()); // parent, parentPart and this call: none taken by the read
    // Gives back the reference taken by the probe above; otherwise the parent would never be
    // destroyed.
    parentPart->Release();
}

TEST_F(ClipSerializerTest, WritingIsNotOffered)
{
    ComPtr<IClipElement> clip = ReadContent("<ClipName>A</ClipName>");
    const std::string path = testing::TempDir() + "clip-serializer-out.xml";
    // Removes a leftover from an earlier run, so that the failed fopen below shows that Serialize
    // made no file.
    std::remove(path.c_str());
    EXPECT_EQ(E_NOTIMPL, m_serializer->Serialize(clip, path.c_str()));
    EXPECT_EQ(nullptr, std::fopen(path.c_str(), "r"));
    // Arguments are checked before E_NOTIMPL is returned, so a bad path or a null clip is reported
    // as such even though nothing is ever written.
    EXPECT_EQ(E_INVALIDARG, m_serializer->Serialize(clip, ""));
    EXPECT_EQ(E_POINTER, m_serializer->Serialize(clip, static_cast<const char*>(nullptr)));
    EXPECT_EQ(E_POINTER, m_serializer->Serialize(nullptr, path.c_str()));

    char buffer[16];
    // The marker -1 is still there after the call, so the out value is left alone and callers
    // cannot take a required size from it.
    int needed = -1;
    EXPECT_EQ(E_NOTIMPL, m_serializer->Serialize(clip, buffer, sizeof(buffer), &needed));
    EXPECT_EQ(-1, needed);
    EXPECT_EQ(E_POINTER, m_serializer->Serialize(nullptr, buffer, sizeof(buffer), &needed));
}

TEST(ClipSerializerParseTest, IntegersAndFlags)
{
    // IntParse gives the low 32 bits of the 64-bit result: 4294967297 is 2^32 + 1 and becomes 1,
    // and 9223372036854775807 has its low 32 bits set and becomes -1. One step past either 64-bit
    // limit gives the fallback in both functions, as do text without digits and the base 1.
    const struct
    {
        const char* text;
        int base;
        long long as64;
        int as32;
    } numbers[] = {
        {"42", 10, 42, 42},
        {"  +7x", 10, 7, 7},
        {"-12", 10, -12, -12},
        {"4294967297", 10, 4294967297LL, 1},
        {"9223372036854775807", 10, 9223372036854775807LL, -1},
        {"9223372036854775808", 10, -99, -99},
        {"-9223372036854775809", 10, -99, -99},
        {"ff", 16, 255, 255},
        {"", 10, -99, -99},
        {"-", 10, -99, -99},
        {"abc", 10, -99, -99},
        {"12", 1, -99, -99},
    };
    for (const auto& n : numbers)
    {
        SCOPED_TRACE(n.text);
        // The fallback -99 equals none of the parsed values in the table, so seeing it means that
        // the text or the base was refused.
        EXPECT_EQ(n.as64, ClipSerializer::IntParse64(n.text, -99, n.base));
        EXPECT_EQ(n.as32, ClipSerializer::IntParse(n.text, -99, n.base));
    }
    EXPECT_EQ(5, ClipSerializer::IntParse(nullptr, 5, 10));

    // In the first two calls the fallback is the opposite of the expected answer, so the text
    // itself must have decided. For yes, a leading blank or null the fallback comes back instead;
    // unlike the integer readers, BoolParse does not skip blanks.
    EXPECT_TRUE(ClipSerializer::BoolParse("tRuE", false));
    EXPECT_FALSE(ClipSerializer::BoolParse("FALSE", true));
    EXPECT_TRUE(ClipSerializer::BoolParse("yes", true));
    EXPECT_FALSE(ClipSerializer::BoolParse(" true", false));
    EXPECT_TRUE(ClipSerializer::BoolParse(nullptr, true));
}

} // namespace
