#pragma once

#include <functional>
#include <utility>

#include "Trellick/Model/Repository/IRepositoryDataReceiver.h"
#include "comptr.h"

namespace Trellick {

// Hands each record a repository reads to a function, as interface T; a
// record that is not one is passed over.
template <class T>
class RecordReceiver : public Model::Repository::IRepositoryDataReceiver
{
public:
    RecordReceiver(const GUID& iid, std::function<void(T*)> take) : m_iid(iid), m_take(std::move(take)) {}

    void OnData(Model::Repository::IRepositoryData* pData) override
    {
        ComPtr<T> pRecord;
        if (pData != nullptr && SUCCEEDED(pData->QueryInterface(m_iid, reinterpret_cast<void**>(&pRecord))) &&
            pRecord)
            m_take(pRecord);
    }

private:
    GUID m_iid;
    std::function<void(T*)> m_take;
};

} // namespace Trellick
