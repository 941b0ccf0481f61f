/*
 * Runs member and event calls through HTTP and checks what the simulated service keeps and hands
 * back. The fixture's helpers build a vCard, read a company's whole member list and look one
 * member up in it. The member test is one sequence, from create through update to delete, and each
 * step relies on the state the earlier ones left at the service. The event test posts two events
 * under one medium and reads them back sorted.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ErrorText.h"
#include "RealHttpClient.h"
#include "SimulatedService.h"
#include "SimulatedServiceTest.h"
#include "Trellick/SDK/IEventEntryElement.h"
#include "Trellick/SDK/IUserEntryElement.h"
#include "Trellick/SDK/IUserNoteItemElement.h"
#include "Trellick/SDK/IUserRoleElement.h"
#include "Trellick/SDK/IWebService.h"
#include "Trellick/SDK/TrellickSDK.h"

using namespace Trellick::SDK;

namespace {

// Members and events through the real HTTP client against the simulated
// service. Each test works in a company or medium of its own, so tests that
// share the service do not see each other's data.
class UserEventSimulatedServiceTest : public SimulatedServiceTest
{
protected:
    ComPtr<IUserVCardElement> NewVCard(const char* user, const char* company)
    {
        // The check here is EXPECT_EQ because ASSERT_EQ works only in functions that return void.
        ComPtr<IUserVCardElement> pVCard;
        EXPECT_EQ(S_OK, m_pService->CreateUserVCard(&pVCard));
        pVCard->SetUserID(user);
        pVCard->SetCompany(company);
        return pVCard;
    }

    // The members of the company: every page read, two members to a page.
    std::vector<ComPtr<IUserEntryElement>> Members(const char* company)
    {
        std::vector<ComPtr<IUserEntryElement>> members;
        ComPtr<IDataElementList> pList;
        ComPtr<appfw::IErrorInfo> pError;
        // Page 0 asks for the whole list, so the call keeps fetching pages while they carry a next
        // link; 2 is the record count for each request. With three members that takes two
        // requests.
        EXPECT_EQ(S_OK, m_pService->GetUserList(company, 0, 2, &pList, &pError)) << ErrorText::Error(pError);
        for (int i = 0; pList && i < pList->GetElementCount(); ++i)
        {
            ComPtr<IUserEntryElement> pEntry;
            pList->GetElement(i)->QueryInterface(IID_IUserEntryElement, reinterpret_cast<void**>(&pEntry));
            // A null is pushed too when the element is no user entry, so the size still counts
            // list elements. That is why Find tests each pointer first.
            members.push_back(pEntry);
        }
        return members;
    }

    // The member of the list whose title is user, or null.
    static IUserEntryElement* Find(const std::vector<ComPtr<IUserEntryElement>>& members, const char* user)
    {
        for (const ComPtr<IUserEntryElement>& pEntry : members)
        {
            // The pointer returned is borrowed from the vector and is good only while an entry
            // there keeps the object alive.
            if (pEntry && std::string(pEntry->GetTitle()) == user)
                return pEntry.Get();
        }
        return nullptr;
    }
};

TEST_F(UserEventSimulatedServiceTest, MemberIsCreatedListedChangedAndDeleted)
{
    // Company and user hold characters that have a meaning in a URL or in XML, such as &, ?, # and
    // the space, so the names come back intact only if both kinds of escaping work. The bytes C3
    // BC are the UTF-8 form of a u with umlaut.
    const char* company = "sdk test & co?users";
    const char* user = "J\xC3\xBCrgen O'Hara #1";
    ComPtr<IUserVCardElement> pVCard = NewVCard(user, company);
    pVCard->SetFamilyName("O'Hara & <Sons>");
    // The zone is in minutes, so -330 is five and a half hours behind UTC. It tests the sign and
    // the half hour together.
    pVCard->SetTimeZone(-330);
    pVCard->SetLanguage("de");
    for (UserRoleType role : {UserRoleType::MCC, UserRoleType::BCCPlus})
    {
        ComPtr<IUserRoleElement> pRole;
        // Index -1 appends, which keeps MCC at 0 and puts BCCPlus at 1, where it is looked for
        // below. The new element is already in the list when its role is set.
        pVCard->GetRoleList()->InsertElement(-1, IID_IUserRoleElement, reinterpret_cast<void**>(&pRole));
        pRole->SetRole(role);
    }
    ComPtr<IUserNoteItemElement> pItem;
    pVCard->GetNote()->InsertElement(-1, IID_IUserNoteItemElement, reinterpret_cast<void**>(&pItem));
    pItem->SetName("desk");
    pItem->SetValue("news");
    ComPtr<appfw::IErrorInfo> pError;
    ASSERT_EQ(S_OK, m_pService->CreateNewUser(pVCard, &pError)) << ErrorText::Error(pError);
    for (const char* other : {"a-first", "z-last"})
        ASSERT_EQ(S_OK, m_pService->CreateNewUser(NewVCard(other, company), nullptr));

    // Three members on two pages of two.
    std::vector<ComPtr<IUserEntryElement>> members = Members(company);
    ASSERT_EQ(3u, members.size());
    ComPtr<IUserEntryElement> pEntry = Find(members, user);
    ASSERT_TRUE(pEntry);
    EXPECT_STREQ(SimulatedService::User().c_str(), pEntry->GetAuthor()->GetName());
    EXPECT_GT(pEntry->GetUpdated().year, 2000);
    // This plain pointer is the vCard of pEntry, so pEntry has to live until the update below has
    // used it.
    IUserVCardElement* pRead = pEntry->GetVCard();
    ASSERT_NE(nullptr, pRead);
    EXPECT_STREQ(user, pRead->GetUserID());
    EXPECT_STREQ("O'Hara & <Sons>", pRead->GetFamilyName());
    EXPECT_STREQ(company, pRead->GetCompany());
    EXPECT_EQ(-330, pRead->GetTimeZone());
    EXPECT_STREQ("de", pRead->GetLanguage());
    ASSERT_EQ(2, pRead->GetRoleList()->GetElementCount());
    ComPtr<IUserRoleElement> pRole;
    pRead->GetRoleList()->GetElement(1)->QueryInterface(IID_IUserRoleElement, reinterpret_cast<void**>(&pRole));
    EXPECT_EQ(UserRoleType::BCCPlus, pRole->GetRole());
    ASSERT_EQ(1, pRead->GetNote()->GetElementCount());

    // The same member again is refused by the service.
    pError.Reset();
    EXPECT_TRUE(FAILED(m_pService->CreateNewUser(pVCard, &pError)));
    EXPECT_NE(std::string::npos, ErrorText::Error(pError).find("409 Conflict")) << ErrorText::Error(pError);

    // The read vCard, changed, goes back as the member's new vCard.
    pRead->SetEmail("j@example.org");
    // The update takes user ID and company from the vCard itself, so it reaches the right member
    // only because both were read back correctly.
    ASSERT_EQ(S_OK, m_pService->UpdateUserInfo(pRead, nullptr));
    members = Members(company);
    // Still three: an update replaces the member and adds none.
    ASSERT_EQ(3u, members.size());
    ASSERT_NE(nullptr, Find(members, user));
    ASSERT_NE(nullptr, Find(members, user)->GetVCard());
    EXPECT_STREQ("j@example.org", Find(members, user)->GetVCard()->GetEmail());

    EXPECT_EQ(S_OK, m_pService->ChangeUserPassword(user, "n3w <&> pass", company, nullptr));
    EXPECT_EQ(S_OK, m_pService->DeleteUser(user, company, nullptr));
    // Clears the 409 error, so the text checked next can only come from the second delete.
    pError.Reset();
    EXPECT_TRUE(FAILED(m_pService->DeleteUser(user, company, &pError)));
    EXPECT_NE(std::string::npos, ErrorText::Error(pError).find("404 Not Found")) << ErrorText::Error(pError);
    EXPECT_TRUE(FAILED(m_pService->ChangeUserPassword(user, "x", company, nullptr)));
    members = Members(company);
    EXPECT_EQ(2u, members.size());
    EXPECT_EQ(nullptr, Find(members, user));
}

TEST_F(UserEventSimulatedServiceTest, EventsArePostedAndListed)
{
    const char* medium = "SDK-EVENT-TEST";
    ComPtr<IEventEntryElement> pEvent;
    ASSERT_EQ(S_OK, m_pService->CreateEventEntry(&pEvent));
    pEvent->SetMedia(medium);
    // Program ID and coverage ID are left unset here; the list is expected to show 999 and
    // 99999999 for them.
    pEvent->SetProgramName("A & B");
    // Hour 9 and minute 30 are expected back as given, not shifted by the last field, which is 540
    // here and 0 in the end date.
    pEvent->SetStartDate({2024, 5, 1, 9, 30, 0, 540});
    pEvent->SetEndDate({2024, 5, 1, 18, 0, 5, 0});
    ComPtr<appfw::IErrorInfo> pError;
    ASSERT_EQ(S_OK, m_pService->SetEvent(pEvent, &pError)) << ErrorText::Error(pError);
    // The same object is posted again, so medium and dates carry over. The service must keep it as
    // a second event, not as a change to the first.
    pEvent->SetProgramID("P2");
    pEvent->SetProgramName("Z <late>");
    ASSERT_EQ(S_OK, m_pService->SetEvent(pEvent, nullptr));

    ComPtr<IDataElementList> pList;
    // Descending by name puts Z before A, the reverse of the order in which they were posted.
    ASSERT_EQ(S_OK, m_pService->GetEventList(medium, SortItem::ProgramName, SortOrder::Descending, &pList, nullptr));
    ASSERT_EQ(2, pList->GetElementCount());
    std::vector<ComPtr<IEventEntryElement>> events(2);
    for (int i = 0; i < 2; ++i)
        pList->GetElement(i)->QueryInterface(IID_IEventEntryElement, reinterpret_cast<void**>(&events[i]));
    EXPECT_STREQ("Z <late>", events[0]->GetProgramName());
    EXPECT_STREQ("P2", events[0]->GetProgramID());
    EXPECT_STREQ("A & B", events[1]->GetProgramName());
    EXPECT_STREQ("999", events[1]->GetProgramID());
    EXPECT_STREQ("99999999", events[1]->GetCoverageID());
    EXPECT_STREQ(medium, events[1]->GetMedia());
    EXPECT_EQ(9, events[1]->GetStartDate().hour);
    EXPECT_EQ(30, events[1]->GetStartDate().minute);
    EXPECT_EQ(5, events[1]->GetEndDate().second);

    pList.Reset();
    // A medium without events gives success and an empty list, not an error.
    ASSERT_EQ(S_OK, m_pService->GetEventList("SDK-EVENT-NONE", SortItem::None, SortOrder::None, &pList, nullptr));
    EXPECT_EQ(0, pList->GetElementCount());
}

} // namespace
