#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Long-lived records that the program's give-back of free pages (see
// FreePageGiveBack) has made anew before it gives pages back. A list filled
// one row at a time while other threads read and drop feed pages of many
// megabytes keeps its texts scattered over pages that those reads used; once
// those pages are otherwise free, each of them stays in memory for the few
// bytes of the list that lie on it. A copy made in one pass from whole free
// blocks lies together, and the pages of the old one go back. The views
// register what they keep. GUI thread only.
class RecordRenewal
{
public:
    // The records a renewal replaced, let go when the whole renewal is done.
    using Replaced = std::shared_ptr<void>;

    // renew makes the records anew at each renewal as long as context lives,
    // and hands back the ones it replaced.
    static void Add(QObject* context, std::function<Replaced()> renew);
    // Renews every registered list twice: the first copies take the small
    // free blocks between live objects, one record here and one there, as a
    // pool hands them out first; the second ones, with those taken and the
    // records replaced still there, come from whole free blocks and lie
    // together. Both sets of replaced records go at the end.
    static void RenewAll();

private:
    using Renewer = std::pair<QPointer<QObject>, std::function<Replaced()>>;
    static std::vector<Renewer>& Renewers();
};
