/*
 * Implements a clip node that holds texts, two 64-bit numbers and child elements. The spec version
 * and the audio list are built with the node and have getters but no create or delete call, while
 * relation, video and clip metadata come and go through their Create and Delete methods. Each
 * child is given this element as its parent. Text setters pass on the result of TextValue, and the
 * numeric setters accept any value.
 */
#include "ClipMetadata/ClipElement.h"

#include "ClipMetadata/AudioElementList.h"
#include "ClipMetadata/ClipVersionElement.h"
#include "ClipMetadata/MetadataElement.h"
#include "ClipMetadata/RelationElement.h"
#include "ClipMetadata/VideoElement.h"

namespace Trellick::SDK {

// The two fixed children receive AsElement() while later fields are not yet constructed, so their
// constructors must not read this clip's values.
ClipElement::ClipElement(IDataElement* pParent)
    : DataElementImpl("ClipElement", DataElementType::Clip, pParent),
      m_specVer(new ClipVersionElement(AsElement())),
      m_audioList(new AudioElementList(AsElement()))
{
}

// Without these calls the fields would be destroyed in reverse order of declaration, clip metadata
// first and the spec version last.
ClipElement::~ClipElement()
{
    // Children go in field order.
    m_specVer.Reset();
    m_relation.Delete();
    m_video.Delete();
    m_audioList.Reset();
    m_clipMetadata.Delete();
}

IClipVersionElement* ClipElement::GetSpecVer()
{
    return m_specVer.Get();
}

const char* ClipElement::GetClipName()
{
    return m_clipName.Get();
}

HRESULT ClipElement::SetClipName(const char* value)
{
    return m_clipName.Set(value);
}

const char* ClipElement::GetFormat()
{
    return m_format.Get();
}

HRESULT ClipElement::SetFormat(const char* value)
{
    return m_format.Set(value);
}

const char* ClipElement::GetGlobalClipID()
{
    return m_globalClipID.Get();
}

HRESULT ClipElement::SetGlobalClipID(const char* value)
{
    return m_globalClipID.Set(value);
}

long long ClipElement::GetDuration()
{
    return m_duration;
}

HRESULT ClipElement::SetDuration(long long value)
{
    // The time code text is a separate value and does not follow this number; a caller that
    // changes one must set the other itself.
    m_duration = value;
    return S_OK;
}

const char* ClipElement::GetDurationTimeCode()
{
    return m_durationTimeCode.Get();
}

HRESULT ClipElement::SetDurationTimeCode(const char* value)
{
    return m_durationTimeCode.Set(value);
}

const char* ClipElement::GetEditUnit()
{
    return m_editUnit.Get();
}

HRESULT ClipElement::SetEditUnit(const char* value)
{
    return m_editUnit.Set(value);
}

IRelationElement* ClipElement::GetRelation()
{
    return m_relation.Get();
}

HRESULT ClipElement::CreateRelation(IRelationElement** ppOut)
{
    // The field fixes the interface type, and the template argument picks the concrete class to
    // build.
    return m_relation.Create<RelationElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT ClipElement::DeleteRelation()
{
    return m_relation.Delete();
}

long long ClipElement::GetUnusedOffset()
{
    return m_unusedOffset;
}

HRESULT ClipElement::SetUnusedOffset(long long value)
{
    m_unusedOffset = value;
    return S_OK;
}

IVideoElement* ClipElement::GetVideo()
{
    return m_video.Get();
}

HRESULT ClipElement::CreateVideo(IVideoElement** ppOut)
{
    return m_video.Create<VideoElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT ClipElement::DeleteVideo()
{
    return m_video.Delete();
}

IDataElementList* ClipElement::GetAudioList()
{
    return m_audioList.Get();
}

IMetadataElement* ClipElement::GetClipMetadata()
{
    return m_clipMetadata.Get();
}

HRESULT ClipElement::CreateClipMetadata(IMetadataElement** ppOut)
{
    return m_clipMetadata.Create<MetadataElement>(AsElement(), ppOut, CreateRule::Tree);
}

HRESULT ClipElement::DeleteClipMetadata()
{
    return m_clipMetadata.Delete();
}

} // namespace Trellick::SDK
