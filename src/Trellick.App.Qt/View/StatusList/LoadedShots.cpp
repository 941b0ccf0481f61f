/*
 * Holds the loaded shots in load order with two look-ups beside them: shot number to position in
 * that order, and shot number to shown table row. Add maintains the first; the second is filled
 * through MapShown and must be filled again when the table's order changes.
 */
#include "View/StatusList/LoadedShots.h"

#include <memory>

const LoadedShots::Row& LoadedShots::Add(const Trellick::ShotInfo& shot)
{
    // Runs before push_back, while the size is still the new shot's index. emplace leaves an
    // existing entry alone, so a repeated number keeps its first shot.
    m_firstOf.emplace(shot.ShotNumber, m_shots.size());
    m_shots.push_back(std::make_shared<Trellick::ShotInfo>(shot));
    return m_shots.back();
}

void LoadedShots::Clear()
{
    std::vector<Row>().swap(m_shots);
    std::unordered_map<int32_t, size_t>().swap(m_firstOf);
    m_shownRows.clear();
}

Trellick::ShotInfo* LoadedShots::Find(int shotNumber)
{
    const auto found = m_firstOf.find(shotNumber);
    return found != m_firstOf.end() ? m_shots[found->second].get() : nullptr;
}

std::vector<LoadedShots::Row> LoadedShots::WithStatus(int status) const
{
    std::vector<Row> shots;
    shots.reserve(status == 0 ? m_shots.size() : 0);
    for (const Row& shot : m_shots)
    {
        if (status == 0 || status == static_cast<int>(shot->Status))
            shots.push_back(shot);
    }
    return shots;
}

void LoadedShots::MapShown(int shotNumber, int row)
{
    m_shownRows.emplace(shotNumber, row);
}

void LoadedShots::MapShown(const std::vector<Row>& shots)
{
    m_shownRows.clear();
    for (size_t row = 0; row < shots.size(); ++row)
        m_shownRows.emplace(shots[row]->ShotNumber, static_cast<int32_t>(row));
}

int LoadedShots::ShownRow(int shotNumber, int rows) const
{
    const auto found = m_shownRows.find(shotNumber);
    // Rejects a mapped row that the table no longer has.
    if (found == m_shownRows.end() || found->second < 0 || found->second >= rows)
        return -1;
    return found->second;
}
