/*
 * Builds a metadata tree from a clip element and checks how children are created, replaced,
 * detached and freed. A parent owns its children, and each child points back to its parent's
 * IDataElement part. Values are stored without range checks, apart from null strings and unknown
 * schema types. The version element ties a namespace string to a schema type and a version:
 * setting the string derives the other two, and setting the type writes the string.
 */
#include <gtest/gtest.h>

#include "ClipMetadata/ClipElement.h"
#include "ClipMetadata/ClipVersionElement.h"
#include "ClipMetadata/MetadataElement.h"
#include "ClipMetadata/ScenarioElement.h"
#include "Trellick/SDK/IAudioElement.h"
#include "Trellick/SDK/IMemoElement.h"
#include "appfw/BaseObject.h"
#include "comptr.h"

using namespace Trellick::SDK;

namespace {

// The IDataElement part of an element: what its children see as their parent.
IDataElement* ElementPart(IUnknown* pObject)
{
    // This local reference ends on return, so the result is good only for comparing while the
    // object is held elsewhere.
    ComPtr<IDataElement> part;
    pObject->QueryInterface(IID_IDataElement, reinterpret_cast<void**>(&part));
    return part.Get();
}

class ElementTreeTest : public ::testing::Test
{
protected:
    // The test framework builds a new fixture for each test, so each one starts with an untouched
    // root that has no parent.
    ComPtr<IClipElement> m_clip{new ClipElement(nullptr)};
};

TEST_F(ElementTreeTest, NewClipHoldsOnlyItsVersionAndAudioList)
{
    // Made together with the clip, as is the audio list, so callers can use both without a Create
    // call.
    IClipVersionElement* pVersion = m_clip->GetSpecVer();
    ASSERT_NE(nullptr, pVersion);
    EXPECT_STREQ("", pVersion->GetURN());
    EXPECT_EQ(MetadataSpecType::NotRecognised, pVersion->GetMetadataSpecType());
    EXPECT_STREQ("", pVersion->GetVersion());
    EXPECT_EQ(ElementPart(m_clip.Get()), pVersion->GetParentElement());

    IDataElementList* pAudio = m_clip->GetAudioList();
    ASSERT_NE(nullptr, pAudio);
    EXPECT_EQ(0, pAudio->GetElementCount());
    EXPECT_EQ(40, static_cast<int>(pAudio->GetElementType()));
    EXPECT_EQ(ElementPart(m_clip.Get()), pAudio->GetParentElement());

    // Optional children stay null until they are asked for, so readers have to check before they
    // follow them.
    EXPECT_EQ(nullptr, m_clip->GetRelation());
    EXPECT_EQ(nullptr, m_clip->GetVideo());
    EXPECT_EQ(nullptr, m_clip->GetClipMetadata());
    EXPECT_STREQ("", m_clip->GetClipName());
    EXPECT_STREQ("", m_clip->GetDurationTimeCode());
    EXPECT_EQ(0, m_clip->GetDuration());
    EXPECT_EQ(0, m_clip->GetUnusedOffset());
}

TEST_F(ElementTreeTest, CreateMakesAChildOnceAndNeedsAnOutPointer)
{
    // The null is refused before the child is made, so a failed call leaves the tree unchanged.
    EXPECT_EQ(E_POINTER, m_clip->CreateVideo(nullptr));
    EXPECT_EQ(nullptr, m_clip->GetVideo());

    ComPtr<IVideoElement> first;
    ComPtr<IVideoElement> second;
    EXPECT_EQ(S_OK, m_clip->CreateVideo(&first));
    // S_FALSE marks a child that already existed; the caller still receives a reference to it.
    EXPECT_EQ(S_FALSE, m_clip->CreateVideo(&second));
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(first.Get(), m_clip->GetVideo());
    EXPECT_EQ(ElementPart(m_clip.Get()), first->GetParentElement());
    EXPECT_FALSE(first->GetAttrValidAudioFlag());
    EXPECT_STREQ("", first->GetAttrCodecClass());

    EXPECT_EQ(S_FALSE, m_clip->DeleteRelation());
    EXPECT_EQ(S_OK, m_clip->DeleteVideo());
    EXPECT_EQ(nullptr, m_clip->GetVideo());
    EXPECT_EQ(S_FALSE, m_clip->DeleteVideo());

    // The caller's reference keeps the detached child alive and usable.
    EXPECT_EQ(S_OK, first->SetVideoFormat("1080i"));
    EXPECT_STREQ("1080i", first->GetVideoFormat());

    // A new one is a fresh, empty child.
    ComPtr<IVideoElement> fresh;
    EXPECT_EQ(S_OK, m_clip->CreateVideo(&fresh));
    EXPECT_NE(first.Get(), fresh.Get());
    EXPECT_STREQ("", fresh->GetVideoFormat());
}

TEST_F(ElementTreeTest, ValuesAreStoredAsGiven)
{
    ComPtr<IMetadataElement> metadata;
    ASSERT_EQ(S_OK, m_clip->CreateClipMetadata(&metadata));
    ComPtr<IScenarioElement> scenario;
    ASSERT_EQ(S_OK, metadata->CreateScenario(&scenario));
    // The largest 32-bit unsigned value, which would come back changed if it passed through a
    // signed or narrower type.
    EXPECT_EQ(S_OK, scenario->SetSceneNumber(4294967295u));
    EXPECT_EQ(4294967295u, scenario->GetSceneNumber());

    ComPtr<IAudioElement> audio;
    ASSERT_EQ(S_OK, m_clip->GetAudioList()->InsertElement(-1, IID_IAudioElement, reinterpret_cast<void**>(&audio)));
    EXPECT_EQ(S_OK, audio->SetChannel(-1));
    EXPECT_EQ(-1, audio->GetChannel());
    // A list child has the list as its parent, so reaching the clip from here takes two steps
    // upwards.
    EXPECT_EQ(ElementPart(m_clip->GetAudioList()), audio->GetParentElement());

    // The lowest 64-bit value, written as a subtraction because its positive half,
    // 9223372036854775808, does not fit in a long long literal.
    EXPECT_EQ(S_OK, m_clip->SetDuration(-9223372036854775807LL - 1));
    EXPECT_EQ(-9223372036854775807LL - 1, m_clip->GetDuration());

    EXPECT_EQ(S_OK, m_clip->SetClipName("A001C002"));
    // Null is refused and the name set just before stays.
    EXPECT_EQ(E_POINTER, m_clip->SetClipName(nullptr));
    EXPECT_STREQ("A001C002", m_clip->GetClipName());
}

TEST_F(ElementTreeTest, NamespaceNamesTheSchemaVariant)
{
    const struct
    {
        // The string is split at colons. Five parts mean the plain variant with the last part as
        // version; with six, the fifth names the variant and the sixth is the version. Other
        // counts are not recognised, as with urn:x:y (three) and the last row (seven). Empty parts
        // are skipped: a::b:c:d:e counts as five and gives version e.
        const char* urn;
        MetadataSpecType variant;
        const char* version;
    } cases[] = {
        {"urn:schemas-Tessmark:Quor:ClipMetadata:v3.1", MetadataSpecType::ClipMetadata, "v3.1"},
        {"urn:schemas-Tessmark:Quor:ClipMetadata:Dorvex:v1.0", MetadataSpecType::Dorvex, "v1.0"},
        {"urn:schemas-Tessmark:Quor:ClipMetadata:Silvane:v2.0", MetadataSpecType::Silvane, "v2.0"},
        {"urn:schemas-Tessmark:Quor:ClipMetadata:Other:v2.0", MetadataSpecType::NotRecognised, ""},
        {"a:b:c:d:e", MetadataSpecType::ClipMetadata, "e"},
        {"a::b:c:d:e", MetadataSpecType::ClipMetadata, "e"},
        {"urn:x:y", MetadataSpecType::NotRecognised, ""},
        {"", MetadataSpecType::NotRecognised, ""},
        {"a:b:c:d:Dorvex:v:w", MetadataSpecType::NotRecognised, ""},
    };
    IClipVersionElement* pVersion = m_clip->GetSpecVer();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.urn);
        // Sets a recognised namespace first, so a row that expects no variant and an empty version
        // shows that the old values were cleared rather than kept.
        pVersion->SetURN("urn:schemas-Tessmark:Quor:ClipMetadata:v3.1");
        // An unrecognised namespace is still accepted and stored as given; only the derived type
        // and version show that it was not understood.
        EXPECT_EQ(S_OK, pVersion->SetURN(c.urn));
        EXPECT_STREQ(c.urn, pVersion->GetURN());
        EXPECT_EQ(c.variant, pVersion->GetMetadataSpecType());
        EXPECT_STREQ(c.version, pVersion->GetVersion());
    }
    EXPECT_EQ(E_POINTER, pVersion->SetURN(nullptr));
    // The refused null leaves the string from the last table row, so this line has to follow any
    // change to that row.
    EXPECT_STREQ("a:b:c:d:Dorvex:v:w", pVersion->GetURN());
}

TEST_F(ElementTreeTest, SpecTypeWritesItsNamespace)
{
    IClipVersionElement* pVersion = m_clip->GetSpecVer();
    EXPECT_EQ(S_OK, pVersion->SetMetadataSpecType(MetadataSpecType::Dorvex));
    // The type alone decides the whole string, including the version at its end.
    EXPECT_STREQ("urn:schemas-Tessmark:Quor:ClipMetadata:Dorvex:v1.0", pVersion->GetURN());
    EXPECT_EQ(MetadataSpecType::Dorvex, pVersion->GetMetadataSpecType());
    EXPECT_STREQ("v1.0", pVersion->GetVersion());

    for (int refused : {0, 4, -1})
    {
        // The casts make values that callers should not pass; the refusal must come before
        // anything is written, so the type set earlier remains.
        EXPECT_EQ(E_INVALIDARG, pVersion->SetMetadataSpecType(static_cast<MetadataSpecType>(refused)));
        EXPECT_EQ(MetadataSpecType::Dorvex, pVersion->GetMetadataSpecType());
    }

    EXPECT_EQ(S_OK, pVersion->SetVersion("x"));
    EXPECT_STREQ("x", pVersion->GetVersion());
    // The version is set on its own and is not written into the namespace, so the two can disagree
    // until the namespace is set again.
    EXPECT_STREQ("urn:schemas-Tessmark:Quor:ClipMetadata:Dorvex:v1.0", pVersion->GetURN());
    EXPECT_EQ(MetadataSpecType::Dorvex, pVersion->GetMetadataSpecType());
}

TEST_F(ElementTreeTest, ReleasingTheRootFreesTheWholeTree)
{
    const int before = BaseObject::m_activeObjects.load();
    {
        // A separate root instead of the fixture's, because it has to be freed before the count is
        // compared.
        ComPtr<IClipElement> clip(new ClipElement(nullptr));
        ComPtr<IMetadataElement> metadata;
        clip->CreateClipMetadata(&metadata);
        ComPtr<IMemoElement> memo;
        // The memo list comes with the metadata element, and its pointer is only borrowed, so it
        // is not released here.
        metadata->GetMemoList()->InsertElement(-1, IID_IMemoElement, reinterpret_cast<void**>(&memo));
        ComPtr<IVoiceElement> voice;
        memo->CreateVoice(&voice);
        ComPtr<IProxyElement> proxy;
        metadata->CreateProxy(&proxy);
        IDataElement* pAudio = nullptr;
        proxy->GetProxyAudioList()->InsertElement(-1, &pAudio);
        // A raw pointer takes the caller's reference, which must be given back by hand or the
        // count would stay too high.
        pAudio->Release();
        EXPECT_EQ(ElementPart(memo.Get()), voice->GetParentElement());
        EXPECT_EQ(ElementPart(metadata->GetMemoList()), memo->GetParentElement());
    }
    // The locals release their references first and the root goes last. A child that held a
    // counted reference to its parent would form a cycle, and the count would not return to its
    // earlier value.
    EXPECT_EQ(before, BaseObject::m_activeObjects.load());
}

} // namespace
