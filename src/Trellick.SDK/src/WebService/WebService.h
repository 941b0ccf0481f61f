#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "WebService/RequestConventions.h"
#include "Feed/SharedFeedPages.h"
#include "Trellick/SDK/IShotFeedReader.h"
#include "Trellick/SDK/IWebService.h"
#include "appfw/Unknown.h"
#include "appfw/logging/ISetLogManager.h"
#include "appfw/logging/LoggerHelper.h"
#include "appfw/net/HttpRequestType.h"
#include "appfw/net/IHttpClient.h"
#include "appfw/net/IHttpRequest.h"
#include "comptr.h"

namespace ResponseEntity {
struct ShotEntry;
} // namespace ResponseEntity

namespace Trellick::SDK {

// The cloud service client. Operations are grouped in files of their own:
// WebService.cpp (object and settings), WebServiceRequest.cpp (its requests),
// WebServiceLogin.cpp (login, traffic report, shot deletion) and one file per
// further group of operations; every request follows RequestConventions.
class WebService : public Unknown,
                   public IWebService,
                   public IShotFeedReader,
                   public appfw::logging::ISetLogManager,
                   public RequestConventions
{
public:
    WebService();
    ~WebService() override;

    static Unknown* CreateInstance(IUnknown* pOuter, HRESULT* pHr);

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    // ISetLogManager
    HRESULT SetLogManager(appfw::logging::ILogManager* pManager) override;

    // IWebService
    HRESULT SetHttpClient(appfw::net::IHttpClient* pClient) override;
    HRESULT SetNetworkSettings(const NetworkSettings& settings) override;
    HRESULT CreateKeyValueCollection(IKeyValueCollection** ppCollection) override;
    HRESULT CreateFileDownloader(IFileDownloader** ppDownloader) override;
    HRESULT CreateFileUploader(IFileUploader** ppUploader) override;
    HRESULT SendTrafficReport(long long size, const char* type, const char* resourceName,
                              appfw::IErrorInfo** ppError) override;
    HRESULT Login(appfw::IErrorInfo** ppError) override;
    HRESULT GetUserList(const char* company, int page, int maxRecord, IDataElementList** ppList,
                        appfw::IErrorInfo** ppError) override;
    HRESULT CreateUserVCard(IUserVCardElement** ppUser) override;
    HRESULT CreateNewUser(IUserVCardElement* pUser, appfw::IErrorInfo** ppError) override;
    HRESULT UpdateUserInfo(IUserVCardElement* pUser, appfw::IErrorInfo** ppError) override;
    HRESULT ChangeUserPassword(const char* user, const char* newPassword, const char* company,
                               appfw::IErrorInfo** ppError) override;
    HRESULT DeleteUser(const char* user, const char* company, appfw::IErrorInfo** ppError) override;
    HRESULT DownloadFile(const char* remotePath, const char* localPath, const char* range,
                         appfw::IErrorInfo** ppError) override;
    HRESULT GetDeviceList(const char* company, int page, const char* detail, const char* order, int itemsPerPage,
                          const char* freezeCheck, const char* type, const char* status, const char* networkId,
                          IDataElementList** ppList, appfw::IErrorInfo** ppError) override;
    HRESULT GetDeviceInformation(const char* company, const char* serial, const char* noBody,
                                 IEquipmentDetailElement** ppDetail, appfw::IErrorInfo** ppError) override;
    HRESULT DownloadCameraProfile(const char* company, const char* user, const char* password, const char* localPath,
                                  appfw::IErrorInfo** ppError) override;
    HRESULT CreateNewDevice(const DeviceRegistInfo& device, const char* language, appfw::IErrorInfo** ppError) override;
    HRESULT DeleteDevice(const char* company, const char* serial, appfw::IErrorInfo** ppError) override;
    HRESULT GetShotNumber(IKeyValueCollection* pQuery, IShotNumberElement** ppNumber,
                          appfw::IErrorInfo** ppError) override;
    HRESULT GetShotList(int firstPage, int maxPages, const char* globalShotId, const DateTimeOffset* pFrom,
                        const DateTimeOffset* pTo, const char* user, const char* media, SortItem item, SortOrder order,
                        bool* pHasNext, int* pTotalResults, IDataElementList** ppList,
                        appfw::IErrorInfo** ppError) override;
    HRESULT GetClipList(IKeyValueCollection* pQuery, int shotId, IDataElementList** ppList,
                        appfw::IErrorInfo** ppError) override;
    HRESULT GetClipFiles(IKeyValueCollection* pQuery, int clipId, IClipFilesElement** ppFiles,
                         appfw::IErrorInfo** ppError) override;
    HRESULT DeleteShot(int shotId, appfw::IErrorInfo** ppError) override;
    HRESULT DownloadCameraThumbnail(const char* name, const char* localPath, appfw::IErrorInfo** ppError) override;
    HRESULT SendCameraControlCommand(const char* target, const char* command, appfw::IErrorInfo** ppError) override;
    HRESULT GetMetadataList(int page, IDataElementList** ppList, appfw::IErrorInfo** ppError) override;
    HRESULT GetMetadata(int metadataId, IMetadataEntryElement** ppEntry, appfw::IErrorInfo** ppError) override;
    HRESULT RegisterMetadata(IMetadataEntryElement* pEntry, appfw::IErrorInfo** ppError) override;
    HRESULT DeleteMetadata(int metadataId, appfw::IErrorInfo** ppError) override;
    HRESULT GetAssignedMetadataList(const char* company, const char* user, int page, IDataElementList** ppList,
                                    appfw::IErrorInfo** ppError) override;
    HRESULT SendMetadata(const char* company, const char* serial, const char* title, const char* id,
                         const char* source, appfw::IErrorInfo** ppError) override;
    HRESULT GetUserDeviceList(const char* company, const char* user, int page, IDataElementList** ppList,
                              appfw::IErrorInfo** ppError) override;
    HRESULT CreateMetadataEntry(IMetadataEntryElement** ppEntry) override;
    HRESULT GetClipMetadata(int clipId, IClipMetadata** ppMetadata) override;
    HRESULT SetClipMetadata(int clipId, IClipMetadata* pMetadata) override;
    HRESULT CreateClipMetadata(IClipMetadata** ppMetadata) override;
    HRESULT GetEventList(const char* media, SortItem item, SortOrder order, IDataElementList** ppList,
                         appfw::IErrorInfo** ppError) override;
    HRESULT SetEvent(IEventEntryElement* pEntry, appfw::IErrorInfo** ppError) override;
    HRESULT CreateEventEntry(IEventEntryElement** ppEntry) override;
    HRESULT UploadFile(const char* localPath, appfw::IErrorInfo** ppError) override;

    // IShotFeedReader
    HRESULT ReadShotList(int firstPage, int maxPages, const char* globalShotId, const DateTimeOffset* pFrom,
                         const DateTimeOffset* pTo, const char* user, const char* media, SortItem item,
                         SortOrder order, IShotEntryVisitor* pVisitor, bool* pHasNext, int* pTotalResults,
                         appfw::IErrorInfo** ppError) override;

    // A new request of type for path: joined to the base URL unless absoluteUrl.
    // The caller has checked that a client is set; on failure *ppRequest is untouched.
    HRESULT CreateHttpRequest(appfw::net::HttpRequestType type, const char* path, bool absoluteUrl,
                              appfw::net::IHttpRequest** ppRequest);
    // The HTTP client with a reference for the caller; AFW_E_NOT_OPEN when none is set.
    HRESULT GetHttpClient(appfw::net::IHttpClient** ppClient);
    // A copy of the settings last accepted by SetNetworkSettings.
    NetworkSettings GetNetworkSettings() const;
    // The version text that the last successful Login read from the service.
    std::string GetServiceVersion() const;
    // Creates a request or throws NetworkException "Failed to create HTTP request.".
    ComPtr<appfw::net::IHttpRequest> NewRequest(appfw::net::HttpRequestType type, const char* path);

    // Time-out of the login request in milliseconds; every other request leaves it to the client.
    static constexpr int LoginTimeout = 10000;

private:
    // The shot feed read as GetShotList reads it, each shot handed to take until take
    // answers false or stopped true (also asked while waiting for a shared page).
    HRESULT ReadShotPages(appfw::net::IHttpClient* pClient, int firstPage, int maxPages, const char* globalShotId,
                          const DateTimeOffset* pFrom, const DateTimeOffset* pTo, const char* user, const char* media,
                          SortItem item, SortOrder order,
                          const std::function<bool(const ResponseEntity::ShotEntry&)>& take,
                          const std::function<bool()>& stopped, bool* pHasNext, int* pTotalResults,
                          appfw::IErrorInfo** ppError);
    void PushSettings(appfw::net::IHttpClient* pClient) const;
    void WarnOnPlainTextUrl(const std::string& url);

    appfw::net::IHttpClient* m_pHttpClient = nullptr;
    // Several threads share one web service: the settings and the version are
    // read and written under the mutex.
    mutable std::mutex m_settingsMutex;
    NetworkSettings m_networkSettings;
    std::string m_serviceVersion;
    appfw::logging::LoggerHelper m_log;
    // Readers that ask for the same shot-feed page at once share one fetch.
    SharedFeedPages m_shotPages;
};

} // namespace Trellick::SDK
