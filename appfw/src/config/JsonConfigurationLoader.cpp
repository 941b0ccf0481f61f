/*
 * Loads a JSON array of property objects into a configuration store and writes a store back in the
 * same form. Loading parses the whole file and passes its elements one by one to LoadProperty,
 * which checks the members, deciphers the value where needed and sets it in its own type. Saving
 * walks the store's enumerator, gets each value's text from ValueText and touches the file only
 * once the complete text exists. The helpers throw ConfigurationException, which OnLoad and OnSave
 * turn into an HRESULT and a message. Both directions cipher under one condition: encrypt is set
 * and neither value nor password is empty.
 */
#include "config/JsonConfigurationLoader.h"

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <nlohmann/json.hpp>

#include "appfw/config/ConfigurationException.h"
#include "comptr.h"
#include "config/Base64.h"
#include "config/Blowfish.h"

namespace appfw::config {

namespace {

const char kSource[] = "JsonConfigurationLoader";
// Bytes that the length takes at the front of a frame; Encipher writes exactly this many, so the
// two must change together.
constexpr size_t kLengthSize = 4;

// Frames the text with its length (4 bytes, little-endian), enciphers it and
// writes the result as Base64.
std::string Encipher(const std::string& text, const char* password)
{
    const auto length = static_cast<uint32_t>(text.size());
    // The shifts fix the byte order whatever the machine's own is: a length of 300 (0x12C) is
    // stored as 2C 01 00 00.
    std::vector<uint8_t> frame = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                                  static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
    frame.insert(frame.end(), text.begin(), text.end());
    // The length is enciphered along with the text, so "abc" goes in as 4 + 3 = 7 bytes, and
    // Decipher can tell the text from bytes that follow it.
    const std::vector<uint8_t> cipher = util::Blowfish(password).encrypt(frame.data(), static_cast<unsigned>(frame.size()));
    return util::Base64::encode(cipher.data(), static_cast<int>(cipher.size()));
}

// The reverse of Encipher. A frame whose length exceeds the deciphered data
// (a wrong password or a damaged file) is refused rather than read beyond it.
std::string Decipher(const std::string& id, const std::string& text, const char* password)
{
    const std::vector<uint8_t> cipher = util::Base64::decode(text.c_str());
    const std::vector<uint8_t> frame =
        util::Blowfish(password).decrypt(cipher.data(), static_cast<unsigned>(cipher.size()));
    // Guards the four reads below and keeps the subtraction of kLengthSize from wrapping around to
    // a huge number.
    if (frame.size() >= kLengthSize)
    {
        // Each byte is widened before its shift; as a plain int, a fourth byte of 0x80 or more
        // would be shifted into the sign bit.
        const size_t length = static_cast<size_t>(frame[0]) | static_cast<size_t>(frame[1]) << 8 |
                              static_cast<size_t>(frame[2]) << 16 | static_cast<size_t>(frame[3]) << 24;
        // A frame of 8 bytes has room for 4 bytes of text: a length of 3 returns three bytes and
        // drops the last one, a length of 5 falls through to the exception.
        if (length <= frame.size() - kLengthSize)
            return std::string(frame.begin() + kLengthSize, frame.begin() + kLengthSize + length);
    }
    throw ConfigurationException("[" + id + "] 'value' value cannot be deciphered.", AFW_CONFIG_E_INVALID_FORMAT);
}

// The member's text; absent or of another JSON type -> the message.
const std::string& StringMember(const nlohmann::json& element, const char* name, const std::string& message)
{
    const auto found = element.find(name);
    if (found == element.end() || !found->is_string())
        throw ConfigurationException(message, AFW_CONFIG_E_INVALID_FORMAT);
    // The reference points into element, so it holds only while the parsed document lives and is
    // not changed.
    return found->get_ref<const std::string&>();
}

// Accepts the JSON literals true and false alone; a number or the string "true" ends in the
// exception, as does an absent member.
bool BooleanMember(const nlohmann::json& element, const char* name, const std::string& message)
{
    const auto found = element.find(name);
    if (found == element.end() || !found->is_boolean())
        throw ConfigurationException(message, AFW_CONFIG_E_INVALID_FORMAT);
    return found->get<bool>();
}

// Text out of a property's string getter.
template <class Getter>
std::string ReadText(Getter getter)
{
    // Asks for the length first, with no buffer, so that the string can be sized before the second
    // call fills it.
    int length = 0;
    HRESULT hr = getter(nullptr, 0, &length);
    if (FAILED(hr))
        throw ConfigurationException("", hr);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    hr = getter(&text[0], length, nullptr);
    if (FAILED(hr))
        throw ConfigurationException("", hr);
    text.resize(static_cast<size_t>(length));
    return text;
}

// Turns a failed HRESULT into an exception that carries the code and an empty message. Success
// codes such as S_FALSE pass, so a caller that needs to tell them apart must look at the HRESULT
// itself, as the loop in OnSave does.
void Check(HRESULT hr)
{
    if (FAILED(hr))
        throw ConfigurationException("", hr);
}

} // namespace

JsonConfigurationLoader::JsonConfigurationLoader() : ConfigurationLoader("JsonConfigurationLoader") {}

// Elements are applied as they are read: when one of them fails, the properties loaded before it
// stay in the store and the rest of the file is not looked at.
HRESULT JsonConfigurationLoader::OnLoad(const char* fileName, IConfiguration* pConfiguration, std::string& source,
                                        std::string& message, const char* password)
{
    source = kSource;
    QFile file(QString::fromUtf8(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return AFW_CONFIG_E_FILE_OPEN;
    const QByteArray content = file.readAll();
    // readAll() hands back whatever it could read even after an error, so the error state is what
    // tells a broken read from a short file.
    const bool readFailed = file.error() != QFileDevice::NoError;
    file.close();
    if (readFailed)
    {
        message = file.errorString().toStdString();
        return AFW_CONFIG_E_FILE_OPEN;
    }

    try
    {
        // The end is given by the size, not by a terminator. An empty file is not valid JSON and
        // ends in the handler below, whereas an empty array loads nothing and succeeds.
        const nlohmann::json root = nlohmann::json::parse(content.constData(), content.constData() + content.size());
        if (!root.is_array())
            throw ConfigurationException("Invalid configuration file format.", AFW_CONFIG_E_INVALID_FORMAT);
        for (const nlohmann::json& element : root)
            LoadProperty(element, pConfiguration, password);
    }
    catch (const nlohmann::json::exception& e)
    {
        message = e.what();
        return AFW_CONFIG_E_INVALID_FORMAT;
    }
    catch (const ConfigurationException& e)
    {
        // A failure found by Check arrives here with an empty message, and its HRESULT becomes the
        // result of the load.
        message = e.what();
        return e.GetCode();
    }
    return S_OK;
}

void JsonConfigurationLoader::LoadProperty(const nlohmann::json& element, IConfiguration* pConfiguration,
                                           const char* password) const
{
    if (!element.is_object())
        throw ConfigurationException("Invalid configuration file format.", AFW_CONFIG_E_INVALID_FORMAT);

    // This and the other string members are references into element, not copies; they are used
    // only within this call, while the document is alive.
    const std::string& id = StringMember(element, "id", "'id' value type is not string.");
    if (id.empty())
        throw ConfigurationException("'id' value is empty string.", AFW_CONFIG_E_INVALID_FORMAT);
    const bool readOnly = BooleanMember(element, "readOnly", "[" + id + "] 'readOnly' value type is not boolean.");
    const bool encrypt = BooleanMember(element, "encrypt", "[" + id + "] 'encrypt' value type is not boolean.");
    const std::string& typeName = StringMember(element, "valueType", "'valueType' value type is not string.");
    if (typeName.empty())
        throw ConfigurationException("'valueType' value is empty string.", AFW_CONFIG_E_INVALID_FORMAT);
    const ValueType type = ToValueType(typeName.c_str());
    if (type == ValueType::INVALID)
        throw ConfigurationException("'valueType' value is invalid. -> " + typeName, AFW_CONFIG_E_INVALID_FORMAT);
    // A copy, unlike the other members, because deciphering replaces it.
    std::string value = StringMember(element, "value", "'value' value type is not string.");
    // The same condition as in OnSave, so that a value written plain is also read plain. The
    // password must not be null, as its first character is read here.
    if (!value.empty() && encrypt && password[0] != '\0')
        value = Decipher(id, value, password);
    const std::string& comment = StringMember(element, "comment", "'comment' value type is not string.");

    // An element replaces a property of the same id, so of two elements with one id the later
    // wins. The result is ignored because the id need not be in the store yet. The member checks
    // come before this line: an element that lacks a member throws while the old property is still
    // there.
    pConfiguration->RemoveProperty(id.c_str());
    ComPtr<IConfigurationProperty> pProperty;
    Check(pConfiguration->AddProperty(id.c_str(), readOnly, encrypt, type, &pProperty));
    Check(pProperty->SetComment(comment.c_str()));

    const char* text = value.c_str();
    bool converted = false;
    // The type of the local variable selects the SetValue overload, so each case needs a variable
    // of exactly its type. For INT the text "42" becomes the int 42; text that does not convert
    // leaves converted false without calling SetValue.
    switch (type)
    {
    case ValueType::INT: {
        int number = 0;
        converted = ToInt32(text, &number) && SUCCEEDED(pProperty->SetValue(number));
        break;
    }
    case ValueType::UINT: {
        unsigned int number = 0;
        converted = ToUInt32(text, &number) && SUCCEEDED(pProperty->SetValue(number));
        break;
    }
    case ValueType::LONG: {
        long long number = 0;
        converted = ToInt64(text, &number) && SUCCEEDED(pProperty->SetValue(number));
        break;
    }
    case ValueType::ULONG: {
        unsigned long long number = 0;
        converted = ToUInt64(text, &number) && SUCCEEDED(pProperty->SetValue(number));
        break;
    }
    case ValueType::FLOAT: {
        float number = 0;
        converted = ToFloat32(text, &number) && SUCCEEDED(pProperty->SetValue(number));
        break;
    }
    case ValueType::DOUBLE: {
        double number = 0;
        converted = ToFloat64(text, &number) && SUCCEEDED(pProperty->SetValue(number));
        break;
    }
    case ValueType::BOOL: {
        bool flag = false;
        converted = ToBoolean(text, &flag) && SUCCEEDED(pProperty->SetValue(flag));
        break;
    }
    // The remaining types keep the text as it stands, without conversion.
    default:
        converted = SUCCEEDED(pProperty->SetValue(text));
        break;
    }
    if (!converted)
        throw ConfigurationException("'value' value is invalid string.", AFW_CONFIG_E_INVALID_FORMAT);
}

// The counterpart of the switch in LoadProperty: a type added to one needs a matching case in the
// other, or its values will not survive a save and a load.
std::string JsonConfigurationLoader::ValueText(IConfigurationProperty* pProperty, ValueType type) const
{
    switch (type)
    {
    case ValueType::INT: {
        int value = 0;
        Check(pProperty->GetValue(&value));
        return ToInt32String(value);
    }
    case ValueType::UINT: {
        unsigned int value = 0;
        Check(pProperty->GetValue(&value));
        return ToUInt32String(value);
    }
    case ValueType::LONG: {
        long long value = 0;
        Check(pProperty->GetValue(&value));
        return ToInt64String(value);
    }
    case ValueType::ULONG: {
        unsigned long long value = 0;
        Check(pProperty->GetValue(&value));
        return ToUInt64String(value);
    }
    case ValueType::FLOAT: {
        float value = 0;
        Check(pProperty->GetValue(&value));
        return ToFloat32String(value);
    }
    case ValueType::DOUBLE: {
        double value = 0;
        Check(pProperty->GetValue(&value));
        return ToFloat64String(value);
    }
    case ValueType::BOOL: {
        bool value = false;
        Check(pProperty->GetValue(&value));
        return ToBooleanString(value);
    }
    // Types without a case of their own are read through the string getter, just as LoadProperty
    // sets them through the string setter.
    default:
        return ReadText([pProperty](char* buffer, int size, int* pLength) {
            return pProperty->GetValue(buffer, size, pLength);
        });
    }
}

// The file is written to a temporary file beside it and renamed over it only when
// every write succeeded, so a failed save (a full disk, say) leaves the previous
// file as it was: a truncated file would stop the application at its next start.
HRESULT JsonConfigurationLoader::OnSave(const char* fileName, IConfiguration* pConfiguration, std::string& source,
                                        std::string& message, const char* password)
{
    source = kSource;
    std::string text;
    try
    {
        ComPtr<IConfigurationPropertyEnumerator> pEnumerator;
        Check(pConfiguration->GetPropertyEnumerator(&pEnumerator));
        nlohmann::ordered_json root = nlohmann::ordered_json::array();
        for (;;)
        {
            // Declared inside the loop so that each round starts with an empty pointer and lets go
            // of the previous property.
            ComPtr<IConfigurationProperty> pProperty;
            const HRESULT hr = pEnumerator->Next(1, &pProperty, nullptr);
            Check(hr);
            // Check has already thrown on failures, so anything but S_OK here is a success code
            // that marks the end of the properties.
            if (hr != S_OK)
                break;
            // Read-only properties are left out of the file, which is why the member readOnly
            // below is written as a constant false.
            if (pProperty->IsReadOnly() == S_OK)
                continue;

            ValueType type = ValueType::INVALID;
            Check(pProperty->GetValueType(&type));
            const bool encrypt = pProperty->IsEncrypt() == S_OK;
            std::string value = ValueText(pProperty, type);
            // An empty value stays empty in the file, and LoadProperty does not try to decipher
            // it.
            if (!value.empty() && encrypt && password[0] != '\0')
                value = Encipher(value, password);

            // The ordered type keeps the members in the order in which they are assigned, so each
            // object in the file starts with its id.
            nlohmann::ordered_json element = nlohmann::ordered_json::object();
            element["id"] = ReadText([&pProperty](char* buffer, int size, int* pLength) {
                return pProperty->GetID(buffer, size, pLength);
            });
            element["readOnly"] = false;
            element["encrypt"] = encrypt;
            element["valueType"] = ToValueTypeString(type);
            element["value"] = value;
            element["comment"] = ReadText([&pProperty](char* buffer, int size, int* pLength) {
                return pProperty->GetComment(buffer, size, pLength);
            });
            root.push_back(std::move(element));
        }
        // Indents by two spaces and leaves non-ASCII characters unescaped. Text that is not valid
        // UTF-8 makes dump() throw, which ends in the handler below before any file is opened.
        text = root.dump(2, ' ', false) + "\n";
    }
    catch (const nlohmann::json::exception& e)
    {
        message = e.what();
        return AFW_CONFIG_E_INVALID_FORMAT;
    }
    catch (const ConfigurationException& e)
    {
        message = e.what();
        return e.GetCode();
    }

    QSaveFile file(QString::fromUtf8(fileName));
    if (!file.open(QIODevice::WriteOnly))
        return AFW_CONFIG_E_FILE_OPEN;
    // A short write is no error to QFileDevice, and commit() does not see a failed
    // flush of its buffer: both are checked here before the rename.
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.flush())
    {
        file.cancelWriting();
        message = "Failed to write the configuration file.";
        return AFW_CONFIG_E_FILE_OPEN;
    }
    if (!file.commit())
    {
        message = "Failed to write the configuration file.";
        return AFW_CONFIG_E_FILE_OPEN;
    }
    return S_OK;
}

} // namespace appfw::config
