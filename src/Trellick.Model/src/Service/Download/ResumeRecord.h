#pragma once

#include <string>

namespace Trellick::Model::Service {

// Which version of the service's file the bytes of a partly downloaded clip
// video belong to: the validator (ETag or Last-Modified) of the answer they
// came from, with the file it names. It lives in a small file of its own in
// the resume directory, named after the Clip row's Id, so that it outlives a
// stop, a crash or a kill of the program and touches neither the database nor
// the download folder. An empty resume directory keeps nothing.
class ResumeRecord
{
public:
    ResumeRecord(const std::string& resumeDirectory, long long clipId);

    // The validator recorded for the file at filePath; empty when none is, or
    // when the record names another file.
    std::string Load(const std::string& filePath) const;
    // Records validator for the file at filePath, replacing the file of the
    // record as a whole; an empty validator removes the record. False when it
    // could not be written (the record is then gone).
    bool Save(const std::string& filePath, const std::string& validator) const;
    void Remove() const;

private:
    std::string m_path;   // empty: nothing is kept
};

} // namespace Trellick::Model::Service
