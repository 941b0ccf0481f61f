#pragma once

#include <functional>

#include <QElapsedTimer>
#include <QPoint>
#include <QStringList>
#include <QTableView>
#include <QTimer>

class QMimeData;

// The shot tables' view: the user drags the local files of the selected shots
// out of the application, and the view reports when its scroll bars appear or
// disappear. Rows that come one after another (a page delivered shot by shot)
// are drawn together, at most every kRowsPaintEveryMs: a redraw of the whole
// list for each row held the GUI thread for seconds on a large page.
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
    static constexpr int kRowsPaintEveryMs = 100;

signals:
    void verticalScrollBarShowed(bool isShow);
    void horizontalScrollBarShowed(bool isShow);

protected:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QElapsedTimer m_sinceRowsInserted;
    QTimer m_rowsPaint;
};
