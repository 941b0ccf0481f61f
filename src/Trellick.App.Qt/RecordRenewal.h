#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <utility>
#include <vector>

// Long-lived records that the program's give-back of free pages (see
// FreePageGiveBack) has made anew before it gives pages back. A list filled
// one row at a time while other threads read and drop feed pages of many
// megabytes keeps its texts scattered over pages that those reads used; once
// those pages are otherwise free, each of them stays in memory for the few
// bytes of the list that lie on it. A copy made in one pass lies together, and
// the pages of the old one go back. The views register what they keep. GUI
// thread only.
class RecordRenewal
{
public:
    // renew runs at each renewal as long as context lives.
    static void Add(QObject* context, std::function<void()> renew);
    static void RenewAll();

private:
    static std::vector<std::pair<QPointer<QObject>, std::function<void()>>>& Renewers();
};
