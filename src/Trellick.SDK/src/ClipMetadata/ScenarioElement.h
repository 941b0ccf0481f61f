/*
 * Declares an element with one text and two numbers and no child elements of its own.
 */
#pragma once

#include "Element/DataElementImpl.h"
#include "Element/TextValue.h"
#include "Trellick/SDK/IScenarioElement.h"

namespace Trellick::SDK {

// The programme, scene and take of a clip.
class ScenarioElement : public DataElementImpl<IScenarioElement, IID_IScenarioElement>
{
public:
    explicit ScenarioElement(IDataElement* pParent);

    const char* GetProgramName() override;
    HRESULT SetProgramName(const char* value) override;
    unsigned int GetSceneNumber() override;
    HRESULT SetSceneNumber(unsigned int value) override;
    unsigned int GetTakeNumber() override;
    HRESULT SetTakeNumber(unsigned int value) override;

private:
    TextValue m_programName;
    // Starts at 0, so a scene number that was never set reads the same as one set to 0.
    unsigned int m_sceneNumber = 0;
    unsigned int m_takeNumber = 0;
};

} // namespace Trellick::SDK
