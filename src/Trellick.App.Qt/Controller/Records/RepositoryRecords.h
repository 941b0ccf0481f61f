#pragma once

#include <string>

#include "Trellick/Model/Repository/IRepositoryDataList.h"
#include "comptr.h"

namespace Trellick {

// The record at index of a repository list as interface T (null when it is
// not one).
template <class T>
ComPtr<T> RecordAt(Model::Repository::IRepositoryDataList* pList, int index, const GUID& iid)
{
    ComPtr<T> pRecord;
    Model::Repository::IRepositoryData* pData = pList != nullptr ? pList->GetAt(index) : nullptr;
    if (pData != nullptr)
        pData->QueryInterface(iid, reinterpret_cast<void**>(&pRecord));
    return pRecord;
}

// A text getter's answer as a string; null is empty.
inline std::string TextOf(const char* text)
{
    return text != nullptr ? text : "";
}

} // namespace Trellick
