/*
 * Places a clip within a shot by a numeric offset and the shot's global id, and ties it to other
 * clips through three optional connections, each created and deleted independently of the others.
 */
#pragma once

#include "Trellick/SDK/IConnectionElement.h"
#include "Trellick/SDK/IDataElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IRelationElement = {0xBDAA4FEC, 0xD32C, 0x45F2, {0x97, 0x2D, 0xD5, 0x26, 0x34, 0x1E, 0x0B, 0x11}};

// Where a clip stands in its shot and which clips surround it.
struct IRelationElement : public IDataElement
{
    virtual long long GetOffsetInShot() = 0;
    virtual HRESULT SetOffsetInShot(long long value) = 0;
    virtual const char* GetGlobalShotID() = 0;
    virtual HRESULT SetGlobalShotID(const char* value) = 0;
    virtual IConnectionElement* GetTop() = 0;
    virtual HRESULT CreateTop(IConnectionElement** ppOut) = 0;
    virtual HRESULT DeleteTop() = 0;
    // Deleting or creating one connection has no counterpart here for the neighbouring clip: its
    // own relation element is a separate object.
    virtual IConnectionElement* GetPrevious() = 0;
    virtual HRESULT CreatePrevious(IConnectionElement** ppOut) = 0;
    virtual HRESULT DeletePrevious() = 0;
    virtual IConnectionElement* GetNext() = 0;
    virtual HRESULT CreateNext(IConnectionElement** ppOut) = 0;
    virtual HRESULT DeleteNext() = 0;
};

} // namespace Trellick::SDK
