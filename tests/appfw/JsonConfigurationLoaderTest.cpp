/*
 * Checks how a configuration store is written to and read from a JSON file through the loader's
 * interface. The usual path fills a store, saves it, inspects the file text and loads it into a
 * second, empty store for comparison; other tests feed handwritten JSON through LoadText and
 * compare the code and the error text. Covered besides are enciphered values, number texts, a
 * foreign locale, bad arguments and saves that fail midway. The password is state of the loader
 * object, so it must be set before the save or load that depends on it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "appfw/AppFramework.h"
#include "appfw/ErrorInfoHelper.h"
#include "appfw/config/IConfigurationLoader.h"
#include "comptr.h"
#include "config/Base64.h"
#include "config/Blowfish.h"
#include "config/JsonConfigurationLoader.h"

namespace {

using appfw::IErrorInfo;
using appfw::config::IConfiguration;
using appfw::config::IConfigurationLoader;
using appfw::config::IConfigurationProperty;
using appfw::config::IConfigurationPropertyEnumerator;
using appfw::config::ValueType;

// A file that cannot be opened yields a marker instead of an empty string, so a comparison with
// expected text fails visibly.
std::string ReadFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

// Returns void because the ASSERT macros need it. A failed assertion leaves only this function;
// the calling test goes on.
void WriteFile(const std::string& path, const std::string& content)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(content.data(), static_cast<qint64>(content.size())), static_cast<qint64>(content.size()));
}

// Reads in two calls: the first passes no buffer and only asks for the length, the second fetches
// the text. For "abc" the length is 3 and the buffer has 4 bytes; the capacity passed leaves out
// the terminator, and the final resize drops that extra byte.
std::string Text(IConfigurationProperty* pProperty)
{
    int length = 0;
    EXPECT_EQ(pProperty->GetValue(nullptr, 0, &length), S_OK);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    EXPECT_EQ(pProperty->GetValue(&text[0], length, nullptr), S_OK);
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string Source(IErrorInfo* pError)
{
    // The zeroed buffer together with a capacity one less than its size keeps the result
    // terminated.
    char buffer[128] = {};
    EXPECT_EQ(pError->GetSource(buffer, sizeof(buffer) - 1, nullptr), S_OK);
    return buffer;
}

// One property object of a file, members in the written order.
std::string Entry(const std::string& id, const std::string& type, const std::string& value, bool encrypt = false,
                  bool readOnly = false)
{
    // The pieces are inserted without JSON escaping, so callers must pass text free of quotes,
    // backslashes and control characters.
    return std::string("{\"id\": \"") + id + "\", \"readOnly\": " + (readOnly ? "true" : "false") +
           ", \"encrypt\": " + (encrypt ? "true" : "false") + ", \"valueType\": \"" + type + "\", \"value\": \"" +
           value + "\", \"comment\": \"\"}";
}

// Googletest builds a new fixture for each test, so every test starts with its own directory, a
// loader without a password and an empty store.
class JsonConfigurationLoaderTest : public ::testing::Test
{
protected:
    // Uses EXPECT because an ASSERT returns from the function, which a constructor does not allow.
    JsonConfigurationLoaderTest()
    {
        EXPECT_TRUE(m_dir.isValid());
        EXPECT_EQ(AppFramework_CreateInstance(appfw::config::CLSID_JsonConfigurationLoader,
                                              appfw::config::IID_IConfigurationLoader,
                                              reinterpret_cast<void**>(&m_pLoader)),
                  S_OK);
        m_pConfig = NewStore();
    }

    // Gives a second, independent store, so that a test can tell what a file supplied from what
    // was already in memory.
    static ComPtr<IConfiguration> NewStore()
    {
        ComPtr<IConfiguration> pConfig;
        EXPECT_EQ(AppFramework_CreateInstance(appfw::config::CLSID_Configuration, appfw::config::IID_IConfiguration,
                                              reinterpret_cast<void**>(&pConfig)),
                  S_OK);
        return pConfig;
    }

    std::string Path(const char* name) const { return QDir(m_dir.path()).filePath(name).toStdString(); }

    // T has to suit the given ValueType, as the C++ type of the argument decides which SetValue is
    // called. The read-only flag does not stop this first SetValue; it is set at creation and
    // keeps the property out of saved files.
    template <class T>
    void Add(IConfiguration* pConfig, const char* id, ValueType type, T value, bool encrypt = false,
             bool readOnly = false, const char* comment = "")
    {
        ComPtr<IConfigurationProperty> pProperty;
        ASSERT_EQ(pConfig->AddProperty(id, readOnly, encrypt, type, &pProperty), S_OK);
        ASSERT_EQ(pProperty->SetValue(value), S_OK);
        ASSERT_EQ(pProperty->SetComment(comment), S_OK);
    }

    // Loads content as a file into the store; returns the code and the error text.
    std::pair<HRESULT, std::string> LoadText(const std::string& content, IConfiguration* pConfig = nullptr)
    {
        // The same file is overwritten by each call, so only the latest content is on disk.
        const std::string path = Path("load.json");
        WriteFile(path, content);
        ComPtr<IErrorInfo> pError;
        // Without a store argument the fixture's own store is filled, and what earlier calls
        // loaded stays in it.
        const HRESULT hr = m_pLoader->Load(path.c_str(), pConfig != nullptr ? pConfig : m_pConfig.Get(), &pError);
        if (FAILED(hr))
        {
            EXPECT_TRUE(pError) << "a failed load hands out an error object";
            if (pError)
            {
                EXPECT_EQ(Source(pError), "JsonConfigurationLoader");
                return {hr, appfw::ErrorInfoHelper::GetError(pError)};
            }
        }
        else
        {
            // A successful load must leave the error pointer empty.
            EXPECT_FALSE(pError);
        }
        return {hr, std::string()};
    }

    // An unknown id is recorded as a failure with its name, but the test carries on with whatever
    // pointer came back.
    ComPtr<IConfigurationProperty> Get(IConfiguration* pConfig, const char* id)
    {
        ComPtr<IConfigurationProperty> pProperty;
        EXPECT_EQ(pConfig->GetProperty(id, &pProperty), S_OK) << id;
        return pProperty;
    }

    // Declared first and so destroyed last: the loader and the stores held here are released
    // before the directory is deleted with its content.
    QTemporaryDir m_dir;
    ComPtr<IConfigurationLoader> m_pLoader;
    ComPtr<IConfiguration> m_pConfig;
};

TEST_F(JsonConfigurationLoaderTest, SavedFileHasTheDocumentedLayout)
{
    Add(m_pConfig, "Local.Download.DirectoryPath", ValueType::STRING, "/Users/ana/Vidéos", false, false, "Ziel");
    // Added between saved properties to show that a read-only one is left out without disturbing
    // the order of the others.
    Add(m_pConfig, "Application.Version", ValueType::STRING, "1.0", false, true);
    Add(m_pConfig, "Local.Download.Parallel", ValueType::INT, -4);
    Add(m_pConfig, "Local.Ratio", ValueType::FLOAT, 0.25f);
    const std::string path = Path("user.json");
    ASSERT_EQ(m_pLoader->Save(path.c_str(), m_pConfig, nullptr), S_OK);

    // Comparing the whole text pins down what a JSON parser would overlook: indentation, member
    // order, the newline at the end, numbers written as strings and floats with six decimals.
    const std::string expected = "[\n"
                                 "  {\n"
                                 "    \"id\": \"Local.Download.DirectoryPath\",\n"
                                 "    \"readOnly\": false,\n"
                                 "    \"encrypt\": false,\n"
                                 "    \"valueType\": \"string\",\n"
                                 "    \"value\": \"/Users/ana/Vidéos\",\n"
                                 "    \"comment\": \"Ziel\"\n"
                                 "  },\n"
                                 "  {\n"
                                 "    \"id\": \"Local.Download.Parallel\",\n"
                                 "    \"readOnly\": false,\n"
                                 "    \"encrypt\": false,\n"
                                 "    \"valueType\": \"int\",\n"
                                 "    \"value\": \"-4\",\n"
                                 "    \"comment\": \"\"\n"
                                 "  },\n"
                                 "  {\n"
                                 "    \"id\": \"Local.Ratio\",\n"
                                 "    \"readOnly\": false,\n"
                                 "    \"encrypt\": false,\n"
                                 "    \"valueType\": \"float\",\n"
                                 "    \"value\": \"0.250000\",\n"
                                 "    \"comment\": \"\"\n"
                                 "  }\n"
                                 "]\n";
    EXPECT_EQ(ReadFile(path), expected);
}

TEST_F(JsonConfigurationLoaderTest, SaveAndLoadRoundTripEveryType)
{
    // Without a password the encrypt flag could not be tested, so it is set before the save.
    ASSERT_EQ(m_pLoader->SetPassword("Pa55word-Tr"), S_OK);
    // Written as a subtraction because 2147483648 does not fit an int, and its negation would
    // therefore have a wider type. The long long minimum below is built the same way.
    Add(m_pConfig, "t.int", ValueType::INT, -2147483647 - 1);
    Add(m_pConfig, "t.uint", ValueType::UINT, 4294967295u);
    Add(m_pConfig, "t.long", ValueType::LONG, -9223372036854775807LL - 1);
    Add(m_pConfig, "t.ulong", ValueType::ULONG, 18446744073709551615ull);
    Add(m_pConfig, "t.float", ValueType::FLOAT, 1.5f);
    Add(m_pConfig, "t.double", ValueType::DOUBLE, -2.125);
    Add(m_pConfig, "t.bool", ValueType::BOOL, true, false, false, "a comment");
    // The two-byte letter and the quotes show that enciphering works on bytes and that the text
    // comes back unchanged.
    Add(m_pConfig, "Network.Password", ValueType::STRING, "s3cr\xC3\xA9t \"quoted\"", true);
    Add(m_pConfig, "t.empty", ValueType::STRING, "", true);
    Add(m_pConfig, "t.fixed", ValueType::STRING, "not saved", false, true);
    const std::string path = Path("round.json");
    ASSERT_EQ(m_pLoader->Save(path.c_str(), m_pConfig, nullptr), S_OK);

    const std::string content = ReadFile(path);
    EXPECT_EQ(content.find("s3cr"), std::string::npos) << "an enciphered value stands enciphered in the file";
    EXPECT_EQ(content.find("t.fixed"), std::string::npos) << "read-only properties are not saved";
    const nlohmann::json file = nlohmann::json::parse(content);
    // Ten properties were added and the read-only one is missing. The entries follow the order of
    // adding, so index 7 is Network.Password and index 8 is t.empty.
    ASSERT_EQ(file.size(), 9u);
    EXPECT_EQ(file[8]["value"], "") << "an empty value is never enciphered";
    EXPECT_EQ(file[8]["encrypt"], true);
    EXPECT_EQ(file[7]["encrypt"], true);

    ComPtr<IConfiguration> pLoaded = NewStore();
    ASSERT_EQ(m_pLoader->Load(path.c_str(), pLoaded, nullptr), S_OK);
    ComPtr<IConfigurationPropertyEnumerator> pOriginal;
    ComPtr<IConfigurationPropertyEnumerator> pBack;
    ASSERT_EQ(m_pConfig->GetPropertyEnumerator(&pOriginal), S_OK);
    ASSERT_EQ(pLoaded->GetPropertyEnumerator(&pBack), S_OK);
    // Walks both stores in step, which works because both enumerate in the order of adding. Nine
    // rounds stop just before t.fixed, the tenth property, which exists only in the original.
    for (int i = 0; i < 9; ++i)
    {
        ComPtr<IConfigurationProperty> pA;
        ComPtr<IConfigurationProperty> pB;
        ASSERT_EQ(pOriginal->Next(1, &pA, nullptr), S_OK);
        ASSERT_EQ(pBack->Next(1, &pB, nullptr), S_OK);
        char idA[64] = {}, idB[64] = {}, commentA[64] = {}, commentB[64] = {};
        pA->GetID(idA, 63, nullptr);
        pB->GetID(idB, 63, nullptr);
        EXPECT_STREQ(idA, idB);
        pA->GetComment(commentA, 63, nullptr);
        pB->GetComment(commentB, 63, nullptr);
        EXPECT_STREQ(commentA, commentB) << idA;
        ValueType typeA = ValueType::INVALID, typeB = ValueType::INVALID;
        pA->GetValueType(&typeA);
        pB->GetValueType(&typeB);
        EXPECT_EQ(typeA, typeB) << idA;
        EXPECT_EQ(pA->IsEncrypt(), pB->IsEncrypt()) << idA;
        // S_FALSE is the answer "no" and still counts as success, so these results must be
        // compared with the exact code and not tested with SUCCEEDED.
        EXPECT_EQ(pB->IsReadOnly(), S_FALSE) << idA;
    }
    // The limits of each integer type must survive the way through text. The floating-point values
    // can be compared exactly because 1.5 and -2.125 are exact in binary and need no more than six
    // decimals.
    long long longValue = 0;
    EXPECT_EQ(Get(pLoaded, "t.long")->GetValue(&longValue), S_OK);
    EXPECT_EQ(longValue, -9223372036854775807LL - 1);
    unsigned long long ulongValue = 0;
    EXPECT_EQ(Get(pLoaded, "t.ulong")->GetValue(&ulongValue), S_OK);
    EXPECT_EQ(ulongValue, 18446744073709551615ull);
    int intValue = 0;
    EXPECT_EQ(Get(pLoaded, "t.int")->GetValue(&intValue), S_OK);
    EXPECT_EQ(intValue, -2147483647 - 1);
    unsigned int uintValue = 0;
    EXPECT_EQ(Get(pLoaded, "t.uint")->GetValue(&uintValue), S_OK);
    EXPECT_EQ(uintValue, 4294967295u);
    float floatValue = 0;
    EXPECT_EQ(Get(pLoaded, "t.float")->GetValue(&floatValue), S_OK);
    EXPECT_EQ(floatValue, 1.5f);
    double doubleValue = 0;
    EXPECT_EQ(Get(pLoaded, "t.double")->GetValue(&doubleValue), S_OK);
    EXPECT_EQ(doubleValue, -2.125);
    bool boolValue = false;
    EXPECT_EQ(Get(pLoaded, "t.bool")->GetValue(&boolValue), S_OK);
    EXPECT_TRUE(boolValue);
    EXPECT_EQ(Text(Get(pLoaded, "Network.Password")), "s3cr\xC3\xA9t \"quoted\"");
    EXPECT_EQ(Text(Get(pLoaded, "t.empty")), "");

    // Without the password the enciphered text is taken as it stands.
    ComPtr<IConfigurationLoader> pPlain;
    ASSERT_EQ(AppFramework_CreateInstance(appfw::config::CLSID_JsonConfigurationLoader,
                                          appfw::config::IID_IConfigurationLoader, reinterpret_cast<void**>(&pPlain)),
              S_OK);
    ComPtr<IConfiguration> pRaw = NewStore();
    ASSERT_EQ(pPlain->Load(path.c_str(), pRaw, nullptr), S_OK);
    // The load succeeds and yields the very text that stands in the file, so a missing password is
    // not reported as an error.
    EXPECT_EQ(Text(Get(pRaw, "Network.Password")), file[7]["value"].get<std::string>());
}

// The enciphered text worked out by hand: frame = length (12, little-endian) and
// the 12 value bytes; PKCS#5 adds a block of 8s; each block's halves are read
// little-endian. With key 11..11 the second block is 11..11, whose cipher block
// is the published 2466DD87 8B963C9D.
TEST_F(JsonConfigurationLoaderTest, EncipheredValueLayout)
{
    const char password[] = "\x11\x11\x11\x11\x11\x11\x11\x11";
    // "key:" takes 4 bytes and the rest 8, which makes 12. With the 4-byte length in front, "key:"
    // completes the first block and the eight 0x11 bytes fill the second exactly.
    const std::string value = "key:\x11\x11\x11\x11\x11\x11\x11\x11";
    ASSERT_EQ(m_pLoader->SetPassword(password), S_OK);
    Add(m_pConfig, "Network.Password", ValueType::STRING, value.c_str(), true);
    const std::string path = Path("cipher.json");
    ASSERT_EQ(m_pLoader->Save(path.c_str(), m_pConfig, nullptr), S_OK);
    const std::string saved = nlohmann::json::parse(ReadFile(path))[0]["value"].get<std::string>();

    const util::Blowfish cipher(password);
    // Enciphers one block and lists its bytes with the low byte of each half first, so 0x2466DD87
    // becomes 87 DD 66 24. The halves are taken by value, as encryptBlock overwrites them in
    // place.
    auto block = [&cipher](unsigned left, unsigned right) {
        cipher.encryptBlock(&left, &right);
        return std::vector<uint8_t>{static_cast<uint8_t>(left),       static_cast<uint8_t>(left >> 8),
                                    static_cast<uint8_t>(left >> 16), static_cast<uint8_t>(left >> 24),
                                    static_cast<uint8_t>(right),      static_cast<uint8_t>(right >> 8),
                                    static_cast<uint8_t>(right >> 16), static_cast<uint8_t>(right >> 24)};
    };
    std::vector<uint8_t> expected = block(0x0000000C, 0x3A79656B); // 0C 00 00 00 'k' 'e' 'y' ':'
    const std::vector<uint8_t> published = {0x87, 0xDD, 0x66, 0x24, 0x9D, 0x3C, 0x96, 0x8B};
    // The expected text is built with the project's own cipher, so that cipher is first held
    // against an independent result; otherwise an error in it would cancel out.
    EXPECT_EQ(block(0x11111111, 0x11111111), published);
    expected.insert(expected.end(), published.begin(), published.end());
    // Length and value fill 16 bytes, already a multiple of 8, so the padding is a whole extra
    // block. The blocks are enciphered independently, which is why they can simply be joined.
    const std::vector<uint8_t> padding = block(0x08080808, 0x08080808);
    expected.insert(expected.end(), padding.begin(), padding.end());
    EXPECT_EQ(saved, util::Base64::encode(expected.data(), static_cast<int>(expected.size())));
    // Three blocks are 24 bytes, and Base64 turns every 3 bytes into 4 characters: 24 / 3 * 4 =
    // 32, with no '=' at the end.
    EXPECT_EQ(saved.size(), 32u);

    ComPtr<IConfiguration> pLoaded = NewStore();
    ASSERT_EQ(m_pLoader->Load(path.c_str(), pLoaded, nullptr), S_OK);
    EXPECT_EQ(Text(Get(pLoaded, "Network.Password")), value);
}

TEST_F(JsonConfigurationLoaderTest, UndecipherableValueFailsWithoutRevealingIt)
{
    ASSERT_EQ(m_pLoader->SetPassword("right password"), S_OK);
    Add(m_pConfig, "Secret.Number", ValueType::INT, 0, true);
    Add(m_pConfig, "Secret.Text", ValueType::STRING, "hunter2-hunter2", true);
    // The value is changed after adding, so the file must carry the current 123456 and not the
    // initial 0.
    ASSERT_EQ(Get(m_pConfig, "Secret.Number")->SetValue(123456), S_OK);
    const std::string path = Path("secret.json");
    ASSERT_EQ(m_pLoader->Save(path.c_str(), m_pConfig, nullptr), S_OK);
    const std::string content = ReadFile(path);
    // Loading with the right password first proves the file is good, so the failure that follows
    // can only come from the other password.
    ComPtr<IConfiguration> pBack = NewStore();
    ASSERT_EQ(m_pLoader->Load(path.c_str(), pBack, nullptr), S_OK);
    int number = 0;
    EXPECT_EQ(Get(pBack, "Secret.Number")->GetValue(&number), S_OK);
    EXPECT_EQ(number, 123456);

    // A wrong password yields a length frame beyond the data (or garbage that fails).
    ComPtr<IConfigurationLoader> pOther;
    ASSERT_EQ(AppFramework_CreateInstance(appfw::config::CLSID_JsonConfigurationLoader,
                                          appfw::config::IID_IConfigurationLoader, reinterpret_cast<void**>(&pOther)),
              S_OK);
    ASSERT_EQ(pOther->SetPassword("wrong password"), S_OK);
    // LoadText works with m_pLoader, so the loader with the wrong password takes its place for one
    // call. The swap is undone below because the next save needs the right one.
    std::swap(m_pLoader, pOther);
    const auto [hr, message] = LoadText(content, NewStore());
    EXPECT_EQ(hr, AFW_CONFIG_E_INVALID_FORMAT);
    EXPECT_NE(message.find("Secret.Number"), std::string::npos) << message;
    std::swap(m_pLoader, pOther);

    // An enciphered value that is not a number is refused without its clear text.
    const std::string secret = "pin-9071";
    ComPtr<IConfiguration> pTextStore = NewStore();
    // Saved as a string and then relabelled as int in the JSON, so deciphering succeeds and only
    // the conversion to a number fails. That is the point where clear text could slip into the
    // message.
    Add(pTextStore, "Secret.Number", ValueType::STRING, secret.c_str(), true);
    const std::string textPath = Path("text.json");
    ASSERT_EQ(m_pLoader->Save(textPath.c_str(), pTextStore, nullptr), S_OK);
    nlohmann::json asInt = nlohmann::json::parse(ReadFile(textPath));
    asInt[0]["valueType"] = "int";
    const auto [hr2, message2] = LoadText(asInt.dump());
    EXPECT_EQ(hr2, AFW_CONFIG_E_INVALID_FORMAT);
    // This message names neither the property nor its text, unlike the one for a failed
    // deciphering, which contains the id.
    EXPECT_EQ(message2, "'value' value is invalid string.");
    EXPECT_EQ(message2.find(secret), std::string::npos);
}

TEST_F(JsonConfigurationLoaderTest, MalformedFilesGiveCodeAndMessage)
{
    // Each property is correct up to the member under test, which fixes the order of the checks:
    // id, readOnly, encrypt, valueType, value, comment. An absent member gives the same message as
    // one of the wrong type. Only the readOnly and encrypt messages start with the id, and "Int"
    // shows that type names are case-sensitive.
    const struct
    {
        std::string content;
        std::string message;
    } cases[] = {
        {"{}", "Invalid configuration file format."},
        {"[1]", "Invalid configuration file format."},
        {"[{\"readOnly\": false}]", "'id' value type is not string."},
        {"[{\"id\": 5}]", "'id' value type is not string."},
        {"[{\"id\": \"\"}]", "'id' value is empty string."},
        {"[{\"id\": \"A\", \"readOnly\": \"no\"}]", "[A] 'readOnly' value type is not boolean."},
        {"[{\"id\": \"A\", \"readOnly\": false, \"encrypt\": 0}]", "[A] 'encrypt' value type is not boolean."},
        {"[{\"id\": \"A\", \"readOnly\": false, \"encrypt\": false, \"valueType\": 1}]",
         "'valueType' value type is not string."},
        {"[{\"id\": \"A\", \"readOnly\": false, \"encrypt\": false, \"valueType\": \"\"}]",
         "'valueType' value is empty string."},
        {"[" + Entry("A", "Int", "1") + "]", "'valueType' value is invalid. -> Int"},
        {"[{\"id\": \"A\", \"readOnly\": false, \"encrypt\": false, \"valueType\": \"int\", \"value\": 1}]",
         "'value' value type is not string."},
        {"[{\"id\": \"A\", \"readOnly\": false, \"encrypt\": false, \"valueType\": \"int\", \"value\": \"1\"}]",
         "'comment' value type is not string."},
    };
    for (const auto& c : cases)
    {
        // A new store for each case keeps the cases from influencing one another.
        const auto [hr, message] = LoadText(c.content, NewStore());
        EXPECT_EQ(hr, AFW_CONFIG_E_INVALID_FORMAT) << c.content;
        EXPECT_EQ(message, c.message) << c.content;
    }

    // For broken JSON syntax only a fragment is compared, because the remaining wording comes from
    // the parser.
    const auto [hr, message] = LoadText("[{\"id\": ", NewStore());
    EXPECT_EQ(hr, AFW_CONFIG_E_INVALID_FORMAT);
    EXPECT_NE(message.find("parse error"), std::string::npos) << "the parser's own description: " << message;

    ComPtr<IErrorInfo> pError;
    EXPECT_EQ(m_pLoader->Load(Path("missing.json").c_str(), m_pConfig, &pError), AFW_CONFIG_E_FILE_OPEN);
    ASSERT_TRUE(pError);
    EXPECT_EQ(Source(pError), "JsonConfigurationLoader");
    // A file that cannot be opened still yields an error object with its source, but the text in
    // it is empty.
    EXPECT_EQ(appfw::ErrorInfoHelper::GetError(pError), "");
    // The error pointer is optional; the code is the same without it.
    EXPECT_EQ(m_pLoader->Load(Path("missing.json").c_str(), m_pConfig, nullptr), AFW_CONFIG_E_FILE_OPEN);
    EXPECT_EQ(m_pLoader->Load(m_dir.path().toUtf8().constData(), m_pConfig, nullptr), AFW_CONFIG_E_FILE_OPEN)
        << "a directory";
}

TEST_F(JsonConfigurationLoaderTest, ValueTextConversions)
{
    // Number texts need a valid start, and trailing characters are ignored: "12abc" loads, "abc"
    // and "" do not. Values outside the range are refused and not clamped: 2147483648 is one above
    // the int maximum, and 1e39 fits a double but exceeds the float maximum of about 3.4e38.
    // Booleans must be lower case, and an empty text is valid for a string.
    const struct
    {
        const char* type;
        const char* text;
        bool loads;
    } cases[] = {
        {"int", "0x1F", true},  {"int", "12abc", true},        {"int", "abc", false},
        {"int", "", false},     {"short", "-7", true},         {"int", "2147483648", false},
        {"uint", "0XfF", true}, {"ushort", "4294967296", false}, {"long", "-0x10", true},
        {"ulong", "99999999999999999999", false},              {"bool", "True", false},
        {"bool", "false", true}, {"double", "2.5e3x", true},   {"double", "1e999", false},
        {"float", "1e39", false}, {"string", "", true},
    };
    for (const auto& c : cases)
    {
        ComPtr<IConfiguration> pConfig = NewStore();
        const auto [hr, message] = LoadText("[" + Entry("V", c.type, c.text) + "]", pConfig);
        if (c.loads)
        {
            EXPECT_EQ(hr, S_OK) << c.type << " " << c.text << ": " << message;
        }
        else
        {
            EXPECT_EQ(hr, AFW_CONFIG_E_INVALID_FORMAT) << c.type << " " << c.text;
            EXPECT_EQ(message, "'value' value is invalid string.");
            // The property is added before its value is converted, so it exists even though the
            // load failed.
            EXPECT_EQ(pConfig->IsContains("V"), S_OK) << "the property stays with its initial value";
        }
    }

    // The table above only tells whether a text loads; here the resulting numbers are checked.
    ComPtr<IConfiguration> pConfig = NewStore();
    ASSERT_EQ(LoadText("[" + Entry("a", "int", "0x1F") + "," + Entry("b", "int", "12abc") + "," +
                           Entry("c", "uint", "0XfF") + "," + Entry("d", "long", "-0x10") + "," +
                           Entry("e", "double", "2.5e3x") + "]",
                       pConfig)
                  .first,
              S_OK);
    int number = 0;
    EXPECT_EQ(Get(pConfig, "a")->GetValue(&number), S_OK);
    // 0x1F is 1 * 16 + 15 = 31.
    EXPECT_EQ(number, 31);
    EXPECT_EQ(Get(pConfig, "b")->GetValue(&number), S_OK);
    EXPECT_EQ(number, 12);
    unsigned int unsignedNumber = 0;
    EXPECT_EQ(Get(pConfig, "c")->GetValue(&unsignedNumber), S_OK);
    EXPECT_EQ(unsignedNumber, 255u);
    // Starts at 1 because the expected result is 0; an output left unwritten would otherwise go
    // unnoticed. "-0x10" is read in base 10, so reading stops at the x after "-0".
    long long longNumber = 1;
    EXPECT_EQ(Get(pConfig, "d")->GetValue(&longNumber), S_OK);
    EXPECT_EQ(longNumber, 0) << "only a text starting with 0x is read in base 16";
    double real = 0;
    EXPECT_EQ(Get(pConfig, "e")->GetValue(&real), S_OK);
    EXPECT_EQ(real, 2500.0);

    // The conversion methods are called on the concrete class, without a file or a store.
    appfw::config::JsonConfigurationLoader converter;
    // The short names map to the 32-bit types, which is why the range limit for "ushort" in the
    // table above is 4294967295.
    EXPECT_EQ(converter.ToValueType("short"), ValueType::INT);
    EXPECT_EQ(converter.ToValueType("ushort"), ValueType::UINT);
    EXPECT_EQ(converter.ToValueType("String"), ValueType::INVALID);
    EXPECT_STREQ(converter.ToValueTypeString(ValueType::ULONG), "ulong");
    // Six decimals are written, so digits beyond them are lost on a save.
    EXPECT_EQ(converter.ToFloat64String(1.0 / 3.0), "0.333333");
    EXPECT_EQ(converter.ToUInt32String(4294967295u), "4294967295");
}

// A Qt application runs in the user's locale; a decimal comma there must change
// neither what is written nor what is read.
TEST_F(JsonConfigurationLoaderTest, NumbersIgnoreTheProcessLocale)
{
    const QString locales = QDir(m_dir.path()).filePath("locales");
    ASSERT_TRUE(QDir().mkpath(locales));
    // Builds the locale in the temp directory, so the test does not depend on which locales the
    // machine has. A tool that is absent or fails gives a non-zero result and skips the test.
    if (QProcess::execute("localedef", {"-i", "de_DE", "-f", "UTF-8", locales + "/de_DE.UTF-8"}) != 0)
        GTEST_SKIP() << "localedef cannot build a locale with a decimal comma";
    // With a null name setlocale only reports the current locale. The result is copied into a
    // string because the later setlocale call may overwrite the returned buffer.
    const std::string previousLocale = std::setlocale(LC_ALL, nullptr);
    // LOCPATH tells the C library where to look for locales. It matters only during the setlocale
    // call and is removed right after it.
    setenv("LOCPATH", locales.toUtf8().constData(), 1);
    const bool switched = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    unsetenv("LOCPATH");
    if (!switched)
        GTEST_SKIP() << "the locale cannot be used";

    Add(m_pConfig, "Ratio", ValueType::FLOAT, 0.25f);
    Add(m_pConfig, "Scale", ValueType::DOUBLE, -2.125);
    const std::string path = Path("numbers.json");
    // The codes are stored and asserted only after the locale is restored; an ASSERT here would
    // leave the test and pass the German locale on to the tests after it.
    const HRESULT saved = m_pLoader->Save(path.c_str(), m_pConfig, nullptr);
    ComPtr<IConfiguration> pLoaded = NewStore();
    // These numbers differ from the saved ones. A reader expecting a decimal comma would stop at
    // the point and deliver 0 and 2 instead of 0.75 and 2.5.
    const auto [loaded, message] =
        LoadText("[" + Entry("Ratio", "float", "0.75") + "," + Entry("Scale", "double", "2.5") + "]", pLoaded);
    std::setlocale(LC_ALL, previousLocale.c_str());

    ASSERT_EQ(saved, S_OK);
    const nlohmann::json file = nlohmann::json::parse(ReadFile(path));
    // A locale-dependent writer would produce "0,250000" here.
    EXPECT_EQ(file[0]["value"], "0.250000");
    EXPECT_EQ(file[1]["value"], "-2.125000");
    ASSERT_EQ(loaded, S_OK) << message;
    float ratio = 0;
    EXPECT_EQ(Get(pLoaded, "Ratio")->GetValue(&ratio), S_OK);
    EXPECT_EQ(ratio, 0.75f);
    double scale = 0;
    EXPECT_EQ(Get(pLoaded, "Scale")->GetValue(&scale), S_OK);
    EXPECT_EQ(scale, 2.5);
}

TEST_F(JsonConfigurationLoaderTest, LaterFileReplacesPropertiesAndPartialLoadsKeepWhatWasRead)
{
    ASSERT_EQ(LoadText("[" + Entry("A", "int", "1") + "," + Entry("B", "string", "b") + "]").first, S_OK);
    // The second entry for A changes its type, value and read-only flag at once, which shows that
    // the old property is replaced and not merely given a new value.
    ASSERT_EQ(LoadText("[" + Entry("A", "string", "second", false, true) + "]").first, S_OK);
    ComPtr<IConfigurationProperty> pA = Get(m_pConfig, "A");
    EXPECT_EQ(Text(pA), "second");
    EXPECT_EQ(pA->IsReadOnly(), S_OK);
    ComPtr<IConfigurationPropertyEnumerator> pEnum;
    ASSERT_EQ(m_pConfig->GetPropertyEnumerator(&pEnum), S_OK);
    // Raw pointers are used because Next fills an array of two. The references it hands out belong
    // to the test, which releases them by hand below.
    IConfigurationProperty* properties[2] = {};
    int fetched = 0;
    ASSERT_EQ(pEnum->Next(2, properties, &fetched), S_OK);
    char id[8] = {};
    properties[1]->GetID(id, 7, nullptr);
    EXPECT_STREQ(id, "A") << "a replaced property moves to the end";
    properties[0]->Release();
    properties[1]->Release();

    // An empty array is a valid file and does not clear the store, as the count at the end
    // confirms.
    ASSERT_EQ(LoadText("[]").first, S_OK);
    // Loading stops at the first bad entry without undoing anything: C is complete, D exists
    // without its value, and E is not reached.
    const auto [hr, message] = LoadText("[" + Entry("C", "int", "3") + "," + Entry("D", "int", "x") + "," +
                                        Entry("E", "int", "5") + "]");
    EXPECT_EQ(hr, AFW_CONFIG_E_INVALID_FORMAT);
    EXPECT_EQ(m_pConfig->IsContains("C"), S_OK);
    EXPECT_EQ(m_pConfig->IsContains("D"), S_OK);
    EXPECT_EQ(m_pConfig->IsContains("E"), S_FALSE);
    int count = 0;
    m_pConfig->GetPropertyCount(&count);
    // A and B from the earlier loads plus C and D.
    EXPECT_EQ(count, 4);
}

TEST_F(JsonConfigurationLoaderTest, ArgumentChecks)
{
    // A null pointer gives E_POINTER and an empty string E_INVALIDARG, for the password as well as
    // for the paths. A null store is reported as E_POINTER even though a file name is given.
    EXPECT_EQ(m_pLoader->SetPassword(nullptr), E_POINTER);
    EXPECT_EQ(m_pLoader->SetPassword(""), E_INVALIDARG);
    EXPECT_EQ(m_pLoader->Load(nullptr, m_pConfig, nullptr), E_POINTER);
    EXPECT_EQ(m_pLoader->Load("", m_pConfig, nullptr), E_INVALIDARG);
    EXPECT_EQ(m_pLoader->Load("x.json", nullptr, nullptr), E_POINTER);
    EXPECT_EQ(m_pLoader->Save(nullptr, m_pConfig, nullptr), E_POINTER);
    EXPECT_EQ(m_pLoader->Save("", m_pConfig, nullptr), E_INVALIDARG);
    EXPECT_EQ(m_pLoader->Save("x.json", nullptr, nullptr), E_POINTER);
}

TEST_F(JsonConfigurationLoaderTest, SaveWithNothingWritableLeavesTheFileUntouched)
{
    const std::string path = Path("user.json");
    WriteFile(path, "previous");
    // S_FALSE means there was nothing to write. It counts as success, so a caller that must know
    // whether a file was written has to compare the exact code. A store with only read-only
    // properties is treated like an empty one.
    EXPECT_EQ(m_pLoader->Save(path.c_str(), m_pConfig, nullptr), S_FALSE);
    Add(m_pConfig, "R", ValueType::INT, 1, false, true);
    EXPECT_EQ(m_pLoader->Save(path.c_str(), m_pConfig, nullptr), S_FALSE);
    EXPECT_EQ(ReadFile(path), "previous");
}

TEST_F(JsonConfigurationLoaderTest, FailedSaveKeepsThePreviousFile)
{
    const std::string path = Path("user.json");
    const std::string previous = "[" + Entry("Kept", "int", "1") + "]\n";
    WriteFile(path, previous);
    // 4096 characters cannot fit below the 64-byte limit set next, so the write is certain to
    // break off partway.
    Add(m_pConfig, "Big", ValueType::STRING, std::string(4096, 'x').c_str());

    // A full disk: writes beyond 64 bytes fail.
    struct rlimit original = {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    struct rlimit small = original;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = 64;
    // Exceeding the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error the loader can handle, so this must come before setrlimit.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ComPtr<IErrorInfo> pError;
    const HRESULT hr = m_pLoader->Save(path.c_str(), m_pConfig, &pError);
    // The limit applies to the whole process, so it is lifted before any check that could leave
    // the test or write output to a file.
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);

    // A write that breaks off is reported with the same code as a file that cannot be opened.
    EXPECT_EQ(hr, AFW_CONFIG_E_FILE_OPEN);
    ASSERT_TRUE(pError);
    EXPECT_EQ(Source(pError), "JsonConfigurationLoader");
    EXPECT_EQ(ReadFile(path), previous);
    // Loading it as well shows that the kept file is still a usable configuration, not just the
    // same bytes.
    ComPtr<IConfiguration> pStill = NewStore();
    EXPECT_EQ(m_pLoader->Load(path.c_str(), pStill, nullptr), S_OK);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"user.json"}) << "no temporary file is left";

    // Text that is not UTF-8 cannot be written as JSON: refused, old file kept.
    ComPtr<IConfiguration> pBad = NewStore();
    // The bytes 0xFF and 0xFE do not occur in any valid UTF-8 text.
    Add(pBad, "Bad", ValueType::STRING, "\xFF\xFE");
    EXPECT_EQ(m_pLoader->Save(path.c_str(), pBad, nullptr), AFW_CONFIG_E_INVALID_FORMAT);
    EXPECT_EQ(ReadFile(path), previous);

    // A directory that does not exist.
    EXPECT_EQ(m_pLoader->Save(Path("no/such/dir/user.json").c_str(), m_pConfig, nullptr), AFW_CONFIG_E_FILE_OPEN);
}

} // namespace
