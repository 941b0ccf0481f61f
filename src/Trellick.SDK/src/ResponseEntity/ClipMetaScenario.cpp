/*
 * Reads the "Scenario" element through ReadTextGroup and a table of child names and target fields.
 */
#include "ResponseEntity/ClipMetaScenario.h"

#include "ResponseEntity/MetadataText.h"

namespace ResponseEntity {

bool ClipMetaScenario::Parse(const tinyxml2::XMLElement* pElement)
{
    // The trailing dots are part of the names passed on.
    return ReadTextGroup(pElement, "Scenario",
                         {{"ProgramName", &programName},
                          {"SceneNo.", &sceneNo},
                          {"TakeNo.", &takeNo}});
}

} // namespace ResponseEntity
