/*
 * Builds the paths of a service's scratch folder and creates or removes that folder on disk. An
 * object holds just two path strings, so the disk is untouched until Create or Remove is called.
 * Each of these makes its own file component and returns E_FAIL when that is impossible.
 */
#include "Service/Media/WorkFolder.h"

#include <QDir>
#include <exception>

#include "Path.h"
#include "ServiceContainer.h"

namespace Trellick::Model::Service {

namespace {

std::shared_ptr<appfw::io::IFileOperation> NewFileOperation()
{
    try
    {
        return Trellick::Model::ServiceContainer::Instance().GetContainer().GetInstance<appfw::io::IFileOperation>();
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

} // namespace

WorkFolder::WorkFolder(const std::string& workDirectory, const char* serviceName)
    : m_workDirectory(workDirectory), m_path(util::Path::combine(workDirectory, serviceName))
{
}

bool WorkFolder::IsSeparate(const std::string& workDirectory, const std::string& downloadDirectory,
                            const std::string& dataDirectory)
{
    return !util::Path::isInside(downloadDirectory, workDirectory) &&
           !util::Path::isInside(workDirectory, downloadDirectory) &&
           !util::Path::isInside(workDirectory, dataDirectory);
}

// Only builds a path: shot 42 gives 42.txt inside the service's folder.
std::string WorkFolder::ListFile(long long shotId) const
{
    return util::Path::combine(m_path, std::to_string(shotId) + ".txt");
}

HRESULT WorkFolder::Create() const
{
    const auto pFile = NewFileOperation();
    if (!pFile)
        return E_FAIL;
    if (pFile->IsExistDirectory(m_path.c_str()) == S_OK)
        return S_FALSE;
    return pFile->CreateDirectory(m_path.c_str());
}

HRESULT WorkFolder::Remove() const
{
    const auto pFile = NewFileOperation();
    if (!pFile)
        return E_FAIL;
    // The inner folder has to go first, because rmdir succeeds only on an empty directory. The
    // result of rmdir is dropped, so hr speaks for the service's folder alone.
    const HRESULT hr = pFile->RemoveDirectory(m_path.c_str());
    if (SUCCEEDED(hr))
        QDir().rmdir(QString::fromStdString(m_workDirectory)); // only when empty
    return hr;
}

} // namespace Trellick::Model::Service
