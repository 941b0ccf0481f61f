#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "util/LifeTime.h"

namespace util {

// Creates shared components on request through registered factory functions.
class ServiceContainer
{
public:
    struct RegisterInfo
    {
        RegisterInfo(int32_t kind, LifeTime lifeTime) : m_kind(kind), m_lifeTime(lifeTime) {}
        virtual ~RegisterInfo() = default;
        int32_t m_kind;
        LifeTime m_lifeTime;
    };

    template <class T>
    struct RegisterInfoT : public RegisterInfo
    {
        RegisterInfoT(LifeTime lifeTime, std::function<T*(ServiceContainer&)> create, std::function<void(T*)> destroy)
            : RegisterInfo(kTypeRegistration, lifeTime), m_create(std::move(create)), m_destroy(std::move(destroy))
        {
        }
        std::function<T*(ServiceContainer&)> m_create;
        std::function<void(T*)> m_destroy;
        std::mutex m_instanceMutex; // held while the singleton is made
        std::shared_ptr<T> m_instance;
    };

    ServiceContainer() = default;
    virtual ~ServiceContainer()
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        while (!m_registrations.empty())
            m_registrations.erase(m_registrations.begin());
        m_index.clear();
    }

    ServiceContainer(const ServiceContainer&) = delete;
    ServiceContainer& operator=(const ServiceContainer&) = delete;

    template <class T>
    bool RegisterType(LifeTime lifeTime, std::function<T*(ServiceContainer&)> create, std::function<void(T*)> destroy)
    {
        if (static_cast<uint32_t>(lifeTime) >= 2)
            throw std::invalid_argument("\"lifeTime\" argument is invalid.");
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        const std::type_index key(typeid(T));
        if (m_index.count(key) != 0)
            return false;
        m_registrations.push_back(std::make_unique<RegisterInfoT<T>>(lifeTime, std::move(create), std::move(destroy)));
        m_index.emplace(key, m_registrations.size() - 1);
        return true;
    }

    // The container's lock covers the lookup only: a factory may start a
    // thread and wait for it, and a caller that wants another type (the
    // window's thread among them) must not wait for that. A singleton is made
    // once, under a lock of its own registration.
    template <class T>
    std::shared_ptr<T> GetInstance()
    {
        RegisterInfoT<T>& info = Find<T>();
        if (info.m_lifeTime == LifeTime::Transient)
            return Create(info);
        std::lock_guard<std::mutex> lock(info.m_instanceMutex);
        if (!info.m_instance)
            info.m_instance = Create(info);
        return info.m_instance;
    }

private:
    static constexpr int32_t kTypeRegistration = 1;

    // A registration stays where it is until the container goes.
    template <class T>
    RegisterInfoT<T>& Find()
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        const auto found = m_index.find(std::type_index(typeid(T)));
        if (found == m_index.end())
            throw std::runtime_error("Not found type.");
        RegisterInfo* pInfo = m_registrations[found->second].get();
        if (pInfo->m_kind != kTypeRegistration ||
            (pInfo->m_lifeTime != LifeTime::Transient && pInfo->m_lifeTime != LifeTime::Singleton))
            throw std::runtime_error("Unexpected error.");
        return *static_cast<RegisterInfoT<T>*>(pInfo);
    }

    template <class T>
    std::shared_ptr<T> Create(RegisterInfoT<T>& info)
    {
        T* pObject = info.m_create(*this);
        if (pObject == nullptr)
            throw std::runtime_error("The instanse creation function returned null.");
        std::function<void(T*)> destroy = info.m_destroy;
        return std::shared_ptr<T>(pObject, [destroy](T* p) {
            if (destroy)
                destroy(p);
            else
                Delete(p);
        });
    }

    // Without a destroy function the object is deleted. An interface without a
    // virtual destructor cannot be deleted through its pointer: its
    // registrations must give a destroy function (components are released).
    template <class T>
    static void Delete(T* p)
    {
        if constexpr (std::is_polymorphic_v<T> && !std::has_virtual_destructor_v<T>)
        {
            (void)p;
            std::fputs("ServiceContainer: no destroy function for an interface type\n", stderr);
            std::abort();
        }
        else
        {
            delete p;
        }
    }

    std::vector<std::unique_ptr<RegisterInfo>> m_registrations;
    std::unordered_map<std::type_index, size_t> m_index;
    std::recursive_mutex m_mutex;
};

} // namespace util
