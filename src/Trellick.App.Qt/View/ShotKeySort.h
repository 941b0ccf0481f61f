#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "Record/ShotInfo.h"
#include "Record/ShotSortOrder.h"

// Sorts the shots by a key computed once per shot: ascending for order 1,
// descending for any other order, with no secondary key, so equal keys keep no
// defined order. std::string keys compare their bytes as unsigned values.
template <class KeyOf>
void SortShotsByKey(std::vector<Trellick::ShotInfo>& shots, Trellick::ShotSortOrder order, KeyOf keyOf)
{
    if (shots.size() < 2)
        return;
    using Key = decltype(keyOf(shots.front()));
    std::vector<std::pair<Key, size_t>> keyed;
    keyed.reserve(shots.size());
    for (size_t i = 0; i < shots.size(); ++i)
        keyed.emplace_back(keyOf(shots[i]), i);
    if (order == Trellick::ShotSortOrder::Ascending)
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    else
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    std::vector<Trellick::ShotInfo> sorted;
    sorted.reserve(shots.size());
    for (const auto& entry : keyed)
        sorted.push_back(std::move(shots[entry.second]));
    shots = std::move(sorted);
}
