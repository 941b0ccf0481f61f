/*
 * Declares the calls a client makes to the cloud service: account and device management, shot and
 * clip queries, metadata, events and file transfer. Setup comes through SetHttpClient and
 * SetNetworkSettings, and the requests then report through an HRESULT and mostly through an error
 * object as well. Queries return their results through out-pointers, either as a list or as a
 * single element. Several Create methods hand out empty objects of the types that other calls take
 * as input, so a caller can fill one and pass it back.
 */
#pragma once

#include "Trellick/SDK/DateTimeOffset.h"
#include "Trellick/SDK/IKeyValueCollection.h"
#include "Trellick/SDK/NetworkSettings.h"
#include "Trellick/SDK/SortItem.h"
#include "Trellick/SDK/SortOrder.h"
#include "appfw/IErrorInfo.h"
#include "appfw/IUnknown.h"

namespace appfw::net {
// Only pointers to this type are used here, so the declaration is enough and the HTTP headers stay
// out of the interface.
struct IHttpClient;
}

namespace Trellick::SDK {

// These types appear below only behind pointers or references, so their full definitions are not
// needed; a source file that calls their methods has to include their headers itself.
struct IFileDownloader;
struct IFileUploader;
struct IDataElementList;
struct IShotNumberElement;
struct IClipFilesElement;
struct IUserVCardElement;
struct IEquipmentDetailElement;
struct IMetadataEntryElement;
struct IEventEntryElement;
struct IClipMetadata;
struct DeviceRegistInfo;

// Has to change if the slots ever do, because a caller that asks by this value relies on the exact
// layout below.
inline constexpr GUID IID_IWebService = {0x4d03e1db, 0x6a87, 0x4e7f, {0xbc, 0x9c, 0x57, 0x0c, 0xf8, 0xb7, 0xce, 0x79}};
// Names the implementing class, while the IID names the interface; a create function such as
// TrellickSDK_CreateInstance takes one of each.
inline constexpr GUID CLSID_WebService = {0xf73723db, 0x1b73, 0x429b, {0xa8, 0x41, 0x7e, 0x6a, 0xbb, 0x39, 0x21, 0xdd}};

// Client of the Zephrant cloud service's REST interface. The slot order below
// is the binary interface between the libraries: never reorder it.
// Every error parameter may be null; on failure it receives a new error object.
struct IWebService : public IUnknown
{
    // Takes no error parameter, so the HRESULT is the only report of a failure; the same holds for
    // SetNetworkSettings and the Create methods that only hand out an object.
    virtual HRESULT SetHttpClient(appfw::net::IHttpClient* pClient) = 0;
    // The url in the settings is the base that relative request paths are joined to, and the user
    // and password go to the HTTP client's credential.
    virtual HRESULT SetNetworkSettings(const NetworkSettings& settings) = 0;
    virtual HRESULT CreateKeyValueCollection(IKeyValueCollection** ppCollection) = 0;
    virtual HRESULT CreateFileDownloader(IFileDownloader** ppDownloader) = 0;
    virtual HRESULT CreateFileUploader(IFileUploader** ppUploader) = 0;
    virtual HRESULT SendTrafficReport(long long size, const char* type, const char* resourceName,
                                      appfw::IErrorInfo** ppError) = 0;
    virtual HRESULT Login(appfw::IErrorInfo** ppError) = 0;
    virtual HRESULT GetUserList(const char* company, int page, int maxRecord, IDataElementList** ppList,
                                appfw::IErrorInfo** ppError) = 0;
    // Hands out the element type that CreateNewUser and UpdateUserInfo take as input.
    virtual HRESULT CreateUserVCard(IUserVCardElement** ppUser) = 0;
    virtual HRESULT CreateNewUser(IUserVCardElement* pUser, appfw::IErrorInfo** ppError) = 0;
    virtual HRESULT UpdateUserInfo(IUserVCardElement* pUser, appfw::IErrorInfo** ppError) = 0;
    virtual HRESULT ChangeUserPassword(const char* user, const char* newPassword, const char* company,
                                       appfw::IErrorInfo** ppError) = 0;
    virtual HRESULT DeleteUser(const char* user, const char* company, appfw::IErrorInfo** ppError) = 0;
    virtual HRESULT DownloadFile(const char* remotePath, const char* localPath, const char* range,
                                 appfw::IErrorInfo** ppError) = 0;
    virtual HRESULT GetDeviceList(const char* company, int page, const char* detail, const char* order,
                                  int itemsPerPage, const char* freezeCheck, const char* type,
                                  const char* status, const char* networkId, IDataElementList** ppList,
                                  appfw::IErrorInfo** ppError) = 0;
    virtual HRESULT GetDeviceInformation(const char* company, const char* serial, const char* noBody,
                                         IEquipmentDetailElement** ppDetail, appfw::IErrorInfo** ppError) = 0;
    virtual HRESULT DownloadCameraProfile(const char* company, const char* user, const char* password,
                                          const char* localPath, appfw::IErrorInfo** ppError) = 0;
    // The device comes by reference, so unlike the element pointers of the other calls it cannot
    // be null.
    virtual HRESULT CreateNewDevice(const DeviceRegistInfo& device, const char* language,
                                    appfw::IErrorInfo** ppError) = 0;
    virtual HRESULT DeleteDevice(const char* company, const char* serial, appfw::IErrorInfo** ppError) = 0;
    virtual HRESULT GetShotNumber(IKeyValueCollection* pQuery, IShotNumberElement** ppNumber,
                                  appfw::IErrorInfo** ppError) = 0;
    // Differs from the other list calls in taking a first page and a maximum number of pages, and
    // in reporting through two more outputs whether there is a next page and the total number of
    // results.
    virtual HRESULT GetShotList(int firstPage, int maxPages, const char* globalShotId, const DateTimeOffset* pFrom,
                                const DateTimeOffset* pTo, const char* user, const char* media, SortItem item,
                                SortOrder order, bool* pHasNext, int* pTotalResults, IDataElementList** ppList,
                                appfw::IErrorInfo** ppError) = 0;
    // Shots are named here by an int id, whereas GetShotList filters by the textual global id; the
    // two are not interchangeable.
    virtual HRESULT GetClipList(IKeyValueCollection* pQuery, int shotId, IDataElementList** ppList,
                                appfw::IErrorInfo** ppError) = 0;
    virtual HRESULT GetClipFiles(IKeyValueCollection* pQuery, int clipId, IClipFilesElement** ppFiles,
                                 appfw::IErrorInfo** ppError) = 0;
    virtual HRESULT DeleteShot(int shotId, appfw::IErrorInfo** ppError) = 0;
    virtual HRESULT DownloadCameraThumbnail(const char* name, const char* localPath, appfw::IErrorInfo** ppError) = 0;
    virtual HRESULT SendCameraControlCommand(const char* target, const char* command,
                                             appfw::IErrorInfo** ppError) = 0;
    virtual HRESULT GetMetadataList(int page, IDataElementList** ppList, appfw::IErrorInfo** ppError) = 0;
    virtual HRESULT GetMetadata(int metadataId, IMetadataEntryElement** ppEntry, appfw::IErrorInfo** ppError) = 0;
    virtual HRESULT RegisterMetadata(IMetadataEntryElement* pEntry, appfw::IErrorInfo** ppError) = 0;
    virtual HRESULT DeleteMetadata(int metadataId, appfw::IErrorInfo** ppError) = 0;
    virtual HRESULT GetAssignedMetadataList(const char* company, const char* user, int page, IDataElementList** ppList,
                                            appfw::IErrorInfo** ppError) = 0;
    virtual HRESULT SendMetadata(const char* company, const char* serial, const char* title, const char* id,
                                 const char* source, appfw::IErrorInfo** ppError) = 0;
    virtual HRESULT GetUserDeviceList(const char* company, const char* user, int page, IDataElementList** ppList,
                                      appfw::IErrorInfo** ppError) = 0;
    // Hands out the entry type that RegisterMetadata takes.
    virtual HRESULT CreateMetadataEntry(IMetadataEntryElement** ppEntry) = 0;
    // This call and SetClipMetadata have no error parameter, unlike the other metadata requests,
    // so callers have the HRESULT alone to go by.
    virtual HRESULT GetClipMetadata(int clipId, IClipMetadata** ppMetadata) = 0;
    virtual HRESULT SetClipMetadata(int clipId, IClipMetadata* pMetadata) = 0;
    virtual HRESULT CreateClipMetadata(IClipMetadata** ppMetadata) = 0;
    // SortItem holds two keys meant for this list, ProgramName and CoverageName. An order other
    // than Ascending or Descending asks for no sorting.
    virtual HRESULT GetEventList(const char* media, SortItem item, SortOrder order, IDataElementList** ppList,
                                 appfw::IErrorInfo** ppError) = 0;
    virtual HRESULT SetEvent(IEventEntryElement* pEntry, appfw::IErrorInfo** ppError) = 0;
    // Hands out the entry type that SetEvent takes.
    virtual HRESULT CreateEventEntry(IEventEntryElement** ppEntry) = 0;
    virtual HRESULT UploadFile(const char* localPath, appfw::IErrorInfo** ppError) = 0;
};

} // namespace Trellick::SDK
