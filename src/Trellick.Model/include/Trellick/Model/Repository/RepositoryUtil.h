#pragma once

#include <string>

#include "Trellick/Model/Repository/IProxyClipData.h"
#include "Trellick/Model/Repository/IProxyMetadata.h"
#include "Trellick/Model/Repository/IProxyShotData.h"

namespace Trellick::SDK {
struct IClipElement;
struct IShotEntryElement;
} // namespace Trellick::SDK

namespace Trellick::Model::Repository {

// Ties the cloud service's entries to the rows of the proxy repository. None of
// these functions touches the database; the records are borrowed.
class RepositoryUtil
{
public:
    // The most bytes of one text of the service that a row stores: names and
    // ids are far shorter, so that only a broken or hostile entry meets it.
    static constexpr size_t kMaxStoredTextBytes = 2048;
    // A describing text as a row stores it: empty for null, at most
    // kMaxStoredTextBytes, cut without splitting a UTF-8 sequence.
    static std::string StoredText(const char* text);
    // The name of the first id of a clip element (its clip name, global clip
    // id, global shot id, top or next clip's global clip id) longer than
    // kMaxStoredTextBytes; null when every id fits. An id is never cut, since
    // two ids equal in their first bytes would become one: an entry with such
    // an id is not registered.
    static const char* OverlongId(Trellick::SDK::IClipElement* pClip);

    // baseUrl without one trailing "/", then "/Shots/" and the shot number: the Name of a Shot row.
    static std::string MakeProxyShotName(const char* baseUrl, const char* shotNumber);
    // The same with "/Clips/": the Name of a Clip row.
    static std::string MakeProxyClipName(const char* baseUrl, const char* clipNumber);
    // The number at the end of a Shot row name; throws std::invalid_argument
    // (or std::out_of_range) for a name that does not end in ".../Shots/number".
    static int GetProxyShotNumber(const char* name);
    // The number at the end of the clip record's Name, as GetProxyShotNumber with "Clips".
    static int GetProxyClipNumber(IProxyClipData* pClip);

    // Clears every property of the shot record, Id included.
    static void ResetShotData(IProxyShotData* pShot);
    // Clears every property but Id and ShotID; ShotMark becomes true.
    static void ResetMetadata(IProxyMetadata* pMetadata);
    // Clears the record (Id included) and fills it from the shot entry: name,
    // category, published state and, from the entry's clip, the shot's
    // description. Status, AssetPath and SuspendFlag keep their cleared values.
    static void SetShotData(IProxyShotData* pShot, const char* baseUrl, Trellick::SDK::IShotEntryElement* pEntry);
    // The shot's description from a clip's metadata tree: a longer duration,
    // the edit unit, the global ids, and the video and audio values of the
    // proxy (or of the recorded essence without a proxy). Values the tree does
    // not give keep what the record holds.
    static void SetShotDescription(IProxyShotData* pShot, Trellick::SDK::IClipElement* pClip);
    // Clears the record, sets its ShotID and fills it from the shot entry's
    // clip-metadata tree.
    static void SetMetadata(IProxyMetadata* pMetadata, long long shotId, Trellick::SDK::IShotEntryElement* pEntry);
};

} // namespace Trellick::Model::Repository
