/*
 * Copies user data both ways between plain records and the element tree. Append inserts an entry
 * element into a list and fills its values, links, author and, through FillVCard, its vCard;
 * ToRecord reads a vCard element back into a record. Child elements are received through pointers
 * that are checked before use, so a child that could not be had is left out while the copying goes
 * on.
 */
#include "User/UserEntryConversion.h"

#include "Trellick/SDK/IEntryLinkElement.h"
#include "Trellick/SDK/IUserEntryElement.h"
#include "Trellick/SDK/IUserNoteItemElement.h"
#include "Trellick/SDK/IUserRoleElement.h"
#include "User/UserRoleTypeText.h"
#include "comptr.h"

namespace Trellick::SDK {

namespace {

// Fills a newly created vCard: the roles and notes are inserted into its lists without emptying
// them, so a second call on the same element would add them again. The formatted name travels as
// the user id, and ToRecord reads it back from there.
void FillVCard(IUserVCardElement* pVCard, const ResponseEntity::VCard& card)
{
    pVCard->SetUserID(card.formattedName.c_str());
    pVCard->SetFamilyName(card.familyName.c_str());
    pVCard->SetGivenName(card.givenName.c_str());
    pVCard->SetCompany(card.organization.c_str());
    pVCard->SetTitle(card.title.c_str());
    pVCard->SetEmail(card.email.c_str());
    pVCard->SetTimeZone(card.timeZone);
    pVCard->SetLanguage(card.language.c_str());
    // A code outside the role table still adds an element, with the role None, which ToRecord
    // turns into an empty string. A known code comes back in the table's spelling: "ecc" is stored
    // as role 14 and returns as "ECC".
    for (const std::string& code : card.roles)
    {
        ComPtr<IUserRoleElement> pRole;
        pVCard->GetRoleList()->InsertElement(-1, IID_IUserRoleElement, reinterpret_cast<void**>(&pRole));
        if (pRole)
            pRole->SetRole(Util::ToUserRoleType(code.c_str()));
    }
    for (const auto& item : card.notes)
    {
        ComPtr<IUserNoteItemElement> pItem;
        pVCard->GetNote()->InsertElement(-1, IID_IUserNoteItemElement, reinterpret_cast<void**>(&pItem));
        if (pItem)
        {
            pItem->SetName(item.first.c_str());
            pItem->SetValue(item.second.c_str());
        }
    }
}

} // namespace

void UserEntryConversion::Append(IDataElementList* pList, const ResponseEntity::UserEntry& entry)
{
    ComPtr<IUserEntryElement> pEntry;
    pList->InsertElement(-1, IID_IUserEntryElement, reinterpret_cast<void**>(&pEntry));
    if (!pEntry)
        return;
    pEntry->SetTitle(entry.title.c_str());
    pEntry->SetID(entry.id.c_str());
    pEntry->SetUpdated(entry.updated);
    for (const ResponseEntity::EntryLink& link : entry.links)
    {
        ComPtr<IEntryLinkElement> pLink;
        pEntry->GetLinkList()->InsertElement(-1, IID_IEntryLinkElement, reinterpret_cast<void**>(&pLink));
        if (!pLink)
            continue;
        pLink->SetRel(link.rel.c_str());
        pLink->SetHref(link.href.c_str());
        pLink->SetSrc(link.src.c_str());
        pLink->SetType(link.type.c_str());
    }
    ComPtr<IUserElement> pAuthor;
    pEntry->CreateAuthor(&pAuthor);
    if (pAuthor)
    {
        pAuthor->SetName(entry.author.name.c_str());
        pAuthor->SetURI(entry.author.uri.c_str());
    }
    // This return ends the method, so whatever an entry needs without a vCard has to be set above
    // it.
    if (entry.content.formattedName.empty())
        return;
    ComPtr<IUserVCardElement> pVCard;
    pEntry->CreateVCard(&pVCard);
    if (pVCard)
        FillVCard(pVCard, entry.content);
}

void UserEntryConversion::ToRecord(IUserVCardElement* pVCard, ResponseEntity::VCard& card)
{
    // The roles and notes are appended further down, so a record used before has to be emptied
    // first or it would keep its old items too.
    card.Reset();
    card.formattedName = pVCard->GetUserID();
    card.familyName = pVCard->GetFamilyName();
    card.givenName = pVCard->GetGivenName();
    card.title = pVCard->GetTitle();
    card.email = pVCard->GetEmail();
    card.timeZone = pVCard->GetTimeZone();
    card.language = pVCard->GetLanguage();

    IDataElementList* pRoles = pVCard->GetRoleList();
    // A null list gives no passes, and an element that does not offer the role interface is
    // skipped, so the record may hold fewer roles than the list has elements.
    for (int i = 0; pRoles != nullptr && i < pRoles->GetElementCount(); ++i)
    {
        ComPtr<IUserRoleElement> pRole;
        IDataElement* pElement = pRoles->GetElement(i);
        if (pElement != nullptr)
            pElement->QueryInterface(IID_IUserRoleElement, reinterpret_cast<void**>(&pRole));
        if (pRole)
            card.roles.push_back(Util::ToUserRoleTypeString(pRole->GetRole()));
    }
    IDataElementList* pNote = pVCard->GetNote();
    for (int i = 0; pNote != nullptr && i < pNote->GetElementCount(); ++i)
    {
        ComPtr<IUserNoteItemElement> pItem;
        IDataElement* pElement = pNote->GetElement(i);
        if (pElement != nullptr)
            pElement->QueryInterface(IID_IUserNoteItemElement, reinterpret_cast<void**>(&pItem));
        if (pItem)
            card.notes.emplace_back(pItem->GetName(), pItem->GetValue());
    }
}

} // namespace Trellick::SDK
