#include "appfw/AppFramework.h"
#include "appfw/ErrorInfo.h"
#include "appfw/ModuleExports.h"
#include "db/QtMySqlDatabase.h"
#include "db/QtPgSqlDatabase.h"
#include "db/QtSqliteDatabase.h"
#include "io/QtFileOperation.h"
#include "sys/QtProcessOperation.h"

const FactoryTemplate g_templates[] = {
    {"Error Information", &appfw::CLSID_ErrorInfo, CreateComponent<appfw::ErrorInfo>},
    {"Qt SQLite Database", &appfw::db::CLSID_QtSqliteDatabase, CreateComponent<appfw::db::QtSqliteDatabase>},
    {"Qt PostgreSQL Database", &appfw::db::CLSID_QtPgSqlDatabase, CreateComponent<appfw::db::QtPgSqlDatabase>},
    {"Qt MySQL Database", &appfw::db::CLSID_QtMySqlDatabase, CreateComponent<appfw::db::QtMySqlDatabase>},
    {"Qt File Operation", &appfw::io::CLSID_QtFileOperation, CreateComponent<appfw::io::QtFileOperation>},
    {"Qt Process Operation", &appfw::sys::CLSID_QtProcessOperation, CreateComponent<appfw::sys::QtProcessOperation>},
};

const int g_numOfTemplates = sizeof(g_templates) / sizeof(g_templates[0]);

HRESULT AppFramework_CreateInstance(const GUID& clsid, const GUID& iid, void** ppOut)
{
    return DllCreateInstance(clsid, iid, ppOut);
}
