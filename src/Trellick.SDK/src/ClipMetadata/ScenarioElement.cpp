/*
 * Holds three values of a clip's metadata tree behind IScenarioElement. The text goes through a
 * TextValue, whose Set answers for the outcome, while the two numbers are plain fields whose
 * setters accept any unsigned value and answer S_OK.
 */
#include "ClipMetadata/ScenarioElement.h"

namespace Trellick::SDK {

ScenarioElement::ScenarioElement(IDataElement* pParent)
    : DataElementImpl("ScenarioElement", DataElementType::Scenario, pParent)
{
}

const char* ScenarioElement::GetProgramName()
{
    return m_programName.Get();
}

HRESULT ScenarioElement::SetProgramName(const char* value)
{
    return m_programName.Set(value);
}

unsigned int ScenarioElement::GetSceneNumber()
{
    return m_sceneNumber;
}

HRESULT ScenarioElement::SetSceneNumber(unsigned int value)
{
    m_sceneNumber = value;
    return S_OK;
}

unsigned int ScenarioElement::GetTakeNumber()
{
    return m_takeNumber;
}

HRESULT ScenarioElement::SetTakeNumber(unsigned int value)
{
    m_takeNumber = value;
    return S_OK;
}

} // namespace Trellick::SDK
