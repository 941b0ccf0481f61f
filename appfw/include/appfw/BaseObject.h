#pragma once

#include <atomic>

// Root of every component class; counts the live components of its library.
class BaseObject
{
public:
    explicit BaseObject(const char* name);
    virtual ~BaseObject();

    BaseObject(const BaseObject&) = delete;
    BaseObject& operator=(const BaseObject&) = delete;

    static std::atomic<int> m_activeObjects;
};
