#pragma once

#include <vector>

#include <QMainWindow>

// A main window as far as the settings panels use it: the header refresh that
// they call by name, recorded.
class HeaderWindow : public QMainWindow
{
    Q_OBJECT

public:
    Q_INVOKABLE void UpdateData(bool save) { m_updates.push_back(save); }

    std::vector<bool> m_updates;
};
