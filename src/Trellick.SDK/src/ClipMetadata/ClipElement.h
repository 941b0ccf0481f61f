/*
 * Declares the concrete clip node: DataElementImpl supplies the general element part, and this
 * class adds the values and children of IClipElement. Children are held in two ways, as ComPtr for
 * those that exist from construction and as ChildElement for those created on request. The order
 * of the fields matters, because it is the order of their construction and the one the destructor
 * repeats by hand when it lets the children go.
 */
#pragma once

#include "Element/ChildElement.h"
#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IClipElement.h"
#include "comptr.h"

namespace Trellick::SDK {

// The clip-metadata document of one clip: its identity, relation to its shot, essence and crew metadata.
class ClipElement : public DataElementImpl<IClipElement, IID_IClipElement>
{
public:
    explicit ClipElement(IDataElement* pParent);
    ~ClipElement() override;

    IClipVersionElement* GetSpecVer() override;
    const char* GetClipName() override;
    HRESULT SetClipName(const char* value) override;
    const char* GetFormat() override;
    HRESULT SetFormat(const char* value) override;
    const char* GetGlobalClipID() override;
    HRESULT SetGlobalClipID(const char* value) override;
    long long GetDuration() override;
    HRESULT SetDuration(long long value) override;
    const char* GetDurationTimeCode() override;
    HRESULT SetDurationTimeCode(const char* value) override;
    const char* GetEditUnit() override;
    HRESULT SetEditUnit(const char* value) override;
    IRelationElement* GetRelation() override;
    HRESULT CreateRelation(IRelationElement** ppOut) override;
    HRESULT DeleteRelation() override;
    long long GetUnusedOffset() override;
    HRESULT SetUnusedOffset(long long value) override;
    IVideoElement* GetVideo() override;
    HRESULT CreateVideo(IVideoElement** ppOut) override;
    HRESULT DeleteVideo() override;
    IDataElementList* GetAudioList() override;
    IMetadataElement* GetClipMetadata() override;
    HRESULT CreateClipMetadata(IMetadataElement** ppOut) override;
    HRESULT DeleteClipMetadata() override;

private:
    // Set in the constructor and released only in the destructor.
    ComPtr<IClipVersionElement> m_specVer;
    TextValue m_clipName;
    TextValue m_format;
    TextValue m_globalClipID;
    // Starts at 0, so a duration that was never set looks the same as one set to 0.
    long long m_duration = 0;
    TextValue m_durationTimeCode;
    TextValue m_editUnit;
    // Filled by CreateRelation and emptied by DeleteRelation.
    ChildElement<IRelationElement> m_relation;
    long long m_unusedOffset = 0;
    ChildElement<IVideoElement> m_video;
    ComPtr<IDataElementList> m_audioList;
    ChildElement<IMetadataElement> m_clipMetadata;
};

} // namespace Trellick::SDK
