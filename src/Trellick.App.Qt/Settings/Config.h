#pragma once

#include "Settings/ConfigurationHelper.h"

namespace Trellick::Configuration {

// The loaded configuration (default file overlaid by the user file) that every
// setting of the application is read from and written to. Empty until start-up
// has loaded the files, cleared once the controller has stopped.
struct Config
{
    static appfw::config::ConfigurationHelper Target;
};

} // namespace Trellick::Configuration
