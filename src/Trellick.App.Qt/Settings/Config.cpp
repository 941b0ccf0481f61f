/*
 * Defines the static Target, which starts out holding no configuration.
 */
#include "Settings/Config.h"

namespace Trellick::Configuration {

appfw::config::ConfigurationHelper Config::Target;

} // namespace Trellick::Configuration
