/*
 * Checks how device replies in XML become element objects. The path has two steps: a
 * ResponseEntity record parses a tinyxml2 element and reports whether it was readable, and
 * DeviceTreeFill then copies the record into a tree of reference-counted elements. The first tests
 * use the elements alone, for their starting values, interface queries and the rules for creating
 * and deleting children. The later ones feed small documents through the records and the fill
 * step, and finally check that a child held by a caller outlives its parent.
 */
#include <string>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "Device/DeviceEntryElement.h"
#include "Device/DeviceEntryElementList.h"
#include "Device/DeviceTreeFill.h"
#include "Device/EquipStatusElement.h"
#include "Device/EquipStatusStreamDeviceElement.h"
#include "Device/EquipStatusOnlineElement.h"
#include "Device/EquipmentDetailElement.h"
#include "Device/EquipmentElement.h"
#include "Device/UserDeviceElement.h"
#include "ResponseEntity/DeviceEntry.h"
#include "ResponseEntity/EquipStatus.h"
#include "ResponseEntity/Equipment.h"
#include "ResponseEntity/UserDevice.h"

using namespace Trellick::SDK;

namespace {

// The first element of xml, parsed into document.
const tinyxml2::XMLElement* Root(tinyxml2::XMLDocument& document, const std::string& xml)
{
    // The returned element belongs to document and goes away with it, so callers keep the document
    // alive while a record parses. Bad XML is recorded as a failure without stopping the test.
    EXPECT_EQ(tinyxml2::XML_SUCCESS, document.Parse(xml.c_str())) << xml;
    return document.RootElement();
}

// Neighbouring tags hold different values, such as up and down or 3 and 7, so a value stored in
// the wrong field shows up. There is no version directly under status, just the 2 inside summary.
const char* kFullStatus =
    "<status><update>2024-05-01T09:30:00+09:00</update>"
    "<summary><version>2</version><available_functions>af</available_functions>"
    "<enabled_functions>ef</enabled_functions><user>alice</user><customized_bits>cb</customized_bits></summary>"
    "<properties><activities>rec</activities><media_type>SD</media_type><gps_source>gps</gps_source></properties>"
    "<streaming><network>lte</network><ip_address>10.0.0.1</ip_address><pair>p</pair>"
    "<device><vendor>v</vendor><message>hello</message><intensity>i</intensity>"
    "<bitrate_up>up</bitrate_up><bitrate_down>down</bitrate_down></device></streaming>"
    "<ftp><protocol>sftp</protocol><remained_proxy>3</remained_proxy><remained_playlist>7</remained_playlist></ftp>"
    "</status>";

} // namespace

TEST(DeviceElementTest, FreshElementsAreEmptyAndAnswerTheirInterfaces)
{
    ComPtr<IDeviceEntryElement> pEntry(new DeviceEntryElement(nullptr));
    EXPECT_STREQ("", pEntry->GetTitle());
    EXPECT_STREQ("", pEntry->GetElementName());
    // An unset date has year 0, which the child test uses to tell a new element from a used one.
    EXPECT_EQ(0, pEntry->GetUpdated().year);
    EXPECT_EQ(nullptr, pEntry->GetAuthor());
    EXPECT_EQ(nullptr, pEntry->GetDeviceContent());
    EXPECT_EQ(DataElementType::DeviceEntry, pEntry->GetElementType());

    ComPtr<IDataElement> pAsElement;
    ASSERT_EQ(S_OK, pEntry->QueryInterface(IID_IDataElement, reinterpret_cast<void**>(&pAsElement)));
    EXPECT_EQ(static_cast<int>(DataElementType::DeviceEntry), static_cast<int>(pAsElement->GetElementType()));
    // Starts non-null so that the check below proves that the failed query cleared the pointer.
    void* pOther = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, pEntry->QueryInterface(IID_IEquipmentElement, &pOther));
    EXPECT_EQ(nullptr, pOther);

    // Detach hands over the reference held by the temporary ComPtr; without it the elements would
    // be gone before the loop runs. The table stores raw pointers, so the loop has to release them
    // itself.
    const struct
    {
        IDataElement* pElement;
        DataElementType type;
    } types[] = {
        {ComPtr<IEquipmentDetailElement>(new EquipmentDetailElement(nullptr)).Detach(), DataElementType::EquipmentDetail},
        {ComPtr<IEquipStatusElement>(new EquipStatusElement(nullptr)).Detach(), DataElementType::EquipStatus},
        {ComPtr<IEquipStatusOnlineElement>(new EquipStatusOnlineElement(nullptr)).Detach(),
         DataElementType::EquipStatusOnline},
        {ComPtr<IUserDeviceElement>(new UserDeviceElement(nullptr)).Detach(), DataElementType::UserDevice},
    };
    for (const auto& t : types)
    {
        EXPECT_EQ(t.type, t.pElement->GetElementType());
        t.pElement->Release();
    }
}

TEST(DeviceElementTest, ChildrenFollowTheirCreateRules)
{
    ComPtr<IEquipmentElement> pEquipment(new EquipmentElement(nullptr));
    EXPECT_EQ(E_POINTER, pEquipment->CreateStatus(nullptr));
    EXPECT_EQ(nullptr, pEquipment->GetStatus());

    ComPtr<IEquipStatusElement> pFirst;
    ASSERT_EQ(S_OK, pEquipment->CreateStatus(&pFirst));
    // The date marks this child: its offset of 540 identifies it after deletion, while the
    // replacement shows year 0.
    pFirst->SetUpdated(DateTimeOffset{2024, 5, 1, 9, 30, 0, 540});
    ComPtr<IEquipStatusElement> pSecond;
    // S_FALSE means that the child was already there, and the call still hands it out. It is a
    // success code, so SUCCEEDED accepts it, but a caller comparing with S_OK would take it for a
    // failure.
    EXPECT_EQ(S_FALSE, pEquipment->CreateStatus(&pSecond));
    EXPECT_EQ(pFirst.Get(), pSecond.Get());
    EXPECT_EQ(pFirst.Get(), pEquipment->GetStatus());

    // A deleted child stays usable by whoever still holds it; a new one is empty.
    EXPECT_EQ(S_OK, pEquipment->DeleteStatus());
    // With no child left, deletion reports S_FALSE, which is still a success code.
    EXPECT_EQ(S_FALSE, pEquipment->DeleteStatus());
    EXPECT_EQ(540, pFirst->GetUpdated().offset);
    ComPtr<IEquipStatusElement> pNew;
    EXPECT_EQ(S_OK, pEquipment->CreateStatus(&pNew));
    EXPECT_EQ(0, pNew->GetUpdated().year);

    // Authors of device entries and user devices may be made without taking them.
    ComPtr<IDeviceEntryElement> pEntry(new DeviceEntryElement(nullptr));
    EXPECT_EQ(S_OK, pEntry->CreateAuthor(nullptr));
    EXPECT_NE(nullptr, pEntry->GetAuthor());
    EXPECT_EQ(S_FALSE, pEntry->CreateAuthor(nullptr));
    ComPtr<IUserDeviceElement> pUserDevice(new UserDeviceElement(nullptr));
    EXPECT_EQ(S_OK, pUserDevice->CreateContent(nullptr));
    EXPECT_EQ(S_FALSE, pUserDevice->CreateContent(nullptr));
    EXPECT_EQ(0u, pUserDevice->GetDeviceEntryList()->GetElementCount());
    EXPECT_EQ(pUserDevice->GetUpdated(), pUserDevice->GetUpdated());
}

TEST(DeviceElementTest, TextSettersRefuseNullAndKeepTheText)
{
    ComPtr<IEquipStatusStreamDeviceElement> pDevice(new EquipStatusStreamDeviceElement(nullptr));
    EXPECT_EQ(S_OK, pDevice->SetMessage("hello"));
    EXPECT_STREQ("hello", pDevice->GetMessages());
    // Null is refused and the old text kept, so clearing takes an empty string, as done below.
    // Text set by SetMessage is read back through GetMessages.
    EXPECT_EQ(E_POINTER, pDevice->SetMessage(nullptr));
    EXPECT_STREQ("hello", pDevice->GetMessages());
    EXPECT_EQ(S_OK, pDevice->SetMessage(""));
    EXPECT_STREQ("", pDevice->GetMessages());
}

TEST(DeviceRecordTest, StatusReadsEveryPartIntoItsOwnField)
{
    tinyxml2::XMLDocument document;
    ResponseEntity::EquipStatus status;
    ASSERT_TRUE(status.Parse(Root(document, kFullStatus)));
    // Supplied by Parse, since the XML gives no version directly under status. In a status that
    // was never parsed the field is empty, as the equipment test below shows.
    EXPECT_EQ("1.0", status.version);
    EXPECT_EQ(2024, status.update.year);
    // Offsets are in minutes: +09:00 is 9 * 60 = 540.
    EXPECT_EQ(540, status.update.offset);
    EXPECT_EQ("ef", status.summary.enabledFunctions);
    EXPECT_EQ("alice", status.summary.user);
    EXPECT_EQ("SD", status.properties.mediaType);
    EXPECT_EQ("i", status.streaming.device.intensity);
    EXPECT_EQ("up", status.streaming.device.bitrateUp);
    EXPECT_EQ("down", status.streaming.device.bitrateDown);
    // The record keeps the numbers in ftp as text, and the element getters return them as text
    // too.
    EXPECT_EQ("3", status.ftp.remainedProxy);
    EXPECT_EQ("7", status.ftp.remainedPlaylist);
}

TEST(DeviceRecordTest, ReadingsRejectEmptyOrMisnamedParts)
{
    // A part needs the expected name and at least one child element; the last row passes with
    // nothing but an empty serial and an unknown tag. An unreadable part makes the whole equipment
    // unreadable, however deep it sits: the empty device fails streaming, then status, then the
    // root. The text x under update is accepted, since a bad date does not count against the
    // reading.
    const struct
    {
        const char* xml;
        bool readable;
    } cases[] = {
        {"<quorequipment><status><update>x</update></status></quorequipment>", true},
        {"<quorequipment><status><summary/></status></quorequipment>", false},
        {"<quorequipment><status><streaming><device/></streaming></status></quorequipment>", false},
        {"<quorequipment><status><ftp>text only</ftp></status></quorequipment>", false},
        {"<quorequipment/>", false},
        {"<equipment><serial>1</serial></equipment>", false},
        {"<quorequipment><serial/><unknown><x/></unknown></quorequipment>", true},
    };
    for (const auto& c : cases)
    {
        // A new document and record per row keep one row's content out of the next.
        tinyxml2::XMLDocument document;
        ResponseEntity::Equipment equipment;
        EXPECT_EQ(c.readable, equipment.Parse(Root(document, c.xml))) << c.xml;
    }

    // The same rules hold one level up: the root must be called entry, and a content with text
    // alone or with an empty equipment in it fails the entry. A date that cannot be parsed is
    // again tolerated.
    const struct
    {
        const char* xml;
        bool readable;
    } entries[] = {
        {"<entry><title>t</title></entry>", true},
        {"<entry/>", false},
        {"<item><title>t</title></item>", false},
        {"<entry><content>text only</content></entry>", false},
        {"<entry><content><quorequipment/></content></entry>", false},
        {"<entry><updated>not a date</updated><content><type>t</type></content></entry>", true},
    };
    for (const auto& c : entries)
    {
        tinyxml2::XMLDocument document;
        ResponseEntity::DeviceEntry entry;
        EXPECT_EQ(c.readable, entry.Parse(Root(document, c.xml))) << c.xml;
    }
}

TEST(DeviceRecordTest, LastTextWithContentWinsAndEmptyChildrenChangeNothing)
{
    tinyxml2::XMLDocument document;
    ResponseEntity::Equipment equipment;
    ASSERT_TRUE(equipment.Parse(Root(document, "<quorequipment><name>a</name><name>b</name><name/>"
                                               "<serial/><version>1.1</version><firmware>fw</firmware>"
                                               "</quorequipment>")));
    // The last name with text counts: b replaces a, and the empty third name does not erase it.
    // The empty serial leaves its field as it began.
    EXPECT_EQ("b", equipment.name);
    EXPECT_EQ("", equipment.serial);
    EXPECT_TRUE(equipment.status.version.empty());

    ComPtr<IEquipmentElement> pElement(new EquipmentElement(nullptr));
    // Puts a value in place that the fill must overwrite with b from the record.
    pElement->SetName("old");
    DeviceTreeFill::FillEquipment(pElement, equipment);
    EXPECT_STREQ("1.1", pElement->GetVersion());
    EXPECT_STREQ("fw", pElement->GetFirmware());
    EXPECT_STREQ("b", pElement->GetName());
    EXPECT_STREQ("", pElement->GetType());
}

TEST(DeviceRecordTest, UserDeviceEntryRejectsUnreadableParts)
{
    // A nested entry has to be readable too: an empty one makes the outer entry fail although its
    // title is fine. A link with attributes and no text does no harm, while a content holding text
    // instead of elements is rejected.
    const struct
    {
        const char* xml;
        bool readable;
    } cases[] = {
        {"<entry><title>t</title><link rel=\"self\" href=\"h\"/><entry><title>cam</title></entry></entry>", true},
        {"<entry/>", false},
        {"<entry><title>t</title><entry/></entry>", false},
        {"<entry><content>text</content></entry>", false},
    };
    for (const auto& c : cases)
    {
        tinyxml2::XMLDocument document;
        ResponseEntity::UserDevice record;
        EXPECT_EQ(c.readable, record.Parse(Root(document, c.xml))) << c.xml;
    }
}

TEST(DeviceTreeFillTest, StatusGetsEveryPartAndTheSummaryOnlyWhenAsked)
{
    tinyxml2::XMLDocument document;
    ResponseEntity::EquipStatus record;
    ASSERT_TRUE(record.Parse(Root(document, kFullStatus)));

    ComPtr<IEquipStatusOnlineElement> pOnline(new EquipStatusOnlineElement(nullptr));
    DeviceTreeFill::FillStatus(pOnline.Get(), record, true);
    ASSERT_NE(nullptr, pOnline->GetSummary());
    EXPECT_STREQ("ef", pOnline->GetSummary()->GetEnabledFunctions());
    EXPECT_STREQ("alice", pOnline->GetSummary()->GetUser());
    EXPECT_STREQ("SD", pOnline->GetProperties()->GetMediaType());
    EXPECT_STREQ("10.0.0.1", pOnline->GetStreaming()->GetIPAddress());
    IEquipStatusStreamDeviceElement* pDevice = pOnline->GetStreaming()->GetDevice();
    ASSERT_NE(nullptr, pDevice);
    EXPECT_STREQ("hello", pDevice->GetMessages());
    EXPECT_STREQ("i", pDevice->GetIntensity());
    EXPECT_STREQ("up", pDevice->GetBitrateUp());
    EXPECT_STREQ("down", pDevice->GetBitrateDown());
    EXPECT_STREQ("3", pOnline->GetFtp()->GetRemainedProxy());
    EXPECT_STREQ("7", pOnline->GetFtp()->GetRemainedPlayList());
    // The hour stays as written and is not shifted to UTC, where 09:30 at +09:00 would be 00:30.
    EXPECT_EQ(9, pOnline->GetUpdated().hour);

    ComPtr<IEquipStatusElement> pStatus(new EquipStatusElement(nullptr));
    // Even an unparsed record yields the properties, streaming, device and ftp children, so
    // callers find them non-null after a fill. The summary stays null because the last argument is
    // false, so callers must test for it.
    DeviceTreeFill::FillStatus(pStatus.Get(), ResponseEntity::EquipStatus(), false);
    EXPECT_EQ(nullptr, pStatus->GetSummary());
    ASSERT_NE(nullptr, pStatus->GetStreaming());
    EXPECT_NE(nullptr, pStatus->GetStreaming()->GetDevice());
    EXPECT_NE(nullptr, pStatus->GetProperties());
    EXPECT_NE(nullptr, pStatus->GetFtp());
}

TEST(DeviceTreeFillTest, HeldChildOutlivesItsStatus)
{
    ComPtr<IEquipStatusStreamingElement> pStreaming;
    {
        ComPtr<IEquipStatusElement> pStatus(new EquipStatusElement(nullptr));
        DeviceTreeFill::FillStatus(pStatus.Get(), ResponseEntity::EquipStatus(), true);
        // Assigning the borrowed pointer to a ComPtr takes a reference. The status drops its own
        // at the end of the block, and without this one the streaming part would be destroyed with
        // it.
        pStreaming = pStatus->GetStreaming();
        pStreaming->SetPort("8080");
    }
    EXPECT_STREQ("8080", pStreaming->GetPort());
    // The held part in turn keeps its own child, so the device is still reachable after the status
    // is gone.
    EXPECT_NE(nullptr, pStreaming->GetDevice());
}
