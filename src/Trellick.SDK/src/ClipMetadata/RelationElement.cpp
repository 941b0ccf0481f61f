/*
 * Keeps a clip's offset in its shot, the shot's ID and up to three links to related clips. Each
 * link has its own ChildElement slot with a get, a create and a delete call, and all three slots
 * are filled with ConnectionElement objects that have this element as their parent. The destructor
 * empties the slots one by one.
 */
#include "ClipMetadata/RelationElement.h"

#include "ClipMetadata/ConnectionElement.h"

namespace Trellick::SDK {

RelationElement::RelationElement(IDataElement* pParent)
    : DataElementImpl("RelationElement", DataElementType::Relation, pParent)
{
}

// By default C++ would destroy the slots in reverse, next, previous and then top; these calls turn
// that order round.
RelationElement::~RelationElement()
{
    // Children go in field order.
    m_top.Delete();
    m_previous.Delete();
    m_next.Delete();
}

long long RelationElement::GetOffsetInShot()
{
    return m_offsetInShot;
}

// Stores the offset as given and does not compare it with the linked clips.
HRESULT RelationElement::SetOffsetInShot(long long value)
{
    m_offsetInShot = value;
    return S_OK;
}

const char* RelationElement::GetGlobalShotID()
{
    return m_globalShotID.Get();
}

HRESULT RelationElement::SetGlobalShotID(const char* value)
{
    return m_globalShotID.Set(value);
}

IConnectionElement* RelationElement::GetTop()
{
    return m_top.Get();
}

HRESULT RelationElement::CreateTop(IConnectionElement** ppOut)
{
    return m_top.Create<ConnectionElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT RelationElement::DeleteTop()
{
    return m_top.Delete();
}

IConnectionElement* RelationElement::GetPrevious()
{
    return m_previous.Get();
}

// Fills this slot only. The next slot in the other clip's own relation is not touched, so the two
// directions of a link are set by separate calls.
HRESULT RelationElement::CreatePrevious(IConnectionElement** ppOut)
{
    return m_previous.Create<ConnectionElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT RelationElement::DeletePrevious()
{
    return m_previous.Delete();
}

IConnectionElement* RelationElement::GetNext()
{
    return m_next.Get();
}

HRESULT RelationElement::CreateNext(IConnectionElement** ppOut)
{
    return m_next.Create<ConnectionElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT RelationElement::DeleteNext()
{
    return m_next.Delete();
}

} // namespace Trellick::SDK
