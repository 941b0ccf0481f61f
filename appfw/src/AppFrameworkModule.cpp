/*
 * Ties the class IDs of the framework's components to the functions that create them, and exports
 * one call through which an instance is requested. The table covers errors, configuration,
 * logging, databases, HTTP, files and processes. A request names a class ID and the interface
 * wanted, and is passed on to DllCreateInstance.
 */
#include "appfw/AppFramework.h"
#include "appfw/ErrorInfo.h"
#include "appfw/ModuleExports.h"
#include "appfw/net/IHttpClient.h"
#include "config/Configuration.h"
#include "config/JsonConfigurationLoader.h"
#include "db/QtMySqlDatabase.h"
#include "db/QtPgSqlDatabase.h"
#include "db/QtSqliteDatabase.h"
#include "io/QtFileOperation.h"
#include "logging/CallbackLogSink.h"
#include "logging/ConsoleLogSink.h"
#include "logging/DebugLogSink.h"
#include "logging/FileLogSink.h"
#include "logging/LogManager.h"
#include "net/QtHttpClient.h"
#include "sys/QtProcessOperation.h"

// Each row holds a display name, the address of a class ID and a creation function. The HTTP
// client names its own static CreateInstance where the other rows use the CreateComponent
// template.
const FactoryTemplate g_templates[] = {
    {"Error Information", &appfw::CLSID_ErrorInfo, CreateComponent<appfw::ErrorInfo>},
    {"Configuration", &appfw::config::CLSID_Configuration, CreateComponent<appfw::config::Configuration>},
    {"JSON Configuration Loader", &appfw::config::CLSID_JsonConfigurationLoader,
     CreateComponent<appfw::config::JsonConfigurationLoader>},
    {"Log Manager", &appfw::logging::CLSID_LogManager, CreateComponent<appfw::logging::LogManager>},
    {"Console Log Sink", &appfw::logging::CLSID_ConsoleLogSink, CreateComponent<appfw::logging::ConsoleLogSink>},
    {"File Log Sink", &appfw::logging::CLSID_FileLogSink, CreateComponent<appfw::logging::FileLogSink>},
    {"Debug Log Sink", &appfw::logging::CLSID_DebugLogSink, CreateComponent<appfw::logging::DebugLogSink>},
    {"Callback Log Sink", &appfw::logging::CLSID_CallbackLogSink, CreateComponent<appfw::logging::CallbackLogSink>},
    {"Qt SQLite Database", &appfw::db::CLSID_QtSqliteDatabase, CreateComponent<appfw::db::QtSqliteDatabase>},
    {"Qt PostgreSQL Database", &appfw::db::CLSID_QtPgSqlDatabase, CreateComponent<appfw::db::QtPgSqlDatabase>},
    {"Qt MySQL Database", &appfw::db::CLSID_QtMySqlDatabase, CreateComponent<appfw::db::QtMySqlDatabase>},
    {"Qt HTTP Client", &appfw::net::CLSID_QtHttpClient, appfw::net::QtHttpClient::CreateInstance},
    {"Qt File Operation", &appfw::io::CLSID_QtFileOperation, CreateComponent<appfw::io::QtFileOperation>},
    {"Qt Process Operation", &appfw::sys::CLSID_QtProcessOperation, CreateComponent<appfw::sys::QtProcessOperation>},
};

// Derived from the array itself, so a new row is counted without an edit here: the 14 rows give
// 14.
const int g_numOfTemplates = sizeof(g_templates) / sizeof(g_templates[0]);

HRESULT AppFramework_CreateInstance(const GUID& clsid, const GUID& iid, void** ppOut)
{
    return DllCreateInstance(clsid, iid, ppOut);
}
