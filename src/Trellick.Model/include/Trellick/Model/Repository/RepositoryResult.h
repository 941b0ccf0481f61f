#pragma once

// The repositories answer with the model's result codes (MODEL_E_INVALID_STATE
// when no database is attached or no transaction is open).
#include "Trellick/Model/ModelResult.h"
