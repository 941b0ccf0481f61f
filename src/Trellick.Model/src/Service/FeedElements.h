#pragma once

#include "Trellick/SDK/DateTimeOffset.h"
#include "Trellick/SDK/IDataElementList.h"
#include "comptr.h"

namespace Trellick::Model::Service {

// Reading the elements of the service's feeds as the shot list
// synchronisation does.
class FeedElements
{
public:
    // The element at index of pList as interface T (iid); empty when there is
    // none or it has no such interface.
    template <class T>
    static ComPtr<T> ElementAt(Trellick::SDK::IDataElementList* pList, int index, const GUID& iid)
    {
        ComPtr<T> element;
        Trellick::SDK::IDataElement* pElement = pList != nullptr ? pList->GetElement(index) : nullptr;
        if (pElement == nullptr || FAILED(pElement->QueryInterface(iid, reinterpret_cast<void**>(&element))))
            element.Reset();
        return element;
    }

    // Year, month, day and time in range; the offset is not looked at.
    static bool IsValidDate(const Trellick::SDK::DateTimeOffset& value);

    // A number text of the service (a title) as an int; false when it is none.
    static bool ReadNumber(const char* text, int& number);
};

} // namespace Trellick::Model::Service
