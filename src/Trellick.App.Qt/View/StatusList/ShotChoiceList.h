#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QString>

#include "Record/ShotInfo.h"

class QComboBox;

// The entries of a filter's combo box (author or medium): "All", then the
// distinct non-empty texts of the field in the loaded shots, sorted; the
// filter's choice alone when no shot has a text. A shot added to the page
// changes the box only when it brings a new text, so that a page delivered
// shot by shot costs a look-up per shot, not a walk of the page.
class ShotChoiceList
{
public:
    explicit ShotChoiceList(std::string Trellick::ShotMetadata::*field) : m_field(field) {}

    // The entries from all the shots; the choice selected (or "All").
    void Rebuild(QComboBox& combo, const QString& all, const std::vector<std::shared_ptr<Trellick::ShotInfo>>& shots,
                 const std::string& chosen);
    // shots.back() was just added.
    void Added(QComboBox& combo, const QString& all, const std::vector<std::shared_ptr<Trellick::ShotInfo>>& shots,
               const std::string& chosen);
    // The field of a loaded shot changed: the next added shot rebuilds the entries.
    void Invalidate() { m_stale = true; }

private:
    void Show(QComboBox& combo, const QString& all, const std::string& chosen) const;

    std::string Trellick::ShotMetadata::*m_field;
    std::set<QString> m_texts;
    // Nothing was built yet, or a loaded shot changed.
    bool m_stale = true;
};
