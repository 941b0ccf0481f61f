/*
 * Ties IDownloadData to its record type and interface id, leaving the behaviour to
 * EmptyRepositoryData; DownloaderRepository creates it on request.
 */
#pragma once

#include "Repository/Base/EmptyRepositoryData.h"
#include "Trellick/Model/Repository/IDownloadData.h"

namespace Trellick::Model::Repository {

class DownloadData : public EmptyRepositoryData<IDownloadData>
{
public:
    DownloadData() : EmptyRepositoryData("DownloadData", RepositoryDataType::DownloadData, IID_IDownloadData) {}
};

} // namespace Trellick::Model::Repository
