#pragma once

#include <functional>

#include <QPoint>
#include <QStringList>
#include <QTableView>

class QMimeData;

// The shot tables' view: the user drags the local files of the selected shots
// out of the application, and the view reports when its scroll bars appear or
// disappear.
class CustomTableView : public QTableView
{
    Q_OBJECT

public:
    explicit CustomTableView(QWidget* pParent = nullptr);

    // The drag's data: the paths as local-file URLs, in order.
    static QMimeData* MakeDragData(const QStringList& paths);

    // Where the left button went down; (-1, -1) while no press is active.
    QPoint m_pressPos{-1, -1};
    // Set by the owning panel: fills the list with the local paths to drag.
    std::function<void(QStringList& paths)> m_dragFilesProvider;
    bool m_isVerticalScrollBarShown = false;
    bool m_isHorizontalScrollBarShown = false;

signals:
    void verticalScrollBarShowed(bool isShow);
    void horizontalScrollBarShowed(bool isShow);

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
};
