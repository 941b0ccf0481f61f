#include "WebService.h"

// Operations that are not built yet. Each group moves to a file of its own
// when it is implemented.

namespace Trellick::SDK {

// User accounts.

HRESULT WebService::GetUserList(const char*, int, int, IDataElementList**, appfw::IErrorInfo**)
{
    return E_NOTIMPL;
}

HRESULT WebService::CreateUserVCard(IUserVCardElement**)
{
    return E_NOTIMPL;
}

HRESULT WebService::CreateNewUser(IUserVCardElement*, appfw::IErrorInfo**)
{
    return E_NOTIMPL;
}

HRESULT WebService::UpdateUserInfo(IUserVCardElement*, appfw::IErrorInfo**)
{
    return E_NOTIMPL;
}

HRESULT WebService::ChangeUserPassword(const char*, const char*, const char*, appfw::IErrorInfo**)
{
    return E_NOTIMPL;
}

HRESULT WebService::DeleteUser(const char*, const char*, appfw::IErrorInfo**)
{
    return E_NOTIMPL;
}

// Metadata entries.

HRESULT WebService::GetMetadataList(int, IDataElementList**, appfw::IErrorInfo**)
{
    return E_NOTIMPL;
}

HRESULT WebService::GetMetadata(int, IMetadataEntryElement**, appfw::IErrorInfo**)
{
    return E_NOTIMPL;
}

HRESULT WebService::RegisterMetadata(IMetadataEntryElement*, appfw::IErrorInfo**)
{
    return E_NOTIMPL;
}

HRESULT WebService::DeleteMetadata(int, appfw::IErrorInfo**)
{
    return E_NOTIMPL;
}

HRESULT WebService::GetAssignedMetadataList(const char*, const char*, int, IDataElementList**, appfw::IErrorInfo**)
{
    return E_NOTIMPL;
}

HRESULT WebService::SendMetadata(const char*, const char*, const char*, const char*, const char*, appfw::IErrorInfo**)
{
    return E_NOTIMPL;
}

HRESULT WebService::CreateMetadataEntry(IMetadataEntryElement**)
{
    return E_NOTIMPL;
}

// Events.

HRESULT WebService::GetEventList(const char*, SortItem, SortOrder, IDataElementList**, appfw::IErrorInfo**)
{
    return E_NOTIMPL;
}

HRESULT WebService::SetEvent(IEventEntryElement*, appfw::IErrorInfo**)
{
    return E_NOTIMPL;
}

HRESULT WebService::CreateEventEntry(IEventEntryElement**)
{
    return E_NOTIMPL;
}

} // namespace Trellick::SDK
