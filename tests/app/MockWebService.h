/*
 * Stands in for the web service in tests: one object answers for three interfaces, and gmock
 * scripts the operations behind them. Code under test reaches the other two interfaces through
 * QueryInterface, as it would on a real COM-style object. Reading the shot feed has a body of its
 * own: it calls the mocked GetShotList and walks the list it gets, entry by entry, to the visitor.
 * A test thus scripts the list once, and both ways of asking for shots see it.
 */
#pragma once

#include <gmock/gmock.h>

#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IRequestCanceller.h"
#include "Trellick/SDK/IShotFeedReader.h"
#include "Trellick/SDK/IWebService.h"
#include "comptr.h"

namespace Trellick::SDK {

// A web service whose every operation the test scripts (NiceMock: S_OK unless
// told otherwise). Reference counting does nothing: the test owns the object.
// Its shot feed reader hands over what the scripted GetShotList lists; its
// cancel of the requests under way is scripted too.
class MockWebService : public IWebService, public IShotFeedReader, public IRequestCanceller
{
public:
    // Each base class lies at its own address within the object, so the pointer has to be cast to
    // the very interface asked for before it goes into the void pointer; a plain "this" could make
    // the caller use the wrong table of methods. For an unknown id ppOut is left as it was. No
    // reference is taken, as counting has no effect here.
    HRESULT QueryInterface(const GUID& iid, void** ppOut) override
    {
        if (iid == IID_IShotFeedReader)
        {
            *ppOut = static_cast<IShotFeedReader*>(this);
            return S_OK;
        }
        if (iid == IID_IRequestCanceller)
        {
            *ppOut = static_cast<IRequestCanceller*>(this);
            return S_OK;
        }
        if (iid != IID_IUnknown && iid != IID_IWebService)
            return E_NOINTERFACE;
        *ppOut = static_cast<IWebService*>(this);
        return S_OK;
    }
    // Fixed numbers: Release never answers 0, and nothing is deleted however often it is called.
    // The object must therefore outlive each pointer handed out to it.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }

    HRESULT ReadShotList(int firstPage, int maxPages, const char* globalShotId, const DateTimeOffset* pFrom,
                         const DateTimeOffset* pTo, const char* user, const char* media, SortItem item,
                         SortOrder order, IShotEntryVisitor* pVisitor, bool* pHasNext, int* pTotalResults,
                         appfw::IErrorInfo** ppError) override
    {
        // A stop asked for before the start answers S_FALSE without a call to GetShotList, so an
        // expectation on that call is not met, and the out parameters stay untouched.
        if (pVisitor->IsStopRequested() == S_OK)
            return S_FALSE;
        ComPtr<IDataElementList> pList;
        const HRESULT hr = GetShotList(firstPage, maxPages, globalShotId, pFrom, pTo, user, media, item, order,
                                       pHasNext, pTotalResults, &pList, ppError);
        // An unscripted GetShotList answers S_OK and leaves pList empty; the check of pList makes
        // that an empty feed instead of a crash. After a failure no entry is handed over, even if
        // a list was set.
        for (int i = 0; SUCCEEDED(hr) && pList && i < pList->GetElementCount(); ++i)
        {
            // Declared inside the loop so that it starts empty for each element. The pointer, not
            // the result of the query, tells whether the element is a shot entry.
            ComPtr<IShotEntryElement> pEntry;
            pList->GetElement(i)->QueryInterface(IID_IShotEntryElement, reinterpret_cast<void**>(&pEntry));
            // Other kinds of element are passed over and do not end the walk: of three elements
            // with such a one in the middle, the visitor gets the first and the third.
            if (!pEntry)
                continue;
            // The stop is asked about anew before each entry, so none is handed over after it. Any
            // answer but S_OK ends the walk too: with five entries and S_FALSE at the second, the
            // last three are never seen.
            if (pVisitor->IsStopRequested() == S_OK || pVisitor->OnShotEntry(pEntry) != S_OK)
                break;
        }
        // The result is that of GetShotList, also when the visitor ended the walk early.
        return hr;
    }

    MOCK_METHOD(HRESULT, SetHttpClient, (appfw::net::IHttpClient*), (override));
    MOCK_METHOD(HRESULT, SetNetworkSettings, (const NetworkSettings&), (override));
    // Where an operation hands back an object, the default S_OK leaves the out pointer unset; a
    // test whose code uses the object has to script that argument as well.
    MOCK_METHOD(HRESULT, CreateKeyValueCollection, (IKeyValueCollection**), (override));
    MOCK_METHOD(HRESULT, CreateFileDownloader, (IFileDownloader**), (override));
    MOCK_METHOD(HRESULT, CreateFileUploader, (IFileUploader**), (override));
    MOCK_METHOD(HRESULT, SendTrafficReport, (long long, const char*, const char*, appfw::IErrorInfo**), (override));
    MOCK_METHOD(HRESULT, Login, (appfw::IErrorInfo**), (override));
    MOCK_METHOD(HRESULT, CancelRequests, (), (override));
    MOCK_METHOD(HRESULT, GetUserList, (const char*, int, int, IDataElementList**, appfw::IErrorInfo**), (override));
    MOCK_METHOD(HRESULT, CreateUserVCard, (IUserVCardElement**), (override));
    MOCK_METHOD(HRESULT, CreateNewUser, (IUserVCardElement*, appfw::IErrorInfo**), (override));
    MOCK_METHOD(HRESULT, UpdateUserInfo, (IUserVCardElement*, appfw::IErrorInfo**), (override));
    MOCK_METHOD(HRESULT, ChangeUserPassword, (const char*, const char*, const char*, appfw::IErrorInfo**), (override));
    MOCK_METHOD(HRESULT, DeleteUser, (const char*, const char*, appfw::IErrorInfo**), (override));
    MOCK_METHOD(HRESULT, DownloadFile, (const char*, const char*, const char*, appfw::IErrorInfo**), (override));
    MOCK_METHOD(HRESULT, GetDeviceList,
                (const char*, int, const char*, const char*, int, const char*, const char*, const char*, const char*,
                 IDataElementList**, appfw::IErrorInfo**),
                (override));
    MOCK_METHOD(HRESULT, GetDeviceInformation,
                (const char*, const char*, const char*, IEquipmentDetailElement**, appfw::IErrorInfo**), (override));
    MOCK_METHOD(HRESULT, DownloadCameraProfile,
                (const char*, const char*, const char*, const char*, appfw::IErrorInfo**), (override));
    MOCK_METHOD(HRESULT, CreateNewDevice, (const DeviceRegistInfo&, const char*, appfw::IErrorInfo**), (override));
    MOCK_METHOD(HRESULT, DeleteDevice, (const char*, const char*, appfw::IErrorInfo**), (override));
    MOCK_METHOD(HRESULT, GetShotNumber, (IKeyValueCollection*, IShotNumberElement**, appfw::IErrorInfo**), (override));
    // ReadShotList calls this too, so its calls count towards an expectation's number of calls.
    // For actions that set an argument, counted from 0, the has-next flag is 9, the total 10, the
    // list 11 and the error 12.
    MOCK_METHOD(HRESULT, GetShotList,
                (int, int, const char*, const DateTimeOffset*, const DateTimeOffset*, const char*, const char*,
                 SortItem, SortOrder, bool*, int*, IDataElementList**, appfw::IErrorInfo**),
                (override));
    MOCK_METHOD(HRESULT, GetClipList, (IKeyValueCollection*, int, IDataElementList**, appfw::IErrorInfo**), (override));
    MOCK_METHOD(HRESULT, GetClipFiles, (IKeyValueCollection*, int, IClipFilesElement**, appfw::IErrorInfo**),
                (override));
    MOCK_METHOD(HRESULT, DeleteShot, (int, appfw::IErrorInfo**), (override));
    MOCK_METHOD(HRESULT, DownloadCameraThumbnail, (const char*, const char*, appfw::IErrorInfo**), (override));
    MOCK_METHOD(HRESULT, SendCameraControlCommand, (const char*, const char*, appfw::IErrorInfo**), (override));
    MOCK_METHOD(HRESULT, GetMetadataList, (int, IDataElementList**, appfw::IErrorInfo**), (override));
    MOCK_METHOD(HRESULT, GetMetadata, (int, IMetadataEntryElement**, appfw::IErrorInfo**), (override));
    MOCK_METHOD(HRESULT, RegisterMetadata, (IMetadataEntryElement*, appfw::IErrorInfo**), (override));
    MOCK_METHOD(HRESULT, DeleteMetadata, (int, appfw::IErrorInfo**), (override));
    MOCK_METHOD(HRESULT, GetAssignedMetadataList,
                (const char*, const char*, int, IDataElementList**, appfw::IErrorInfo**), (override));
    MOCK_METHOD(HRESULT, SendMetadata,
                (const char*, const char*, const char*, const char*, const char*, appfw::IErrorInfo**), (override));
    MOCK_METHOD(HRESULT, GetUserDeviceList, (const char*, const char*, int, IDataElementList**, appfw::IErrorInfo**),
                (override));
    MOCK_METHOD(HRESULT, CreateMetadataEntry, (IMetadataEntryElement**), (override));
    MOCK_METHOD(HRESULT, GetClipMetadata, (int, IClipMetadata**), (override));
    MOCK_METHOD(HRESULT, SetClipMetadata, (int, IClipMetadata*), (override));
    MOCK_METHOD(HRESULT, CreateClipMetadata, (IClipMetadata**), (override));
    MOCK_METHOD(HRESULT, GetEventList, (const char*, SortItem, SortOrder, IDataElementList**, appfw::IErrorInfo**),
                (override));
    MOCK_METHOD(HRESULT, SetEvent, (IEventEntryElement*, appfw::IErrorInfo**), (override));
    MOCK_METHOD(HRESULT, CreateEventEntry, (IEventEntryElement**), (override));
    MOCK_METHOD(HRESULT, UploadFile, (const char*, appfw::IErrorInfo**), (override));
};

} // namespace Trellick::SDK
