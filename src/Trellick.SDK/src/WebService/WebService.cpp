/*
 * Gives clients one COM object for the whole service and passes their calls on to member objects,
 * whose results go back to the caller. Checks, request building and sending happen behind these
 * methods; CreateKeyValueCollection is different in that it builds its object right here. Some
 * interface queries are answered by an inner object that serves the separately stoppable reads.
 * The client and settings must be in place before operations that send requests; they go through
 * the setters into the connection that the member objects share.
 */
#include "WebService/WebService.h"

#include "KeyValue/KeyValueCollection.h"

namespace Trellick::SDK {

// The null owner makes this a standalone object, not a part of an outer one.
WebService::WebService() : Unknown("WebService", nullptr) {}

// Members are destroyed in reverse order of declaration, so the objects that borrow the connection
// are gone before this object's share of it is released.
WebService::~WebService() = default;

// The outer object plays no part, so the result is standalone. pHr is written unchecked and must
// point to an HRESULT.
Unknown* WebService::CreateInstance(IUnknown* /*pOuter*/, HRESULT* pHr)
{
    *pHr = S_OK;
    return new WebService();
}

// Compares the ID with the interfaces handled here and leaves the rest to the Unknown base. An
// interface added to the class needs a branch of its own, or clients cannot obtain it by query.
HRESULT WebService::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    // The cast matters: each base class has its own address within the object, and a void pointer
    // to the wrong one would call through the wrong method table.
    if (iid == IID_IWebService)
        return GetInterface(static_cast<IWebService*>(this), ppOut);
    // These two come from the inner object, not from this class. Its non-delegating query is asked
    // because, in COM aggregation, the ordinary query of an inner object goes to its owner and
    // would lead back here.
    if (iid == IID_IShotFeedReader || iid == IID_IStoppableRequests)
        return m_stoppable.NonDelegatingQueryInterface(iid, ppOut);
    if (iid == IID_IRequestCanceller)
        return GetInterface(static_cast<IRequestCanceller*>(this), ppOut);
    if (iid == appfw::logging::IID_ISetLogManager)
        return GetInterface(static_cast<appfw::logging::ISetLogManager*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

// One call is enough for the member objects, since they work through the same connection. The
// result is S_OK whatever manager is passed.
HRESULT WebService::SetLogManager(appfw::logging::ILogManager* pManager)
{
    m_connection.SetLogManager(pManager);
    return S_OK;
}

// Reports S_OK for whatever pointer is passed, so success here does not mean that a usable client
// is set.
HRESULT WebService::SetHttpClient(appfw::net::IHttpClient* pClient)
{
    m_connection.SetHttpClient(pClient);
    return S_OK;
}

// Unlike the two setters above, this returns the connection's own result, so callers should check
// it.
HRESULT WebService::SetNetworkSettings(const NetworkSettings& settings)
{
    return m_connection.SetNetworkSettings(settings);
}

HRESULT WebService::CreateKeyValueCollection(IKeyValueCollection** ppCollection)
{
    if (ppCollection == nullptr)
        return E_POINTER;
    auto* pCollection = new KeyValueCollection();
    // The query picks the right interface pointer and takes the reference that the caller must
    // release later. The raw pointer is not released here.
    return pCollection->NonDelegatingQueryInterface(IID_IKeyValueCollection, reinterpret_cast<void**>(ppCollection));
}

HRESULT WebService::CreateHttpRequest(appfw::net::HttpRequestType type, const char* path, bool absoluteUrl,
                                      appfw::net::IHttpRequest** ppRequest)
{
    return m_connection.CreateHttpRequest(type, path, absoluteUrl, ppRequest);
}

ComPtr<appfw::net::IHttpRequest> WebService::NewRequest(appfw::net::HttpRequestType type, const char* path)
{
    return m_connection.NewRequest(type, path);
}

// Returns a copy, so changing it does not alter the settings in force; SetNetworkSettings does
// that.
NetworkSettings WebService::GetNetworkSettings() const
{
    return m_connection.GetNetworkSettings();
}

std::string WebService::GetServiceVersion() const
{
    return m_connection.GetServiceVersion();
}

HRESULT WebService::CreateFileDownloader(IFileDownloader** ppDownloader)
{
    return m_transfers.CreateFileDownloader(ppDownloader);
}

HRESULT WebService::CreateFileUploader(IFileUploader** ppUploader)
{
    return m_transfers.CreateFileUploader(ppUploader);
}

// The null fills a parameter of the session's method that this interface does not offer.
HRESULT WebService::SendTrafficReport(long long size, const char* type, const char* resourceName,
                                      appfw::IErrorInfo** ppError)
{
    return m_session.SendTrafficReport(size, type, resourceName, nullptr, ppError);
}

HRESULT WebService::Login(appfw::IErrorInfo** ppError)
{
    return m_session.Login(ppError);
}

// A maxRecord of zero or less is turned into 20, and one above 999 gives E_INVALIDARG without a
// request.
HRESULT WebService::GetUserList(const char* company, int page, int maxRecord, IDataElementList** ppList,
                                appfw::IErrorInfo** ppError)
{
    return m_users.GetUserList(company, page, maxRecord, ppList, ppError);
}

// Needs neither client nor settings, so it can be called at any time.
HRESULT WebService::CreateUserVCard(IUserVCardElement** ppUser)
{
    return m_users.CreateUserVCard(ppUser);
}

HRESULT WebService::CreateNewUser(IUserVCardElement* pUser, appfw::IErrorInfo** ppError)
{
    return m_users.CreateNewUser(pUser, ppError);
}

HRESULT WebService::UpdateUserInfo(IUserVCardElement* pUser, appfw::IErrorInfo** ppError)
{
    return m_users.UpdateUserInfo(pUser, ppError);
}

// The company comes last here and in DeleteUser, but first in GetUserList and the device calls. As
// these are plain strings, the compiler does not notice a swap.
HRESULT WebService::ChangeUserPassword(const char* user, const char* newPassword, const char* company,
                                       appfw::IErrorInfo** ppError)
{
    return m_users.ChangeUserPassword(user, newPassword, company, ppError);
}

HRESULT WebService::DeleteUser(const char* user, const char* company, appfw::IErrorInfo** ppError)
{
    return m_users.DeleteUser(user, company, ppError);
}

HRESULT WebService::DownloadFile(const char* remotePath, const char* localPath, const char* range,
                                 appfw::IErrorInfo** ppError)
{
    return m_transfers.DownloadFile(remotePath, localPath, range, ppError);
}

HRESULT WebService::GetDeviceList(const char* company, int page, const char* detail, const char* order,
                                  int itemsPerPage, const char* freezeCheck, const char* type, const char* status,
                                  const char* networkId, IDataElementList** ppList, appfw::IErrorInfo** ppError)
{
    return m_devices.GetDeviceList(company, page, detail, order, itemsPerPage, freezeCheck, type, status, networkId,
                                   ppList, ppError);
}

HRESULT WebService::GetDeviceInformation(const char* company, const char* serial, const char* noBody,
                                         IEquipmentDetailElement** ppDetail, appfw::IErrorInfo** ppError)
{
    return m_devices.GetDeviceInformation(company, serial, noBody, ppDetail, ppError);
}

// Handled by the device operations although it writes a local file; they are given the file
// transfers object for their own use.
HRESULT WebService::DownloadCameraProfile(const char* company, const char* user, const char* password,
                                          const char* localPath, appfw::IErrorInfo** ppError)
{
    return m_devices.DownloadCameraProfile(company, user, password, localPath, ppError);
}

HRESULT WebService::CreateNewDevice(const DeviceRegistInfo& device, const char* language, appfw::IErrorInfo** ppError)
{
    return m_devices.CreateNewDevice(device, language, ppError);
}

HRESULT WebService::DeleteDevice(const char* company, const char* serial, appfw::IErrorInfo** ppError)
{
    return m_devices.DeleteDevice(company, serial, ppError);
}

HRESULT WebService::GetShotNumber(IKeyValueCollection* pQuery, IShotNumberElement** ppNumber,
                                  appfw::IErrorInfo** ppError)
{
    return m_shotFeed.GetShotNumber(pQuery, ppNumber, ppError);
}

// Besides the list, pHasNext and pTotalResults carry results back. The argument order is the same
// as in the shot feed's method, so a new parameter has to go into both at the same place.
HRESULT WebService::GetShotList(int firstPage, int maxPages, const char* globalShotId, const DateTimeOffset* pFrom,
                                const DateTimeOffset* pTo, const char* user, const char* media, SortItem item,
                                SortOrder order, bool* pHasNext, int* pTotalResults, IDataElementList** ppList,
                                appfw::IErrorInfo** ppError)
{
    return m_shotFeed.GetShotList(firstPage, maxPages, globalShotId, pFrom, pTo, user, media, item, order, pHasNext,
                                  pTotalResults, ppList, ppError);
}

// The null is the feed's extra parameter, which this interface leaves out; GetClipFiles and
// GetClipMetadata do the same.
HRESULT WebService::GetClipList(IKeyValueCollection* pQuery, int shotId, IDataElementList** ppList,
                                appfw::IErrorInfo** ppError)
{
    return m_clipFeed.GetClipList(pQuery, shotId, nullptr, ppList, ppError);
}

HRESULT WebService::GetClipFiles(IKeyValueCollection* pQuery, int clipId, IClipFilesElement** ppFiles,
                                 appfw::IErrorInfo** ppError)
{
    return m_clipFeed.GetClipFiles(pQuery, clipId, nullptr, ppFiles, ppError);
}

// Goes to the session operations, not to the shot feed that does the listing.
HRESULT WebService::DeleteShot(int shotId, appfw::IErrorInfo** ppError)
{
    return m_session.DeleteShot(shotId, ppError);
}

HRESULT WebService::DownloadCameraThumbnail(const char* name, const char* localPath, appfw::IErrorInfo** ppError)
{
    return m_devices.DownloadCameraThumbnail(name, localPath, ppError);
}

HRESULT WebService::SendCameraControlCommand(const char* target, const char* command, appfw::IErrorInfo** ppError)
{
    return m_devices.SendCameraControlCommand(target, command, ppError);
}

HRESULT WebService::GetMetadataList(int page, IDataElementList** ppList, appfw::IErrorInfo** ppError)
{
    return m_metadata.GetMetadataList(page, ppList, ppError);
}

HRESULT WebService::GetMetadata(int metadataId, IMetadataEntryElement** ppEntry, appfw::IErrorInfo** ppError)
{
    return m_metadata.GetMetadata(metadataId, ppEntry, ppError);
}

HRESULT WebService::RegisterMetadata(IMetadataEntryElement* pEntry, appfw::IErrorInfo** ppError)
{
    return m_metadata.RegisterMetadata(pEntry, ppError);
}

HRESULT WebService::DeleteMetadata(int metadataId, appfw::IErrorInfo** ppError)
{
    return m_metadata.DeleteMetadata(metadataId, ppError);
}

HRESULT WebService::GetAssignedMetadataList(const char* company, const char* user, int page, IDataElementList** ppList,
                                            appfw::IErrorInfo** ppError)
{
    return m_metadata.GetAssignedMetadataList(company, user, page, ppList, ppError);
}

HRESULT WebService::SendMetadata(const char* company, const char* serial, const char* title, const char* id,
                                 const char* source, appfw::IErrorInfo** ppError)
{
    return m_metadata.SendMetadata(company, serial, title, id, source, ppError);
}

// Belongs to the device operations, not to the user operations, as its result is a list of
// devices.
HRESULT WebService::GetUserDeviceList(const char* company, const char* user, int page, IDataElementList** ppList,
                                      appfw::IErrorInfo** ppError)
{
    return m_devices.GetUserDeviceList(company, user, page, ppList, ppError);
}

HRESULT WebService::CreateMetadataEntry(IMetadataEntryElement** ppEntry)
{
    return m_metadata.CreateMetadataEntry(ppEntry);
}

// This and SetClipMetadata take no ppError, so the HRESULT is all that a caller learns about a
// failure.
HRESULT WebService::GetClipMetadata(int clipId, IClipMetadata** ppMetadata)
{
    return m_clipMetadata.GetClipMetadata(clipId, nullptr, ppMetadata);
}

HRESULT WebService::SetClipMetadata(int clipId, IClipMetadata* pMetadata)
{
    return m_clipMetadata.SetClipMetadata(clipId, pMetadata);
}

HRESULT WebService::CreateClipMetadata(IClipMetadata** ppMetadata)
{
    return m_clipMetadata.CreateClipMetadata(ppMetadata);
}

HRESULT WebService::GetEventList(const char* media, SortItem item, SortOrder order, IDataElementList** ppList,
                                 appfw::IErrorInfo** ppError)
{
    return m_events.GetEventList(media, item, order, ppList, ppError);
}

HRESULT WebService::SetEvent(IEventEntryElement* pEntry, appfw::IErrorInfo** ppError)
{
    return m_events.SetEvent(pEntry, ppError);
}

HRESULT WebService::CreateEventEntry(IEventEntryElement** ppEntry)
{
    return m_events.CreateEventEntry(ppEntry);
}

HRESULT WebService::UploadFile(const char* localPath, appfw::IErrorInfo** ppError)
{
    return m_transfers.UploadFile(localPath, ppError);
}

// Acts on the shared connection, so it is not limited to one group of operations. S_OK means that
// the request to cancel was passed on, not that a running operation has ended.
HRESULT WebService::CancelRequests()
{
    m_connection.CancelRequests();
    return S_OK;
}

} // namespace Trellick::SDK
