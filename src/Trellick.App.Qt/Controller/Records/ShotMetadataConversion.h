#pragma once

#include "Record/ShotMetadata.h"
#include "Trellick/Model/Repository/IProxyMetadata.h"

namespace Trellick {

// The clip metadata of a shot between the database's Metadata row and the
// list rows.
class ShotMetadataConversion
{
public:
    // Every field from the row's property of the same meaning (a missing text is empty).
    static ShotMetadata FromRecord(Model::Repository::IProxyMetadata* pRecord);
};

} // namespace Trellick
