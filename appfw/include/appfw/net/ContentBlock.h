#pragma once

#include <cstddef>
#include <cstdlib>
#include <utility>

namespace appfw::net {

// The bytes of a body in one block allocated with std::malloc, owned by one
// holder at a time: the block of a response's body goes from the network
// layer to the response and from the response to its reader without a copy
// (IHttpResponse::AdoptContent and TakeContent). Freed with std::free.
class ContentBlock
{
public:
    ContentBlock() = default;
    // Takes over pData (allocated with std::malloc) of size bytes.
    ContentBlock(unsigned char* pData, size_t size) : m_pData(pData), m_size(pData != nullptr ? size : 0) {}
    ContentBlock(ContentBlock&& other) noexcept
        : m_pData(std::exchange(other.m_pData, nullptr)), m_size(std::exchange(other.m_size, 0))
    {
    }
    ContentBlock& operator=(ContentBlock&& other) noexcept
    {
        if (this != &other)
        {
            std::free(m_pData);
            m_pData = std::exchange(other.m_pData, nullptr);
            m_size = std::exchange(other.m_size, 0);
        }
        return *this;
    }
    ContentBlock(const ContentBlock&) = delete;
    ContentBlock& operator=(const ContentBlock&) = delete;
    ~ContentBlock() { std::free(m_pData); }

    const unsigned char* Data() const { return m_pData; }
    unsigned char* Data() { return m_pData; }
    size_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }

    // Gives the block up to the caller, who frees it with std::free; this
    // holder is left empty.
    unsigned char* Release()
    {
        m_size = 0;
        return std::exchange(m_pData, nullptr);
    }

private:
    unsigned char* m_pData = nullptr;
    size_t m_size = 0;
};

} // namespace appfw::net
