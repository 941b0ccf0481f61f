/*
 * Carries the paging numbers of the feed's header as three ints, each set on its own.
 */
#pragma once

#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IShotNumberElement = {0x30B0B2CA, 0x8282, 0x4FF5, {0xB0, 0xEB, 0xD9, 0x1D, 0x4D, 0xF8, 0x89, 0x0E}};

// The counts of the shot feed's header.
struct IShotNumberElement : public IDataElement
{
    virtual int GetTotal() = 0;
    virtual HRESULT SetTotal(int value) = 0;
    // No setter takes the other counts, so whoever changes the paging sets each affected value
    // separately.
    virtual int GetStartIndex() = 0;
    virtual HRESULT SetStartIndex(int value) = 0;
    virtual int GetItemsPerPage() = 0;
    virtual HRESULT SetItemsPerPage(int value) = 0;
};

} // namespace Trellick::SDK
