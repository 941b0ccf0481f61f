/*
 * Checks and converts single values of the feeds: a date is tested field by field, and a number
 * text goes through std::stoi, whose exceptions become a false result.
 */
#include "FeedElements.h"

#include <exception>
#include <string>

namespace Trellick::Model::Service {

bool FeedElements::IsValidDate(const Trellick::SDK::DateTimeOffset& value)
{
    return value.year >= 1 && value.month >= 1 && value.month <= 12 && value.day >= 1 && value.day <= 31 &&
           value.hour >= 0 && value.hour <= 23 && value.minute >= 0 && value.minute <= 59 && value.second >= 0 &&
           value.second <= 59;
}

bool FeedElements::ReadNumber(const char* text, int& number)
{
    try
    {
        size_t used = 0;
        // Null becomes an empty text, for which stoi throws as it does for plain letters or a
        // value beyond int; number then keeps its old value.
        const std::string value = text != nullptr ? text : "";
        number = std::stoi(value, &used, 10);
        return used > 0;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

} // namespace Trellick::Model::Service
