/*
 * Stores the value atomically, so another thread may call Received() meanwhile.
 */
#include "HandoffReceiver.h"

void HandoffReceiver::Take(int value)
{
    m_received.store(value);
}
