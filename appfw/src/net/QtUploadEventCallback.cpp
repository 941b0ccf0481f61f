/*
 * Lets Qt pull an upload's body out of a listener through the QIODevice interface. The same
 * listener call serves two purposes: open passes no buffer and gets the total, readData passes a
 * buffer and gets the bytes written into it. The listener is referenced for as long as the device
 * exists.
 */
#include "net/QtUploadEventCallback.h"

#include <limits>

namespace appfw::net {

QtUploadEventCallback::QtUploadEventCallback(IHttpUploadEventListener* pListener) : m_pListener(pListener)
{
    m_pListener->AddRef();
}

QtUploadEventCallback::~QtUploadEventCallback()
{
    m_pListener->Release();
}

bool QtUploadEventCallback::open(OpenMode mode)
{
    // The mode is compared as a whole, so ReadOnly combined with another flag, such as Text, is
    // refused too.
    if (mode != QIODevice::ReadOnly)
        return false;
    int total = 0;
    if (FAILED(m_pListener->OnDataRequested(nullptr, 0, nullptr, &total)))
        return false;
    m_size = total;
    return QIODevice::open(mode);
}

void QtUploadEventCallback::close()
{
    m_size = 0;
    QIODevice::close();
}

bool QtUploadEventCallback::isSequential() const
{
    return true;
}

bool QtUploadEventCallback::canReadLine() const
{
    return false;
}

qint64 QtUploadEventCallback::bytesAvailable() const
{
    return m_size;
}

qint64 QtUploadEventCallback::size() const
{
    return m_size;
}

qint64 QtUploadEventCallback::readData(char* data, qint64 maxSize)
{
    // The listener counts in int: a larger request is cut to 2147483647 bytes, and the caller
    // reads again for the rest.
    const int size = static_cast<int>(qMin<qint64>(maxSize, std::numeric_limits<int>::max()));
    int read = 0;
    if (FAILED(m_pListener->OnDataRequested(data, size, &read, nullptr)))
        return -1;
    return read;
}

qint64 QtUploadEventCallback::readLineData(char* data, qint64 maxSize)
{
    return -1;
}

qint64 QtUploadEventCallback::writeData(const char* data, qint64 maxSize)
{
    return -1;
}

} // namespace appfw::net
