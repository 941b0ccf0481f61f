#include "View/DownloadMonitorPanel.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "View/StorageGauge.h"

DownloadMonitorPanel::DownloadMonitorPanel(Trellick::IViewController* pViewController, QWidget* pParent)
    : PanelBase(PanelType::DownloadedList, pViewController, pParent)
    , m_pShotCountLabel(new QLabel("0", this))
    , m_pStorageCaptionLabel(new QLabel(tr("Storage:"), this))
    , m_pStorageLabel(new QLabel(this))
    , m_pUpdateButton(new QPushButton(tr("Update"), this))
{
    setAttribute(Qt::WA_StyledBackground);
    setObjectName("DownloadMonitorPanel");
    setStyleSheet("#DownloadMonitorPanel { background-color: #000; } QLabel { color: white; }");
    m_pShotCountLabel->setObjectName("lblShotCount");
    m_pStorageCaptionLabel->setObjectName("lbDisplayStorage");
    m_pStorageLabel->setObjectName("lbStorage");
    m_pUpdateButton->setObjectName("btUpdate");

    auto* pRow = new QHBoxLayout();
    pRow->addWidget(new QLabel(tr("TotalShots") + ":", this));
    pRow->addWidget(m_pShotCountLabel);
    pRow->addSpacing(10);
    pRow->addWidget(m_pStorageCaptionLabel);
    pRow->addWidget(m_pStorageLabel);
    pRow->addStretch();
    pRow->addWidget(m_pUpdateButton);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pRow);
    pLayout->addStretch();
}

void DownloadMonitorPanel::OnActivated()
{
}

void DownloadMonitorPanel::UpdateShotList(const std::vector<ShotInfo>* pShotList)
{
    if (pShotList != nullptr)
        m_shotList = *pShotList;
    ShowShotCount();
}

void DownloadMonitorPanel::SetDriveStoragePath(std::string path)
{
    StorageGauge::Show(path, *m_pStorageLabel, *m_pStorageCaptionLabel);
}

void DownloadMonitorPanel::AddShot(const ShotInfo& shotInfo)
{
    const bool held = std::any_of(m_shotList.begin(), m_shotList.end(),
                                  [&shotInfo](const ShotInfo& shot) { return shot.ShotID == shotInfo.ShotID; });
    if (!held)
        m_shotList.push_back(shotInfo);
    ShowShotCount();
}

void DownloadMonitorPanel::ClearShotList()
{
    m_shotList.clear();
    ShowShotCount();
}

bool DownloadMonitorPanel::SetShotStatus(int64_t shotID, Trellick::ShotStatus status, bool combineStatus,
                                         bool transcodesStatus)
{
    for (ShotInfo& shot : m_shotList)
    {
        if (shot.ShotID != shotID)
            continue;
        shot.Status = status;
        shot.IsCombined = combineStatus;
        shot.IsTranscoded = transcodesStatus;
        return true;
    }
    return false;
}

void DownloadMonitorPanel::SetUpdateEnable(bool isEnable)
{
    m_pUpdateButton->setEnabled(isEnable);
}

void DownloadMonitorPanel::ShowShotCount()
{
    m_pShotCountLabel->setText(QString::number(m_shotList.size()));
}
