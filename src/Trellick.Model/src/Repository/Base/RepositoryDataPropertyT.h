/*
 * Keeps one typed value behind an interface that moves values as raw bytes with a size. One
 * template serves numbers, flags, enums, dates and text: if constexpr on T picks each branch at
 * compile time, so a branch that does not fit T is dropped.
 */
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "Repository/Base/RepositoryDataProperty.h"
#include "Trellick/Model/Repository/DateTimeOffset.h"

namespace Trellick::Model::Repository {

// Holds one value of type T. A text (std::string) property hands out a pointer
// to its own copy of the text, valid until it is set again or destroyed.
template <class T>
class RepositoryDataPropertyT : public RepositoryDataProperty
{
public:
    explicit RepositoryDataPropertyT(T initial) : m_value(std::move(initial)) {}

    HRESULT GetValue(void* buffer, int size, int* pNeeded) override
    {
        if (buffer == nullptr && pNeeded == nullptr)
            return E_POINTER;
        // A null buffer with pNeeded set is a pure size query.
        if (buffer != nullptr)
        {
            // Refused before anything is written, *pNeeded included.
            if (size < ValueSize)
                return E_OUTOFMEMORY;
            if constexpr (IsText)
            {
                const char* pText = m_value.c_str();
                // The buffer receives the address of the held text, not its characters.
                std::memcpy(buffer, &pText, ValueSize);
            }
            else
            {
                std::memcpy(buffer, &m_value, ValueSize);
            }
        }
        if (pNeeded != nullptr)
            *pNeeded = ValueSize;
        return S_OK;
    }

    HRESULT SetValue(const void* value, int size) override
    {
        if (value == nullptr)
            return E_POINTER;
        if constexpr (IsText)
        {
            // Size only has to be 1 or more for text; the characters are read up to the
            // terminating null.
            if (size < 1)
                return E_INVALIDARG;
            m_value = static_cast<const char*>(value);
        }
        else
        {
            // A larger size is accepted, but only the first ValueSize bytes are read.
            if (size < ValueSize)
                return E_INVALIDARG;
            std::memcpy(&m_value, value, ValueSize);
        }
        return S_OK;
    }

    std::string GetValueString() override
    {
        char text[64];
        // Enums and plain integers reach the last branch and print as numbers; a date prints like
        // "2024-03-05 07:08:09".
        if constexpr (IsText)
            return m_value;
        else if constexpr (std::is_same_v<T, bool>)
            return m_value ? "true" : "false";
        else if constexpr (std::is_same_v<T, long long>)
            std::snprintf(text, sizeof(text), "%lld", m_value);
        else if constexpr (std::is_same_v<T, DateTimeOffset>)
            std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", m_value.year, m_value.month,
                          m_value.day, m_value.hour, m_value.minute, m_value.second);
        else
            std::snprintf(text, sizeof(text), "%d", static_cast<int>(m_value));
        return text;
    }

    bool IsString() const override { return IsText; }

private:
    static constexpr bool IsText = std::is_same_v<T, std::string>;
    // For text this is the size of a pointer, whatever the length of the text.
    static constexpr int ValueSize = IsText ? static_cast<int>(sizeof(const char*)) : static_cast<int>(sizeof(T));

    T m_value;
};

} // namespace Trellick::Model::Repository
