#pragma once

#include <cstdint>

namespace Trellick::Model::Service {

// The combine state of a shot as the combine service reports it.
enum class CombineStatus : int32_t
{
    Unknown = 0,
    Requesting = 1,
    Requested = 2,
    Combining = 3,
    Combined = 4,
    Canceled = 5,
    Error = 6,
};

// The status's own name, or "" for a value outside the enumeration.
inline const char* ToCombineStatusString(CombineStatus status)
{
    switch (status)
    {
    case CombineStatus::Unknown: return "Unknown";
    case CombineStatus::Requesting: return "Requesting";
    case CombineStatus::Requested: return "Requested";
    case CombineStatus::Combining: return "Combining";
    case CombineStatus::Combined: return "Combined";
    case CombineStatus::Canceled: return "Canceled";
    case CombineStatus::Error: return "Error";
    }
    return "";
}

} // namespace Trellick::Model::Service
