#pragma once

#include <string>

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

    // A number text of the service (a title) as an int: its plain form
    // (digits only: no sign, blank or leading zero) that fits an int, as the
    // row names and the requests by number write it; false otherwise.
    static bool ReadNumber(const char* text, int& number);

    // A title of the service for a log line: at most 32 characters, anything
    // but printable ASCII shown as '?', so that no entry can write lines of its own.
    static std::string ShownTitle(const char* title);
    // An id of the service for a log line, as ShownTitle but with up to 128
    // characters: the service's ids are longer than its titles.
    static std::string ShownId(const char* id);
    // What a shot's chain of clips lacks (see ClipChain) as a log line names it.
    static std::string ShownLack(const std::string& lack);
};

} // namespace Trellick::Model::Service
