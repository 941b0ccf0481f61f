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
