/*
 * Counts live objects: each constructor adds one, each destructor takes it off; DllCanUnloadNow
 * reads the total.
 */
#include "appfw/BaseObject.h"

std::atomic<int> BaseObject::m_activeObjects{0};

BaseObject::BaseObject(const char* /*name*/)
{
    m_activeObjects.fetch_add(1);
}

BaseObject::~BaseObject()
{
    m_activeObjects.fetch_sub(1);
}
