#include <gtest/gtest.h>

#include "ServiceContainer.h"

namespace {

// Singletons are shared; every request for the others makes a new object (so
// the repository and the web service each have a database or client of their own).
TEST(ServiceContainerTest, LifetimesOfTheRegistrations)
{
    Trellick::ServiceContainer services;
    auto& container = services.m_container;
    EXPECT_EQ(container.GetInstance<appfw::config::IConfiguration>(),
              container.GetInstance<appfw::config::IConfiguration>());
    EXPECT_EQ(container.GetInstance<Trellick::Model::Repository::IProxyRepository>(),
              container.GetInstance<Trellick::Model::Repository::IProxyRepository>());
    EXPECT_EQ(container.GetInstance<appfw::logging::ILogManager>(),
              container.GetInstance<appfw::logging::ILogManager>());
    EXPECT_NE(container.GetInstance<appfw::config::IConfigurationLoader>(),
              container.GetInstance<appfw::config::IConfigurationLoader>());
    EXPECT_NE(container.GetInstance<appfw::db::IDatabase>(), container.GetInstance<appfw::db::IDatabase>());
    EXPECT_NE(container.GetInstance<appfw::net::IHttpClient>(), container.GetInstance<appfw::net::IHttpClient>());
    EXPECT_NE(container.GetInstance<Trellick::SDK::IWebService>(),
              container.GetInstance<Trellick::SDK::IWebService>());
    EXPECT_NE(container.GetInstance<appfw::io::IFileOperation>(),
              container.GetInstance<appfw::io::IFileOperation>());
}

} // namespace
