/*
 * Turns a left-button drag into a copy of local files and republishes the visibility of the scroll
 * bars. A press stores its position, moves measure the distance from it, and once that is large
 * enough the owner's callback supplies the paths; release clears the position. The scroll bar
 * flags are updated before their signals go out, so a slot already reads the new value.
 */
#include "View/Widgets/CustomTableView.h"

#include <cstdlib>

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QUrl>

CustomTableView::CustomTableView(QWidget* pParent)
    : QTableView(pParent)
{
    horizontalHeader()->setDefaultAlignment(Qt::AlignVCenter);
    // The scroll area filters its scroll bars' events already; made sure here.
    verticalScrollBar()->installEventFilter(this);
    horizontalScrollBar()->installEventFilter(this);
}

QMimeData* CustomTableView::MakeDragData(const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    auto* pData = new QMimeData();
    pData->setUrls(urls);
    return pData;
}

void CustomTableView::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton)
        m_pressPos = pEvent->pos();
    QTableView::mousePressEvent(pEvent);
}

void CustomTableView::mouseMoveEvent(QMouseEvent* pEvent)
{
    // Without a left press the base class gets no moves either.
    if (m_pressPos.x() < 0 || m_pressPos.y() < 0)
        return;
    const QPoint position = pEvent->pos();
    // Horizontal and vertical distance are added: from (5, 5) to (12, 9) makes 11, which starts a
    // drag at a limit of 10.
    const int distance = std::abs(position.x() - m_pressPos.x()) + std::abs(position.y() - m_pressPos.y());
    if (distance <= QApplication::startDragDistance())
    {
        QTableView::mouseMoveEvent(pEvent);
        return;
    }

    QStringList paths;
    // Asked again on each move beyond the limit; an empty answer, or no provider, leaves the move
    // to the table.
    if (m_dragFilesProvider)
        m_dragFilesProvider(paths);
    if (paths.isEmpty())
    {
        QTableView::mouseMoveEvent(pEvent);
        return;
    }

    QDrag drag(this);
    drag.setMimeData(MakeDragData(paths));
    // Blocks until the drop or its cancellation; only copying is offered, so the target is not
    // invited to move the files.
    drag.exec(Qt::CopyAction);
    QTableView::mouseMoveEvent(pEvent);
}

void CustomTableView::mouseReleaseEvent(QMouseEvent* pEvent)
{
    m_pressPos = QPoint(-1, -1);
    QTableView::mouseReleaseEvent(pEvent);
}

void CustomTableView::dragEnterEvent(QDragEnterEvent* pEvent)
{
    pEvent->acceptProposedAction();
}

bool CustomTableView::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    const bool isShow = pEvent->type() == QEvent::Show;
    if (isShow || pEvent->type() == QEvent::Hide)
    {
        if (pWatched == verticalScrollBar())
        {
            m_isVerticalScrollBarShown = isShow;
            emit verticalScrollBarShowed(isShow);
            // The event stops here; other events and objects go on to the base class.
            return true;
        }
        if (pWatched == horizontalScrollBar())
        {
            m_isHorizontalScrollBarShown = isShow;
            emit horizontalScrollBarShowed(isShow);
            return true;
        }
    }
    return QTableView::eventFilter(pWatched, pEvent);
}
