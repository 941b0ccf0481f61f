#pragma once

#include <string>
#include <vector>

#include "Trellick/Model/Repository/DateTimeOffset.h"

namespace Trellick::Model {

// Text forms of the model's dates and shot numbers.
class ModelUtil
{
public:
    // Reads "date<T or blank>time" with the date split at "-" or "/" and the
    // time at ":", "+" or "-" (a fourth and fifth time piece give the UTC
    // offset). False, with out all zero, when the text does not read.
    static bool ParseDateTimeOffset(const char* text, DateTimeOffset& out);
    // "YYYY-MM-DD hh:mm:ss", followed by "+hh:mm" or "-hh:mm" when withOffset.
    static std::string ToDateTimeOffsetString(const DateTimeOffset& value, bool withOffset);
    // The maximal runs of characters not in delimiters, in order.
    static std::vector<std::string> Split(const std::string& text, const char* delimiters);
    // The shot number of an entry's title: a decimal integer at its start
    // (leading blanks and a sign allowed) that fits an int; false otherwise.
    static bool ReadShotNumber(const char* title, int& number);
};

} // namespace Trellick::Model
