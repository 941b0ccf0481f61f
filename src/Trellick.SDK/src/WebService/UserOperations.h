#pragma once

#include "WebService/ServiceConnection.h"
#include "Trellick/SDK/IWebService.h"

namespace Trellick::SDK {

// The members of a company account: listing, creation, change, password and deletion.
// Owned by the web service, which forwards these operations of its interface.
class UserOperations
{
public:
    explicit UserOperations(ServiceConnection& connection) : m_connection(connection) {}

    HRESULT GetUserList(const char* company, int page, int maxRecord, IDataElementList** ppList,
                        appfw::IErrorInfo** ppError);
    HRESULT CreateUserVCard(IUserVCardElement** ppUser);
    HRESULT CreateNewUser(IUserVCardElement* pUser, appfw::IErrorInfo** ppError);
    HRESULT UpdateUserInfo(IUserVCardElement* pUser, appfw::IErrorInfo** ppError);
    HRESULT ChangeUserPassword(const char* user, const char* newPassword, const char* company,
                               appfw::IErrorInfo** ppError);
    HRESULT DeleteUser(const char* user, const char* company, appfw::IErrorInfo** ppError);

private:
    ServiceConnection& m_connection;
};

} // namespace Trellick::SDK
