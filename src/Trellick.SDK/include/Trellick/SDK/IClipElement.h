/*
 * Declares the root of the clip-metadata tree, which IClipContentElement::GetClip hands out.
 * Simple values are read and set directly on the clip. Relation, video and clip metadata are child
 * elements with Create and Delete methods, while the version and the audio list can be fetched but
 * not replaced through this interface.
 */
#pragma once

#include "Trellick/SDK/IClipVersionElement.h"
#include "Trellick/SDK/IDataElement.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IMetadataElement.h"
#include "Trellick/SDK/IRelationElement.h"
#include "Trellick/SDK/IVideoElement.h"

namespace Trellick::SDK {

inline constexpr GUID IID_IClipElement = {0x67FA850C, 0xA6AE, 0x47F7, {0x96, 0x29, 0xD5, 0xBF, 0x4D, 0x13, 0x29, 0x55}};

// The clip-metadata document of one clip: its identity, relation to its shot, essence and crew metadata.
struct IClipElement : public IDataElement
{
    virtual IClipVersionElement* GetSpecVer() = 0;
    virtual const char* GetClipName() = 0;
    virtual HRESULT SetClipName(const char* value) = 0;
    virtual const char* GetFormat() = 0;
    virtual HRESULT SetFormat(const char* value) = 0;
    // ZephrantUtil::MakeThumbnailFileName uses this ID as the base of the thumbnail's file name
    // and treats null like an empty ID.
    virtual const char* GetGlobalClipID() = 0;
    virtual HRESULT SetGlobalClipID(const char* value) = 0;
    virtual long long GetDuration() = 0;
    virtual HRESULT SetDuration(long long value) = 0;
    // The time code is text with its own setter, separate from the numeric duration above.
    virtual const char* GetDurationTimeCode() = 0;
    virtual HRESULT SetDurationTimeCode(const char* value) = 0;
    virtual const char* GetEditUnit() = 0;
    virtual HRESULT SetEditUnit(const char* value) = 0;
    virtual IRelationElement* GetRelation() = 0;
    virtual HRESULT CreateRelation(IRelationElement** ppOut) = 0;
    virtual HRESULT DeleteRelation() = 0;
    virtual long long GetUnusedOffset() = 0;
    virtual HRESULT SetUnusedOffset(long long value) = 0;
    virtual IVideoElement* GetVideo() = 0;
    virtual HRESULT CreateVideo(IVideoElement** ppOut) = 0;
    virtual HRESULT DeleteVideo() = 0;
    // IAudioElement items are reached through this list, as the clip has no method for a single
    // one.
    virtual IDataElementList* GetAudioList() = 0;
    virtual IMetadataElement* GetClipMetadata() = 0;
    virtual HRESULT CreateClipMetadata(IMetadataElement** ppOut) = 0;
    virtual HRESULT DeleteClipMetadata() = 0;
};

} // namespace Trellick::SDK
