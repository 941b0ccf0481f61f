/*
 * Declares an element with three independent texts that place a clip within a production, each
 * with a getter and a setter.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IClipMetaScenarioElement.h"

namespace Trellick::SDK {

// The programme, scene and take of a metadata entry.
class ClipMetaScenarioElement : public DataElementImpl<IClipMetaScenarioElement, IID_IClipMetaScenarioElement>
{
public:
    explicit ClipMetaScenarioElement(IDataElement* pParent);

    const char* GetProgramName() override;
    HRESULT SetProgramName(const char* value) override;
    const char* GetSceneNo() override;
    HRESULT SetSceneNo(const char* value) override;
    const char* GetTakeNo() override;
    HRESULT SetTakeNo(const char* value) override;

private:
    TextValue m_programName;
    // Scene and take are texts despite the "No" in their names, so a caller that needs numbers
    // must convert them.
    TextValue m_sceneNo;
    TextValue m_takeNo;
};

} // namespace Trellick::SDK
