/*
 * Keeps one process-wide list of renewal callbacks, each tied to a QObject, and runs them in two
 * passes. Entries whose object is gone are dropped first.
 */
#include "RecordRenewal.h"

#include <algorithm>

void RecordRenewal::Add(QObject* context, std::function<Replaced()> renew)
{
    Renewers().emplace_back(context, std::move(renew));
}

void RecordRenewal::RenewAll()
{
    auto& renewers = Renewers();
    renewers.erase(std::remove_if(renewers.begin(), renewers.end(),
                                  [](const auto& entry) { return entry.first.isNull(); }),
                   renewers.end());
    // A renewal that registers another one does not disturb this one.
    const auto current = renewers;
    std::vector<Replaced> replaced;
    for (int pass = 0; pass < 2; ++pass)
    {
        // The object is checked again before each call, since an earlier renewal may have
        // destroyed it.
        for (const auto& entry : current)
        {
            if (!entry.first.isNull())
                replaced.push_back(entry.second());
        }
    }
}

std::vector<RecordRenewal::Renewer>& RecordRenewal::Renewers()
{
    static std::vector<Renewer> renewers;
    return renewers;
}
