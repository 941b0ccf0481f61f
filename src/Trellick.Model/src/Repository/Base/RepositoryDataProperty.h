#pragma once

#include <string>

#include "appfw/ComTypes.h"

namespace Trellick::Model::Repository {

// Holder of one property value of a record.
class RepositoryDataProperty
{
public:
    virtual ~RepositoryDataProperty() = default;
    // Copies the value (text: a pointer to the held text) and reports its size.
    virtual HRESULT GetValue(void* buffer, int size, int* pNeeded) = 0;
    virtual HRESULT SetValue(const void* value, int size) = 0;
    virtual std::string GetValueString() = 0;
    virtual bool IsString() const = 0;
};

} // namespace Trellick::Model::Repository
