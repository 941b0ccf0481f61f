#pragma once

namespace Trellick::Model::Repository {

// Takes clip locations as a repository reads them, one clip at a time, without
// a record per clip. The texts live only for the call.
class IClipPathReceiver
{
public:
    virtual ~IClipPathReceiver() = default;

    // A clip of the shot: its AssetPath, empty when it has none.
    virtual void OnClipPath(long long shotId, const char* assetPath) = 0;
};

} // namespace Trellick::Model::Repository
