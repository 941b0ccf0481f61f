#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "Record/ShotInfo.h"
#include "Record/ShotSortOrder.h"

// The record of an element of a list being sorted: records themselves, or the
// shared records of a table's rows.
inline const Trellick::ShotInfo& SortedShot(const Trellick::ShotInfo& shot)
{
    return shot;
}

inline const Trellick::ShotInfo& SortedShot(const std::shared_ptr<Trellick::ShotInfo>& shot)
{
    return *shot;
}

// Sorts the shots by a key computed once per shot: ascending for order 1,
// descending for any other order, with no secondary key, so equal keys keep no
// defined order. std::string keys compare their bytes as unsigned values.
template <class Element, class KeyOf>
void SortShotsByKey(std::vector<Element>& shots, Trellick::ShotSortOrder order, KeyOf keyOf)
{
    if (shots.size() < 2)
        return;
    using Key = decltype(keyOf(SortedShot(shots.front())));
    std::vector<std::pair<Key, size_t>> keyed;
    keyed.reserve(shots.size());
    for (size_t i = 0; i < shots.size(); ++i)
        keyed.emplace_back(keyOf(SortedShot(shots[i])), i);
    if (order == Trellick::ShotSortOrder::Ascending)
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    else
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    std::vector<Element> sorted;
    sorted.reserve(shots.size());
    for (const auto& entry : keyed)
        sorted.push_back(std::move(shots[entry.second]));
    shots = std::move(sorted);
}
