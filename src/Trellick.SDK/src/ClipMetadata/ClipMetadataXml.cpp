/*
 * Converts between a clip metadata record and its XML element, using the record only through
 * IClipMetadata. Write asks the getters for values and appends elements in a fixed order, leaving
 * out absent texts and the groups that would hold nothing but absent texts. Read goes the other
 * way, looking up each element by name and passing its text to the matching setter. Setter results
 * are not examined, so one refused text does not stop the rest from being read.
 */
#include "ClipMetadata/ClipMetadataXml.h"

#include <cstdlib>
#include <initializer_list>
#include <string>

#include <tinyxml2.h>

namespace Trellick::SDK {

namespace {

using tinyxml2::XMLElement;

// InsertNewChildElement appends at the end, so the order of calls is the order in the document,
// which also owns the new element.
XMLElement* AddElement(XMLElement* pParent, const char* name)
{
    return pParent->InsertNewChildElement(name);
}

// An element for a present text; an empty text gives an element without text.
void AddText(XMLElement* pParent, const char* name, const char* text)
{
    if (text == nullptr)
        return;
    XMLElement* pElement = AddElement(pParent, name);
    // An empty text does not survive a round trip: the bare element written here has no text, and
    // ReadText then passes null to the setter.
    if (*text != '\0')
        pElement->SetText(text);
}

// Always an element; its text only for a number other than 0.
void AddNumber(XMLElement* pParent, const char* name, unsigned int number)
{
    XMLElement* pElement = AddElement(pParent, name);
    // Number 7 is written as "7"; 0 leaves the element bare, which ReadNumber turns back into 0.
    if (number != 0)
        pElement->SetText(std::to_string(number).c_str());
}

// Presence means a non-null pointer, so an empty text counts as present and keeps its group in the
// output.
bool AnyPresent(std::initializer_list<const char*> texts)
{
    for (const char* text : texts)
    {
        if (text != nullptr)
            return true;
    }
    return false;
}

// Hands the text of pParent's first child element name to the setter.
void ReadText(const XMLElement* pParent, const char* name, IClipMetadata* pRecord,
              HRESULT (IClipMetadata::*setter)(const char*))
{
    const XMLElement* pElement = pParent->FirstChildElement(name);
    if (pElement == nullptr)
        return;
    // An element without text leaves the property absent; a text over the
    // property's limit is refused by the setter and dropped likewise.
    (pRecord->*setter)(pElement->GetText());
}

// The text of pParent's first child element name as an unsigned number, read
// as strtoul reads it (no digits give 0); false when there is no such element.
bool ReadNumber(const XMLElement* pParent, const char* name, unsigned int& number)
{
    const XMLElement* pElement = pParent->FirstChildElement(name);
    if (pElement == nullptr)
        return false;
    const char* text = pElement->GetText();
    // strtoul must not be given null, hence the replacement for an element without text. Trailing
    // characters are ignored, so "12a" gives 12.
    number = static_cast<unsigned int>(std::strtoul(text != nullptr ? text : "", nullptr, 10));
    return true;
}

} // namespace

void ClipMetadataXml::Write(IClipMetadata* pRecord, XMLElement* pParent)
{
    // Added even for a record without values, which then gives a Scenario group with two bare
    // number elements and nothing else.
    XMLElement* pMetadata = AddElement(pParent, "ClipMetadata");
    AddText(pMetadata, "UserClipName", pRecord->GetUserClipName());

    // Tested before the call because AddElement would otherwise create Access even though AddText
    // then adds nothing to it.
    if (pRecord->GetCreator() != nullptr)
        AddText(AddElement(pMetadata, "Access"), "Creator", pRecord->GetCreator());

    const char* placeName = pRecord->GetPlaceName();
    const char* altitude = pRecord->GetAltitude();
    const char* longitude = pRecord->GetLongitude();
    const char* latitude = pRecord->GetLatitude();
    const bool hasLocation = AnyPresent({placeName, altitude, longitude, latitude});
    // Shoot is needed for either a shooter or a location. A record with only a latitude gives
    // Shoot, then Location, then Latitude, and AddText skips the null shooter.
    if (hasLocation || pRecord->GetShooter() != nullptr)
    {
        XMLElement* pShoot = AddElement(pMetadata, "Shoot");
        AddText(pShoot, "Shooter", pRecord->GetShooter());
        if (hasLocation)
        {
            XMLElement* pLocation = AddElement(pShoot, "Location");
            AddText(pLocation, "PlaceName", placeName);
            AddText(pLocation, "Altitude", altitude);
            AddText(pLocation, "Longitude", longitude);
            AddText(pLocation, "Latitude", latitude);
        }
    }

    // Written without a test because its scene and take elements are always present.
    XMLElement* pScenario = AddElement(pMetadata, "Scenario");
    AddText(pScenario, "ProgramName", pRecord->GetProgramName());
    AddNumber(pScenario, "SceneNo.", pRecord->GetSceneNumber());
    AddNumber(pScenario, "TakeNo.", pRecord->GetTakeNumber());

    if (AnyPresent({pRecord->GetReporter(), pRecord->GetPurpose(), pRecord->GetObject()}))
    {
        XMLElement* pNews = AddElement(pMetadata, "News");
        AddText(pNews, "Reporter", pRecord->GetReporter());
        AddText(pNews, "Purpose", pRecord->GetPurpose());
        AddText(pNews, "Object", pRecord->GetObject());
    }
}

void ClipMetadataXml::Read(const tinyxml2::XMLDocument& document, IClipMetadata* pRecord)
{
    // Only a direct child of the document is considered. Write places the element below a parent
    // element, one level deeper than this lookup goes.
    const XMLElement* pMetadata = document.FirstChildElement("ClipMetadata");
    if (pMetadata == nullptr)
        return;
    // A missing element calls no setter, so values already in the record stay. Pass a fresh record
    // when it should mirror the document alone.
    ReadText(pMetadata, "UserClipName", pRecord, &IClipMetadata::SetUserClipName);
    if (const XMLElement* pAccess = pMetadata->FirstChildElement("Access"))
        ReadText(pAccess, "Creator", pRecord, &IClipMetadata::SetCreator);
    if (const XMLElement* pShoot = pMetadata->FirstChildElement("Shoot"))
    {
        ReadText(pShoot, "Shooter", pRecord, &IClipMetadata::SetShooter);
        if (const XMLElement* pLocation = pShoot->FirstChildElement("Location"))
        {
            ReadText(pLocation, "PlaceName", pRecord, &IClipMetadata::SetPlaceName);
            ReadText(pLocation, "Altitude", pRecord, &IClipMetadata::SetAltitude);
            ReadText(pLocation, "Longitude", pRecord, &IClipMetadata::SetLongitude);
            ReadText(pLocation, "Latitude", pRecord, &IClipMetadata::SetLatitude);
        }
    }
    if (const XMLElement* pScenario = pMetadata->FirstChildElement("Scenario"))
    {
        ReadText(pScenario, "ProgramName", pRecord, &IClipMetadata::SetProgramName);
        // Shared by both reads: ReadNumber leaves it alone when the element is missing, and the
        // test of its result keeps the scene number from being stored as the take number.
        unsigned int number = 0;
        if (ReadNumber(pScenario, "SceneNo.", number))
            pRecord->SetSceneNumber(number);
        if (ReadNumber(pScenario, "TakeNo.", number))
            pRecord->SetTakeNumber(number);
    }
    if (const XMLElement* pNews = pMetadata->FirstChildElement("News"))
    {
        ReadText(pNews, "Reporter", pRecord, &IClipMetadata::SetReporter);
        ReadText(pNews, "Purpose", pRecord, &IClipMetadata::SetPurpose);
        ReadText(pNews, "Object", pRecord, &IClipMetadata::SetObject);
    }
}

} // namespace Trellick::SDK
