#include "LeakProbe.h"

namespace {

// Written through, so that the allocation cannot be left out; cleared at once.
void* volatile g_pLeaked = nullptr;

} // namespace

void LeakProbe::Leak()
{
    g_pLeaked = new char[48];
    g_pLeaked = nullptr;
}

void LeakProbe::onActivated()
{
    if (m_leak)
        Leak();
    m_activated = true;
}
