/*
 * Keeps one record of descriptive clip texts and two numbers in memory behind IClipMetadata. The
 * text accessors are thin wrappers that pair a field with the shared Get and Set helpers, and each
 * setter also names its length limit there. ClipMetadataXml works through the same interface, so a
 * null from a getter here decides that no element is written for that text.
 */
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "Trellick/SDK/IClipMetadata.h"
#include "appfw/Unknown.h"

namespace Trellick::SDK {

class ClipMetadata : public Unknown, public IClipMetadata
{
public:
    ClipMetadata();

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    const char* GetUserClipName() override { return Get(m_userClipName); }
    // With kLongText, 100 bytes are accepted and 101 give E_INVALIDARG; a character outside ASCII
    // takes two or more bytes of that.
    HRESULT SetUserClipName(const char* text) override { return Set(m_userClipName, text, kLongText); }
    const char* GetCreator() override { return Get(m_creator); }
    HRESULT SetCreator(const char* text) override { return Set(m_creator, text, kShortText); }
    const char* GetShooter() override { return Get(m_shooter); }
    HRESULT SetShooter(const char* text) override { return Set(m_shooter, text, kShortText); }
    const char* GetPlaceName() override { return Get(m_placeName); }
    HRESULT SetPlaceName(const char* text) override { return Set(m_placeName, text, kLongText); }
    const char* GetAltitude() override { return Get(m_altitude); }
    // Altitude, longitude and latitude are stored as plain text, neither parsed nor checked for
    // range.
    HRESULT SetAltitude(const char* text) override { return Set(m_altitude, text, kNoLimit); }
    const char* GetLongitude() override { return Get(m_longitude); }
    HRESULT SetLongitude(const char* text) override { return Set(m_longitude, text, kNoLimit); }
    const char* GetLatitude() override { return Get(m_latitude); }
    HRESULT SetLatitude(const char* text) override { return Set(m_latitude, text, kNoLimit); }
    const char* GetProgramName() override { return Get(m_programName); }
    HRESULT SetProgramName(const char* text) override { return Set(m_programName, text, kLongText); }
    // Numbers have no absent state: 0 is both the initial value and a value that can be set.
    unsigned int GetSceneNumber() override { return m_sceneNumber; }
    HRESULT SetSceneNumber(unsigned int number) override;
    unsigned int GetTakeNumber() override { return m_takeNumber; }
    HRESULT SetTakeNumber(unsigned int number) override;
    const char* GetReporter() override { return Get(m_reporter); }
    HRESULT SetReporter(const char* text) override { return Set(m_reporter, text, kShortText); }
    const char* GetPurpose() override { return Get(m_purpose); }
    HRESULT SetPurpose(const char* text) override { return Set(m_purpose, text, kLongText); }
    const char* GetObject() override { return Get(m_object); }
    HRESULT SetObject(const char* text) override { return Set(m_object, text, kLongText); }

private:
    // Longest texts accepted, in bytes of UTF-8.
    static constexpr size_t kShortText = 30;
    static constexpr size_t kLongText = 100;
    // The largest size_t value, so the length test in Set never refuses a text.
    static constexpr size_t kNoLimit = static_cast<size_t>(-1);

    static const char* Get(const std::optional<std::string>& field);
    // Null text clears the field whatever the limit; otherwise limit is the greatest length in
    // bytes, without the terminator.
    static HRESULT Set(std::optional<std::string>& field, const char* text, size_t limit);

    // An empty optional is an absent property and reads back as null; an optional holding an empty
    // string is present and reads back as "".
    std::optional<std::string> m_userClipName;
    std::optional<std::string> m_creator;
    std::optional<std::string> m_shooter;
    std::optional<std::string> m_placeName;
    std::optional<std::string> m_altitude;
    std::optional<std::string> m_longitude;
    std::optional<std::string> m_latitude;
    std::optional<std::string> m_programName;
    unsigned int m_sceneNumber = 0;
    unsigned int m_takeNumber = 0;
    std::optional<std::string> m_reporter;
    std::optional<std::string> m_purpose;
    std::optional<std::string> m_object;
};

} // namespace Trellick::SDK
