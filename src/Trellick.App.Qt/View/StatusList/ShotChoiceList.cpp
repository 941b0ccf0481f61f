/*
 * Fills a filter's combo box from a sorted set of distinct texts that is kept between calls.
 * Rebuild collects the set anew from the shots given; Added inserts just the newest shot's text,
 * or falls back to Rebuild when the set is stale.
 */
#include "View/StatusList/ShotChoiceList.h"

#include <QComboBox>

#include "View/ShotRows/ShotFilterForm.h"
#include "View/WidgetUtil.h"

void ShotChoiceList::Rebuild(QComboBox& combo, const QString& all,
                             const std::vector<std::shared_ptr<Trellick::ShotInfo>>& shots, const std::string& chosen)
{
    m_texts.clear();
    m_stale = false;
    for (const std::shared_ptr<Trellick::ShotInfo>& shot : shots)
    {
        const std::string& text = shot->Metadata.*m_field;
        if (!text.empty())
            m_texts.insert(QString::fromStdString(text));
    }
    Show(combo, all, chosen);
}

void ShotChoiceList::Added(QComboBox& combo, const QString& all,
                           const std::vector<std::shared_ptr<Trellick::ShotInfo>>& shots, const std::string& chosen)
{
    if (m_stale)
    {
        Rebuild(combo, all, shots, chosen);
        return;
    }
    // The list must not be empty here, as back() needs an element.
    const std::string& text = shots.back()->Metadata.*m_field;
    // insert reports false for a known text, and the box is then left untouched.
    if (!text.empty() && m_texts.insert(QString::fromStdString(text)).second)
        Show(combo, all, chosen);
}

void ShotChoiceList::Show(QComboBox& combo, const QString& all, const std::string& chosen) const
{
    // QString's order is the one of a case-sensitive sort.
    QStringList texts(m_texts.begin(), m_texts.end());
    // Gives the active choice an entry to select while no shot has a text.
    if (texts.isEmpty() && !chosen.empty())
        texts.append(QString::fromStdString(chosen));
    texts.prepend(all);
    WidgetUtil::SetItems(combo, texts, true);
    combo.setCurrentIndex(ShotFilterForm::FindEntry(combo, chosen));
}
