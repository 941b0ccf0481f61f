/*
 * Takes one page of shots from the simulated web service through to a proxy database file and
 * back. The test logs in, reads the list, turns each entry into a shot record and a metadata
 * record, and stores them all in one transaction. It then opens the same file through a second
 * database and repository and compares what it reads with the values kept in StoredShot. The
 * authors are also checked against the JSON data set, so an error shared by writing and reading
 * can still show up.
 */
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QByteArray>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ServiceContainer.h"
#include "SimulatedService.h"
#include "Trellick/Model/Repository/IProxyRepository.h"
#include "Trellick/Model/Repository/RepositoryUtil.h"
#include "Trellick/Model/TrellickModel.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IShotEntryElement.h"
#include "Trellick/SDK/NetworkSettings.h"
#include "comptr.h"

using namespace Trellick::Model::Repository;
using Trellick::Model::ServiceContainer;
using Trellick::SDK::IShotEntryElement;

namespace {

// Asks for the length with a null buffer first, then fetches the text into a buffer one character
// longer and cuts the spare character off. A null error object gives a placeholder, so the result
// can be streamed into any failure message.
std::string ErrorTextOf(appfw::IErrorInfo* pError)
{
    if (pError == nullptr)
        return "<no error object>";
    int length = 0;
    pError->GetError(nullptr, 0, &length);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    pError->GetError(&text[0], length, nullptr);
    text.resize(static_cast<size_t>(length));
    return text;
}

// Copies field by field between the two date types. Null gives a value of all zeros, which the
// test later detects by its year.
Trellick::Model::DateTimeOffset ToModel(const Trellick::SDK::DateTimeOffset* pValue)
{
    Trellick::Model::DateTimeOffset value = {};
    if (pValue != nullptr)
        value = {pValue->year, pValue->month, pValue->day, pValue->hour, pValue->minute, pValue->second,
                 pValue->offset};
    return value;
}

// The authors of the data set's shots by shot number.
std::map<std::string, std::string> DataSetAuthors()
{
    // If the file cannot be read, the text is empty, parsing gives an empty object and the map
    // stays empty. The test then fails on its count of matched shots rather than here.
    std::ifstream file(SimulatedService::DataDir() + "/dataset.json");
    std::stringstream text;
    text << file.rdbuf();
    std::map<std::string, std::string> authors;
    const QJsonObject dataSet = QJsonDocument::fromJson(QByteArray::fromStdString(text.str())).object();
    for (const QJsonValue& shot : dataSet.value("shots").toArray())
    {
        const QJsonObject object = shot.toObject();
        // The key is the number as plain decimal text, so 7 becomes "7". The lookup in the test
        // builds its key with the same std::to_string.
        authors[std::to_string(object.value("number").toInt())] = object.value("author").toString().toStdString();
    }
    return authors;
}

// What the test stored of one shot entry.
struct StoredShot
{
    // Doubles as the key by which the shot is read back from the second repository.
    std::string name;
    std::string author;
    std::string clipName;
    Trellick::Model::DateTimeOffset updated;
};

// The model as the services wire it: the web service and the database from the
// model's container, the proxy repository from the model's class table, a
// login, the first page of the shot feed and its shots stored in a new
// ProxyDB.sqlite.
TEST(ModelIntegrationTest, FirstShotPageIsStoredInANewProxyDatabase)
{
    util::ServiceContainer& container = ServiceContainer::Instance().GetContainer();
    std::shared_ptr<Trellick::SDK::IWebService> pService = container.GetInstance<Trellick::SDK::IWebService>();
    Trellick::SDK::NetworkSettings settings;
    settings.url = SimulatedService::Url();
    settings.userId = SimulatedService::User();
    settings.password = SimulatedService::Password();
    // The address and the account have to be set before Login, which takes no credentials of its
    // own.
    ASSERT_EQ(S_OK, pService->SetNetworkSettings(settings));
    ComPtr<appfw::IErrorInfo> pError;
    ASSERT_EQ(S_OK, pService->Login(&pError)) << ErrorTextOf(pError);

    ComPtr<Trellick::SDK::IDataElementList> pList;
    bool hasNext = false;
    int total = 0;
    const HRESULT read = pService->GetShotList(1, 1, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               Trellick::SDK::SortItem::Uploaded, Trellick::SDK::SortOrder::Descending,
                                               &hasNext, &total, &pList, &pError);
    // Accepts any success code, while most other steps insist on S_OK.
    ASSERT_TRUE(SUCCEEDED(read)) << ErrorTextOf(pError);
    // With an empty page the loops below would have nothing to store or compare.
    ASSERT_GT(pList->GetElementCount(), 0);

    // Declared before the databases and repositories, so it is destroyed after them and the
    // directory is removed only when they are gone.
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const std::string path = directory.filePath("ProxyDB.sqlite").toStdString();
    std::vector<StoredShot> stored;
    {
        // The inner scope ends the writing database and repository before the file is read. The
        // shared pointer is declared first because the repository is given only a raw pointer and
        // is released before it.
        std::shared_ptr<appfw::db::IDatabase> pDatabase = container.GetInstance<appfw::db::IDatabase>();
        ComPtr<IProxyRepository> pRepository;
        ASSERT_EQ(S_OK, TrellickModel_CreateInstance(CLSID_ProxyRepository, IID_IProxyRepository,
                                                     reinterpret_cast<void**>(&pRepository)));
        pRepository->SetDatabase(pDatabase.get());
        ASSERT_EQ(S_OK, pRepository->Open("", path.c_str(), "", ""));
        ASSERT_EQ(S_OK, pRepository->BeginTransaction());
        for (int i = 0; i < pList->GetElementCount(); ++i)
        {
            ComPtr<IShotEntryElement> pEntry;
            ASSERT_EQ(S_OK, pList->GetElement(i)->QueryInterface(Trellick::SDK::IID_IShotEntryElement,
                                                                 reinterpret_cast<void**>(&pEntry)));
            StoredShot shot;
            // The name is built from the service address and the title, so the address used here
            // must be the one in the settings.
            shot.name = RepositoryUtil::MakeProxyShotName(settings.url.c_str(), pEntry->GetTitle());
            shot.updated = ToModel(pEntry->GetUpdated());

            ComPtr<IProxyShotData> pShot;
            ASSERT_EQ(S_OK, pRepository->CreateRepositoryData(RepositoryDataType::ProxyShotData, IID_IProxyShotData,
                                                              reinterpret_cast<void**>(&pShot)));
            pShot->SetName(shot.name.c_str());
            pShot->SetCreateDateAndTime(shot.updated);
            // A date whose year is 0 counts as not published, the same as a null date.
            pShot->SetPublished(pEntry->GetPublished() != nullptr && pEntry->GetPublished()->year != 0);
            // The metadata is tied to the shot by Id, so the shot is stored first and its Id is
            // read afterwards.
            ASSERT_EQ(S_OK, pRepository->SetShot(pShot)) << shot.name;

            ComPtr<IProxyMetadata> pMetadata;
            ASSERT_EQ(S_OK, pRepository->CreateRepositoryData(RepositoryDataType::ProxyMetadata, IID_IProxyMetadata,
                                                              reinterpret_cast<void**>(&pMetadata)));
            RepositoryUtil::SetMetadata(pMetadata, pShot->Id(), pEntry);
            ASSERT_EQ(S_OK, pRepository->SetMetadata(pShot->Id(), pMetadata)) << shot.name;
            // Taken from the metadata object after SetMetadata, so the later comparison is with
            // what was handed to the repository. Null becomes an empty string because a
            // std::string must not be built from a null pointer.
            shot.author = pMetadata->Author() != nullptr ? pMetadata->Author() : "";
            shot.clipName = pMetadata->ClipName() != nullptr ? pMetadata->ClipName() : "";
            stored.push_back(shot);
        }
        // One transaction covers all shots of the page and is committed before the close.
        ASSERT_EQ(S_OK, pRepository->CommitTransaction());
        ASSERT_EQ(S_OK, pRepository->Close());
    }
    ASSERT_TRUE(QFileInfo(QString::fromStdString(path)).size() > 0);

    // Read back through a second database object on the same file.
    std::shared_ptr<appfw::db::IDatabase> pDatabase = container.GetInstance<appfw::db::IDatabase>();
    ComPtr<IProxyRepository> pRepository;
    ASSERT_EQ(S_OK, TrellickModel_CreateInstance(CLSID_ProxyRepository, IID_IProxyRepository,
                                                 reinterpret_cast<void**>(&pRepository)));
    pRepository->SetDatabase(pDatabase.get());
    ASSERT_EQ(S_OK, pRepository->Open("", path.c_str(), "", ""));
    long long count = 0;
    ASSERT_EQ(S_OK, pRepository->GetShotCount(&count));
    // The file is new, so the count must match exactly: a lower one would mean that a shot was
    // lost or replaced another of the same name.
    EXPECT_EQ(static_cast<long long>(stored.size()), count);

    const std::map<std::string, std::string> authors = DataSetAuthors();
    int fromDataSet = 0;
    for (const StoredShot& shot : stored)
    {
        ComPtr<IProxyShotData> pShot;
        ASSERT_EQ(S_OK, pRepository->GetShot(shot.name.c_str(), &pShot)) << shot.name;
        const Trellick::Model::DateTimeOffset created = pShot->CreateDateAndTime();
        EXPECT_EQ(shot.updated.year, created.year) << shot.name;
        EXPECT_EQ(shot.updated.second, created.second) << shot.name;
        // Guards the two comparisons above, which would also hold if both dates were all zeros.
        EXPECT_NE(0, shot.updated.year) << shot.name;

        ComPtr<IProxyMetadata> pMetadata;
        ASSERT_EQ(S_OK, pRepository->GetMetadata(pShot->Id(), &pMetadata)) << shot.name;
        EXPECT_STREQ(shot.author.c_str(), pMetadata->Author()) << shot.name;
        EXPECT_STREQ(shot.clipName.c_str(), pMetadata->ClipName()) << shot.name;
        // Rules out that the clip names matched only because both were empty.
        EXPECT_FALSE(shot.clipName.empty()) << shot.name;

        // Shots that other tests add while this one runs are not in the data set.
        const auto author = authors.find(std::to_string(RepositoryUtil::GetProxyShotNumber(shot.name.c_str())));
        if (author == authors.end())
            continue;
        ++fromDataSet;
        EXPECT_EQ(author->second, shot.author) << shot.name;
    }
    // Every shot could have been skipped as unknown, so at least one must have had its author
    // compared.
    EXPECT_GT(fromDataSet, 0);
    EXPECT_EQ(S_OK, pRepository->Close());
}

} // namespace
