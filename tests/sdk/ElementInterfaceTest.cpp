/*
 * Runs the same checks over a table that pairs each element and list class with a factory, an
 * interface id and a type code. Each test walks the table, makes an object through the factory and
 * queries it through COM: the right interface must lead back to the same object, foreign ones must
 * be refused, and releasing the object must free all it created. A new class is covered by adding
 * one row. Since type codes repeat, the interface id is what tells the classes apart.
 */
#include <gtest/gtest.h>

#include "ClipMetadata/AccessElement.h"
#include "ClipMetadata/AudioElement.h"
#include "ClipMetadata/AudioElementList.h"
#include "ClipMetadata/ClipElement.h"
#include "ClipMetadata/ClipVersionElement.h"
#include "ClipMetadata/CodecElement.h"
#include "ClipMetadata/ConnectionElement.h"
#include "ClipMetadata/DeviceElement.h"
#include "ClipMetadata/FrameRateElement.h"
#include "ClipMetadata/IndexElement.h"
#include "ClipMetadata/LocationElement.h"
#include "ClipMetadata/MemoElement.h"
#include "ClipMetadata/MemoElementList.h"
#include "ClipMetadata/MetadataElement.h"
#include "ClipMetadata/NewsElement.h"
#include "ClipMetadata/ProxyAudioElement.h"
#include "ClipMetadata/ProxyAudioElementList.h"
#include "ClipMetadata/ProxyElement.h"
#include "ClipMetadata/ProxyVideoElement.h"
#include "ClipMetadata/RelationElement.h"
#include "ClipMetadata/ScenarioElement.h"
#include "ClipMetadata/ShootElement.h"
#include "ClipMetadata/ThumbnailElement.h"
#include "ClipMetadata/VideoElement.h"
#include "ClipMetadata/VoiceElement.h"
#include "Entry/ClipContentElement.h"
#include "Entry/ClipEntryElement.h"
#include "Entry/ClipEntryElementList.h"
#include "Entry/ClipFilesElement.h"
#include "Entry/EntryCategoryElement.h"
#include "Entry/EntryLinkElement.h"
#include "Entry/EntryLinkElementList.h"
#include "Entry/FileEntryElement.h"
#include "Entry/ShotEntryElement.h"
#include "Entry/ShotEntryElementList.h"
#include "Entry/ShotNumberElement.h"
#include "Entry/UserElement.h"
#include "Trellick/SDK/IClipSerializer.h"
#include "appfw/BaseObject.h"
#include "comptr.h"

using namespace Trellick::SDK;

namespace {

// Gives classes with different types one common function signature, so that the table can store a
// plain function pointer for each.
template <class T>
ComPtr<IDataElement> Make()
{
    // AsElement picks the IDataElement part, because a class may reach that interface by more than
    // one base and a direct conversion could be ambiguous or give another address.
    return ComPtr<IDataElement>((new T(nullptr))->AsElement());
}

// One row of the table. It holds no live object, only the means to make one, so the table itself
// adds nothing to the count of active objects.
struct ElementClass
{
    const char* name;
    ComPtr<IDataElement> (*make)();
    // A reference to the GUID constant, so the constant must outlive the table. The list classes
    // all give IID_IDataElementList here.
    const GUID& iid;
    // Not unique: 55 appears for the video, shoot, scenario, voice, thumbnail and proxy audio
    // elements, and 22 for both the shot entry and the shot number. Code that needs the exact
    // class has to query for its interface.
    int typeCode;
};

// Every element and list class: its own interface and the type code it reports.
const ElementClass kClasses[] = {
    {"ClipElement", Make<ClipElement>, IID_IClipElement, 32},
    {"ClipVersionElement", Make<ClipVersionElement>, IID_IClipVersionElement, 33},
    {"RelationElement", Make<RelationElement>, IID_IRelationElement, 34},
    {"ConnectionElement", Make<ConnectionElement>, IID_IConnectionElement, 35},
    {"VideoElement", Make<VideoElement>, IID_IVideoElement, 55},
    {"FrameRateElement", Make<FrameRateElement>, IID_IFrameRateElement, 37},
    {"CodecElement", Make<CodecElement>, IID_ICodecElement, 38},
    {"AudioElement", Make<AudioElement>, IID_IAudioElement, 39},
    {"IndexElement", Make<IndexElement>, IID_IIndexElement, 41},
    {"MetadataElement", Make<MetadataElement>, IID_IMetadataElement, 42},
    {"AccessElement", Make<AccessElement>, IID_IAccessElement, 43},
    {"DeviceElement", Make<DeviceElement>, IID_IDeviceElement, 44},
    {"ShootElement", Make<ShootElement>, IID_IShootElement, 55},
    {"LocationElement", Make<LocationElement>, IID_ILocationElement, 46},
    {"ScenarioElement", Make<ScenarioElement>, IID_IScenarioElement, 55},
    {"NewsElement", Make<NewsElement>, IID_INewsElement, 48},
    {"MemoElement", Make<MemoElement>, IID_IMemoElement, 49},
    {"VoiceElement", Make<VoiceElement>, IID_IVoiceElement, 55},
    {"ThumbnailElement", Make<ThumbnailElement>, IID_IThumbnailElement, 55},
    {"ProxyElement", Make<ProxyElement>, IID_IProxyElement, 53},
    {"ProxyVideoElement", Make<ProxyVideoElement>, IID_IProxyVideoElement, 54},
    {"ProxyAudioElement", Make<ProxyAudioElement>, IID_IProxyAudioElement, 55},
    {"EntryLinkElement", Make<EntryLinkElement>, IID_IEntryLinkElement, 24},
    {"UserElement", Make<UserElement>, IID_IUserElement, 26},
    {"EntryCategoryElement", Make<EntryCategoryElement>, IID_IEntryCategoryElement, 28},
    {"ClipContentElement", Make<ClipContentElement>, IID_IClipContentElement, 31},
    {"FileEntryElement", Make<FileEntryElement>, IID_IFileEntryElement, 60},
    {"ClipFilesElement", Make<ClipFilesElement>, IID_IClipFilesElement, 59},
    {"ClipEntryElement", Make<ClipEntryElement>, IID_IClipEntryElement, 57},
    {"ShotEntryElement", Make<ShotEntryElement>, IID_IShotEntryElement, 22},
    {"ShotNumberElement", Make<ShotNumberElement>, IID_IShotNumberElement, 22},
    {"AudioElementList", Make<AudioElementList>, IID_IDataElementList, 40},
    {"MemoElementList", Make<MemoElementList>, IID_IDataElementList, 50},
    {"ProxyAudioElementList", Make<ProxyAudioElementList>, IID_IDataElementList, 56},
    {"EntryLinkElementList", Make<EntryLinkElementList>, IID_IDataElementList, 25},
    {"ShotEntryElementList", Make<ShotEntryElementList>, IID_IDataElementList, 23},
    {"ClipEntryElementList", Make<ClipEntryElementList>, IID_IDataElementList, 58},
};

TEST(ElementInterfaceTest, EveryClassAnswersItsInterfaceAndTypeCode)
{
    for (const ElementClass& c : kClasses)
    {
        // Adds the class name to each failure message, since the lines below are the same for
        // every row.
        SCOPED_TRACE(c.name);
        ComPtr<IDataElement> element = c.make();
        EXPECT_EQ(c.typeCode, static_cast<int>(element->GetElementType()));
        EXPECT_STREQ("", element->GetElementName());
        EXPECT_EQ(nullptr, element->GetParentElement());

        // The class's own interface reaches the same object and the same slots 3 to 6.
        IDataElement* pOwn = nullptr;
        // The result is stored as IDataElement although another interface was asked for. This
        // works only while each listed interface begins with the IDataElement methods, so a new
        // interface has to keep that layout. ASSERT is needed because pOwn is used at once.
        ASSERT_EQ(S_OK, element->QueryInterface(c.iid, reinterpret_cast<void**>(&pOwn)));
        pOwn->SetElementName("named");
        // The name was set through one interface and is read through the other, which shows that
        // both share one stored name.
        EXPECT_STREQ("named", element->GetElementName());
        EXPECT_EQ(c.typeCode, static_cast<int>(pOwn->GetElementType()));
        // A null name is accepted and read back as an empty string, unlike the null titles and
        // clip names that return E_POINTER.
        pOwn->SetElementName(nullptr);
        EXPECT_STREQ("", element->GetElementName());

        ComPtr<IDataElement> again;
        ASSERT_EQ(S_OK, pOwn->QueryInterface(IID_IDataElement, reinterpret_cast<void**>(&again)));
        // Asking for IDataElement again has to give the very same pointer, whichever interface was
        // asked, because parent checks compare these addresses.
        EXPECT_EQ(element.Get(), again.Get());
        // pOwn and element may be different addresses within one object, so a plain pointer
        // comparison would not do here.
        EXPECT_TRUE(Unknown::IsEqualObject(pOwn, element.Get()));
        // Pays back the reference QueryInterface added; pOwn is a raw pointer and nothing else
        // releases it.
        pOwn->Release();

        ComPtr<IUnknown> unknown;
        EXPECT_EQ(S_OK, element->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)));
    }
}

TEST(ElementInterfaceTest, ClassesSharingATypeCodeAreToldApartByInterface)
{
    // Two of these belong to classes in the table and share a code with others: the shot number
    // with the shot entry (22), the proxy audio with five more (55). Those pairs are where an
    // answer based on the type code would go wrong.
    const GUID* foreign[] = {&IID_IClipSerializer, &IID_IDataElementEnumerator, &IID_IShotNumberElement,
                             &IID_IProxyAudioElement};
    for (const ElementClass& c : kClasses)
    {
        SCOPED_TRACE(c.name);
        ComPtr<IDataElement> element = c.make();
        for (const GUID* pIid : foreign)
        {
            // A class must of course answer its own interface, so the shot number and proxy audio
            // rows each skip one entry.
            if (*pIid == c.iid)
                continue;
            // Starts as a non-null marker, so the null checked below can only have been written by
            // the failed call.
            void* pOut = reinterpret_cast<void*>(1);
            EXPECT_EQ(E_NOINTERFACE, element->QueryInterface(*pIid, &pOut));
            EXPECT_EQ(nullptr, pOut);
        }
        // The lists share this one interface, so they are left out; each other class has to refuse
        // it.
        if (c.iid != IID_IDataElementList)
        {
            void* pOut = reinterpret_cast<void*>(1);
            EXPECT_EQ(E_NOINTERFACE, element->QueryInterface(IID_IDataElementList, &pOut));
            EXPECT_EQ(nullptr, pOut);
        }
    }
}

TEST(ElementInterfaceTest, ReleasingAnElementFreesEverythingItMade)
{
    // Compared as a difference, because objects made elsewhere in the process may already be
    // counted.
    const int before = BaseObject::m_activeObjects.load();
    // The returned pointer is a temporary that is released at the end of the statement, taking the
    // object and any children it made in its constructor with it. One check after the loop is
    // enough, though it does not name the class that leaked.
    for (const ElementClass& c : kClasses)
        c.make();
    EXPECT_EQ(before, BaseObject::m_activeObjects.load());
}

} // namespace
