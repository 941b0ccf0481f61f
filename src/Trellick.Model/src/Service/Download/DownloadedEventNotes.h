#pragma once

#include <string>
#include <vector>

namespace Trellick::Model::Service {

// Notes of shots whose completion is written but whose Downloaded event is not
// yet sent: the event follows the completion after a pause, and a program that
// ends within it would leave a downloaded shot that nobody hears of (no
// automatic combine, no place in the downloaded list). One small file per
// shot in the given folder; an empty folder name keeps no notes.
class DownloadedEventNotes
{
public:
    struct Note
    {
        long long shotId = 0;
        bool resume = false;
    };

    explicit DownloadedEventNotes(std::string directory);

    void Add(long long shotId, bool resume) const;
    void Remove(long long shotId) const;
    // The notes left by an earlier run.
    std::vector<Note> Read() const;

private:
    std::string PathOf(long long shotId) const;

    std::string m_directory;
};

} // namespace Trellick::Model::Service
