#pragma once

#include <string>

#include "appfw/AppFramework.h"
#include "appfw/net/IHttpClient.h"
#include "comptr.h"

// The framework's Qt HTTP client, created through libstratum-qt as the
// application creates it.
inline ComPtr<appfw::net::IHttpClient> CreateRealHttpClient()
{
    ComPtr<appfw::net::IHttpClient> pClient;
    AppFramework_CreateInstance(appfw::net::CLSID_QtHttpClient, appfw::net::IID_IHttpClient,
                                reinterpret_cast<void**>(&pClient));
    return pClient;
}

// A text read through one of the framework's string getters.
template <class T>
std::string ReadText(T* pObject, HRESULT (T::*getter)(char*, int, int*))
{
    int length = 0;
    (pObject->*getter)(nullptr, 0, &length);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    (pObject->*getter)(&text[0], length, nullptr);
    text.resize(static_cast<size_t>(length));
    return text;
}
