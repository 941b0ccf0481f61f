/*
 * Feeds log records to a table and keeps its newest row in sight. A record enters through addLog,
 * which filters it and passes it to the model; the model announces rows in batches, and each
 * announcement moves the view while auto scroll is ticked. The buttons empty the model or open the
 * log folder.
 */
#include "View/Log/LogPanel.h"

#include <QHeaderView>

#include "Controller/IAppController.h"
#include "View/Log/LogListModel.h"
#include "View/ViewContext.h"
#include "View/ViewUtil.h"
#include "View/WidgetUtil.h"
#include "appfw/logging/LogLevel.h"

namespace {

// The third width is replaced by the stretch mode set in the constructor.
const int kColumnWidths[] = {100, 150, 400};
const int kDescriptionColumn = 2;

} // namespace

LogPanel::LogPanel(Trellick::IViewController* pViewController, QWidget* pParent)
    : PanelBase(PanelType::Log, pViewController, pParent)
{
    ui.setupUi(this);
    WidgetUtil::SetFormFontSizes(*this);
    setAttribute(Qt::WA_StyledBackground);

    m_pModel = new LogListModel(nullptr);
    ui.logView->setModel(m_pModel);
    for (int column = 0; column < 3; ++column)
        ui.logView->setColumnWidth(column, kColumnWidths[column]);
    // The description takes the width the other columns leave; the empty
    // last column only closes the header.
    QHeaderView* pHeader = ui.logView->horizontalHeader();
    pHeader->setSectionResizeMode(kDescriptionColumn, QHeaderView::Stretch);
    ui.logView->setColumnWidth(LogListModel::ColumnCount - 1, pHeader->minimumSectionSize());

    // Auto scroll follows each batch of listed records, not each record.
    connect(m_pModel, &QAbstractItemModel::rowsInserted, ui.logView, [this]() {
        // The view was connected by setModel before this handler, so it knows the new rows when it
        // scrolls.
        if (ui.autoScrollCheckBox->isChecked())
            ui.logView->scrollToBottom();
    });
    connect(ui.logClearButton, &QPushButton::clicked, ui.logClearButton, [this]() { m_pModel->ClearData(); });
    connect(ui.openLogFolderButton, &QPushButton::clicked, ui.openLogFolderButton, [this]() { OpenLogFolder(); });
}

LogPanel::~LogPanel()
{
    // The model has no parent and a view does not own its model, so it is released here.
    m_pModel->deleteLater();
}

void LogPanel::addLog(int level, QDateTime timestamp, QString source, QString content)
{
    if (level == static_cast<int>(appfw::logging::LogLevel::DEBUG))
        return;
    // The 0 is a placeholder: AddData assigns the running number.
    m_pModel->AddData({0, level, timestamp, source, content});
}

void LogPanel::OpenLogFolder()
{
    Trellick::IAppController* pController = ViewContext::GetAppController();
    if (pController == nullptr)
        return;
    std::string path;
    if (pController->GetLogFolder(path) == S_OK && !path.empty())
        ViewUtil::OpenDirectory(path);
}
