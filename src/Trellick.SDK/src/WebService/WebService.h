/*
 * Wires the operation groups of the cloud service into a single COM class. A call enters through
 * an interface method and runs in one of the member objects, which reaches the client and settings
 * through the connection. The members are built from top to bottom: the connection, the objects
 * that borrow it, and at the end the inner object that borrows some of those. Later members take
 * references to earlier ones, so their order is part of the design and not a matter of style.
 */
#pragma once

#include <memory>
#include <string>

#include "WebService/DeviceOperations.h"
#include "WebService/EventOperations.h"
#include "WebService/FileTransfers.h"
#include "WebService/MetadataOperations.h"
#include "WebService/ServiceConnection.h"
#include "WebService/StoppableOperations.h"
#include "WebService/UserOperations.h"
#include "Trellick/SDK/IRequestCanceller.h"
#include "Trellick/SDK/IWebService.h"
#include "appfw/Unknown.h"
#include "appfw/logging/ISetLogManager.h"
#include "appfw/net/HttpRequestType.h"
#include "appfw/net/IHttpClient.h"
#include "appfw/net/IHttpRequest.h"
#include "comptr.h"

namespace Trellick::SDK {

// The cloud service client: a COM object that forwards each operation to the
// collaborator that owns its duty; all of them work through one connection
// (client, settings, log). Every request follows RequestConventions. The reads
// that their caller stops on its own are its inner StoppableOperations.
class WebService : public Unknown,
                   public IWebService,
                   public IRequestCanceller,
                   public appfw::logging::ISetLogManager
{
public:
    // The member initialisers below do the wiring; client and settings arrive later through the
    // setters.
    WebService();
    ~WebService() override;

    // Ignores pOuter and writes S_OK to pHr, which must not be null.
    static Unknown* CreateInstance(IUnknown* pOuter, HRESULT* pHr);

    DECLARE_IUNKNOWN

    HRESULT NonDelegatingQueryInterface(const GUID& iid, void** ppOut) override;

    // ISetLogManager
    HRESULT SetLogManager(appfw::logging::ILogManager* pManager) override;

    // IWebService
    HRESULT SetHttpClient(appfw::net::IHttpClient* pClient) override;
    // The settings supply, among others, the base URL that relative paths are joined to and the
    // user ID written as the author of user entries.
    HRESULT SetNetworkSettings(const NetworkSettings& settings) override;
    // Makes the kind of collection that GetShotNumber, GetClipList and GetClipFiles take as
    // pQuery.
    HRESULT CreateKeyValueCollection(IKeyValueCollection** ppCollection) override;
    // The downloader, like the uploader below, can outlive this object, because the connection is
    // shared with it.
    HRESULT CreateFileDownloader(IFileDownloader** ppDownloader) override;
    HRESULT CreateFileUploader(IFileUploader** ppUploader) override;
    HRESULT SendTrafficReport(long long size, const char* type, const char* resourceName,
                              appfw::IErrorInfo** ppError) override;
    HRESULT Login(appfw::IErrorInfo** ppError) override;
    // On success the caller owns the list; on failure *ppList is not written, so it should be set
    // to null beforehand.
    HRESULT GetUserList(const char* company, int page, int maxRecord, IDataElementList** ppList,
                        appfw::IErrorInfo** ppError) override;
    // Creates an object in memory and sends nothing; the user exists on the service only after
    // CreateNewUser.
    HRESULT CreateUserVCard(IUserVCardElement** ppUser) override;
    HRESULT CreateNewUser(IUserVCardElement* pUser, appfw::IErrorInfo** ppError) override;
    // Finds the member by the company and user ID in the vCard, so the ID must not be empty and
    // cannot be changed this way.
    HRESULT UpdateUserInfo(IUserVCardElement* pUser, appfw::IErrorInfo** ppError) override;
    // Null for user or password gives E_POINTER and an empty user E_INVALIDARG, while an empty
    // password is sent.
    HRESULT ChangeUserPassword(const char* user, const char* newPassword, const char* company,
                               appfw::IErrorInfo** ppError) override;
    // A null user gives E_POINTER and an empty one E_INVALIDARG, both before a request is made.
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
    // The clip metadata calls report failure through the HRESULT alone, without an error object.
    HRESULT GetClipMetadata(int clipId, IClipMetadata** ppMetadata) override;
    HRESULT SetClipMetadata(int clipId, IClipMetadata* pMetadata) override;
    HRESULT CreateClipMetadata(IClipMetadata** ppMetadata) override;
    HRESULT GetEventList(const char* media, SortItem item, SortOrder order, IDataElementList** ppList,
                         appfw::IErrorInfo** ppError) override;
    HRESULT SetEvent(IEventEntryElement* pEntry, appfw::IErrorInfo** ppError) override;
    HRESULT CreateEventEntry(IEventEntryElement** ppEntry) override;
    HRESULT UploadFile(const char* localPath, appfw::IErrorInfo** ppError) override;

    // IRequestCanceller
    HRESULT CancelRequests() override;

    // The connection's request making, settings in force and the version the
    // service reported, read through the web service (see ServiceConnection).
    HRESULT CreateHttpRequest(appfw::net::HttpRequestType type, const char* path, bool absoluteUrl,
                              appfw::net::IHttpRequest** ppRequest);
    // For paths below the service's base URL. It returns the request itself, not an HRESULT, so a
    // failure cannot be read from a return code as with CreateHttpRequest.
    ComPtr<appfw::net::IHttpRequest> NewRequest(appfw::net::HttpRequestType type, const char* path);
    // This and GetServiceVersion return copies, which do not follow later changes.
    NetworkSettings GetNetworkSettings() const;
    std::string GetServiceVersion() const;

private:
    // Declared first: the collaborators below work through it. Shared: the
    // transfer objects keep it as long as they live, which may be longer.
    const std::shared_ptr<ServiceConnection> m_pConnection = std::make_shared<ServiceConnection>();
    // Bound once to the object that the pointer above holds. That pointer is const, so the
    // connection cannot be replaced while this reference and those in the members below still
    // point to it.
    ServiceConnection& m_connection = *m_pConnection;
    // Receives the shared pointer where the others get a plain reference, since the transfer
    // objects it creates need a share of their own. It must stay above m_devices, which borrows
    // it.
    FileTransfers m_transfers{m_pConnection};
    SessionOperations m_session{m_connection};
    // Keeps a bare reference to the connection, which is valid because members declared later are
    // destroyed earlier.
    UserOperations m_users{m_connection};
    DeviceOperations m_devices{m_connection, m_transfers};
    EventOperations m_events{m_connection};
    MetadataOperations m_metadata{m_connection};
    ClipMetadataOperations m_clipMetadata{m_connection};
    ShotFeed m_shotFeed{m_connection};
    ClipFeed m_clipFeed{m_connection};
    // Stays last, since it borrows four of the members above and so must be built after them and
    // destroyed before them. GetOwner is usable here because the Unknown base is constructed
    // before the members.
    StoppableOperations m_stoppable{GetOwner(), m_shotFeed, m_clipFeed, m_clipMetadata, m_session};
};

} // namespace Trellick::SDK
