/*
 * Gives configuration failures a type of their own to catch, with the base class's constructors
 * inherited unchanged.
 */
#pragma once

#include "appfw/AppFrameworkException.h"

namespace appfw::config {

class ConfigurationException : public AppFrameworkException
{
public:
    using AppFrameworkException::AppFrameworkException;
};

} // namespace appfw::config
