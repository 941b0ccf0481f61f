#pragma once

#include <QIODevice>

#include "appfw/net/IHttpUploadEventListener.h"

namespace appfw::net {

// A read-only sequential device over an upload listener: opening asks the listener
// for its total size, reading asks it for data.
class QtUploadEventCallback : public QIODevice
{
    Q_OBJECT

public:
    explicit QtUploadEventCallback(IHttpUploadEventListener* pListener);
    ~QtUploadEventCallback() override;

    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override;
    bool canReadLine() const override;
    qint64 bytesAvailable() const override;
    qint64 size() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 readLineData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    IHttpUploadEventListener* m_pListener;
    qint64 m_size = 0;
};

} // namespace appfw::net
