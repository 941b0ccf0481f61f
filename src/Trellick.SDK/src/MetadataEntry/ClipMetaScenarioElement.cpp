/*
 * Keeps programme name, scene and take as three separate texts. Each accessor forwards to its own
 * TextValue, and the setters return that result as it is.
 */
#include "MetadataEntry/ClipMetaScenarioElement.h"

namespace Trellick::SDK {

ClipMetaScenarioElement::ClipMetaScenarioElement(IDataElement* pParent)
    : DataElementImpl("ClipMetaScenarioElement", DataElementType::ClipMetaScenario, pParent)
{
}

const char* ClipMetaScenarioElement::GetProgramName()
{
    return m_programName.Get();
}

HRESULT ClipMetaScenarioElement::SetProgramName(const char* value)
{
    return m_programName.Set(value);
}

const char* ClipMetaScenarioElement::GetSceneNo()
{
    return m_sceneNo.Get();
}

HRESULT ClipMetaScenarioElement::SetSceneNo(const char* value)
{
    // The scene is passed on as text, with no numeric parsing or range check in this class.
    return m_sceneNo.Set(value);
}

const char* ClipMetaScenarioElement::GetTakeNo()
{
    return m_takeNo.Get();
}

HRESULT ClipMetaScenarioElement::SetTakeNo(const char* value)
{
    return m_takeNo.Set(value);
}

} // namespace Trellick::SDK
