#include "RecordRenewal.h"

#include <algorithm>

void RecordRenewal::Add(QObject* context, std::function<void()> renew)
{
    Renewers().emplace_back(context, std::move(renew));
}

void RecordRenewal::RenewAll()
{
    auto& renewers = Renewers();
    renewers.erase(std::remove_if(renewers.begin(), renewers.end(),
                                  [](const auto& entry) { return entry.first.isNull(); }),
                   renewers.end());
    // A renewal that registers another one does not disturb this pass.
    const auto current = renewers;
    for (const auto& entry : current)
    {
        if (!entry.first.isNull())
            entry.second();
    }
}

std::vector<std::pair<QPointer<QObject>, std::function<void()>>>& RecordRenewal::Renewers()
{
    static std::vector<std::pair<QPointer<QObject>, std::function<void()>>> renewers;
    return renewers;
}
