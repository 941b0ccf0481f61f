/*
 * Opens the download folder dialog from the settings panel, grabs it as an image and measures how
 * well its texts stand out from their backgrounds. The dialog is modal, so a polling timer started
 * beforehand does the work while the button's click is still running: it changes the directory,
 * waits for the listing, grabs, measures and closes the dialog. Results reach the test through
 * local variables captured by reference and are checked once the click has returned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include "EventLoop.h"
#include "HeaderWindow.h"
#include "ProgramFont.h"
#include "ScreenshotSupport.h"
#include "TestConfiguration.h"
#include "TestViewContext.h"
#include "View/Settings/AppSettingPanel.h"

namespace {

// Relative luminance of a colour after WCAG 2.
double Luminance(QRgb colour)
{
    // Undoes the gamma curve of one channel: 0 to 255 becomes 0 to 1, with a straight line near
    // black and a power curve above it.
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

// The order of the colours does not matter. White on black gives 1.05 / 0.05 = 21, equal colours
// give 1, and the 0.05 keeps the divisor above zero.
double ContrastRatio(QRgb a, QRgb b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a text drawn in the area of the image: its background is
// the area's most frequent colour, its text the pixel that stands out most
// from it (the full colour of a glyph's stem).
double TextContrast(const QImage& image, const QRect& area)
{
    std::map<QRgb, int> counts;
    // Clipped because pixels outside the image cannot be read; an area wholly outside leaves the
    // map empty and returns 0, below any real ratio.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    if (counts.empty())
        return 0;
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    // An area of a single colour, where no text was drawn, stays at 1 and fails the 4.5 limit.
    double best = 1;
    for (const auto& count : counts)
        best = std::max(best, ContrastRatio(count.first, background));
    return best;
}

// One measured text. The label begins with the object name of its widget, which the test later
// uses to count the folders.
struct Reading
{
    QString what;
    double contrast;
};

// The text areas of a list's entries (right of their icons), on the dialog.
std::vector<Reading> ReadEntries(const QImage& image, QWidget& dialog, const QAbstractItemView& view)
{
    std::vector<Reading> readings;
    const QAbstractItemModel& model = *view.model();
    const int iconWidth = view.iconSize().isValid()
                              ? view.iconSize().width()
                              : view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view);
    for (int row = 0; row < model.rowCount(view.rootIndex()); ++row)
    {
        const QModelIndex index = model.index(row, 0, view.rootIndex());
        const QString text = index.data().toString();
        QRect cell = view.visualRect(index);
        // Entries scrolled out of view, even partly, are skipped, as their pixels are not fully in
        // the grabbed image.
        if (text.isEmpty() || !view.viewport()->rect().contains(cell))
            continue;
        // Starts past the icon, whose colours could otherwise pass for the text. With a cell at 0
        // and a 16 pixel icon the area begins at 22.
        const int left = cell.left() + iconWidth + 6;
        const int width = std::min(view.fontMetrics().horizontalAdvance(text) + 4, cell.right() - left);
        // visualRect is in viewport coordinates while the image shows the whole dialog, so the
        // corner has to be mapped.
        const QRect area(view.viewport()->mapTo(&dialog, QPoint(left, cell.top())), QSize(width, cell.height()));
        readings.push_back({view.objectName() + " \"" + text + "\"", TextContrast(image, area)});
    }
    return readings;
}

// The download folder's dialog as the application settings panel opens it
// (Browse): a directory with a few folders, drawn by the X server's platform.
// The folder names, the side bar's places and the dialog's own labels must
// read against their backgrounds (contrast ratio at least 4.5, as WCAG asks
// of text), and the dialog stays modal to and above the window that asked.
TEST(FolderChooserScreenshotTest, FolderNamesAndLabelsAreReadable)
{
    ScreenshotInput input;
    ASSERT_TRUE(input.Load());
    const ProgramFont font;
    QTemporaryDir root;
    for (const char* name : {"Harbour Front", "Plaça Reial", "Central Station", "Städtisches Museum"})
        ASSERT_TRUE(QDir(root.path()).mkdir(name));

    TestConfiguration configuration;
    TestViewContext context;
    HeaderWindow window;
    auto* pPanel = new AppSettingPanel(nullptr, &window);
    window.setCentralWidget(pPanel);
    window.resize(1000, 700);
    window.show();
    ASSERT_TRUE(ProcessEventsUntil([&window]() { return window.windowHandle()->isExposed(); }));
    pPanel->findChild<QCheckBox*>("downloadFolderCheckBox")->click();

    std::vector<Reading> readings;
    QImage image;
    QWindow* pTransientParent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    bool seen = false;
    QElapsedTimer deadline;
    deadline.start();
    QTimer poll;
    poll.setInterval(50);
    // Runs on each tick inside the dialog's own event loop. The first tick that finds the dialog
    // visible only changes the directory; later ones return until the listing is complete or 20
    // seconds have passed, then measure and reject.
    QObject::connect(&poll, &QTimer::timeout, [&]() {
        auto* pDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (pDialog == nullptr || !pDialog->isVisible())
        {
            if (deadline.elapsed() > 20000 && pDialog != nullptr)
                pDialog->reject();
            return;
        }
        if (!seen)
        {
            seen = true;
            pDialog->setDirectory(root.path());
            return;
        }
        QAbstractItemView* pView = nullptr;
        for (QAbstractItemView* pCandidate : pDialog->findChildren<QAbstractItemView*>())
        {
            const QString name = pCandidate->objectName();
            // The file dialog holds both a list and a detail view; the visible one is measured.
            if (pCandidate->isVisible() && (name == "listView" || name == "treeView"))
                pView = pCandidate;
        }
        // The directory is read in the background, so the rows may arrive some ticks later. Four
        // is the number of folders made above; after the deadline whatever is there gets measured,
        // and the checks below fail instead of the test waiting on.
        const bool listed = pView != nullptr && pView->model()->rowCount(pView->rootIndex()) == 4;
        if (!listed && deadline.elapsed() < 20000)
            return;
        // A selected row would be measured against the highlight colour instead of the normal
        // background.
        if (pView != nullptr)
            pView->selectionModel()->clear();
        // Lets pending repaints happen before the grab.
        QCoreApplication::processEvents();
        image = pDialog->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (pView != nullptr)
            readings = ReadEntries(image, *pDialog, *pView);
        if (auto* pSidebar = pDialog->findChild<QAbstractItemView*>("sidebar"))
        {
            const std::vector<Reading> places = ReadEntries(image, *pDialog, *pSidebar);
            readings.insert(readings.end(), places.begin(), places.end());
        }
        for (QLabel* pLabel : pDialog->findChildren<QLabel*>())
        {
            if (!pLabel->isVisible() || !pLabel->isEnabled() || pLabel->text().isEmpty())
                continue;
            const QRect area(pLabel->mapTo(pDialog, QPoint(0, 0)), pLabel->size());
            readings.push_back({pLabel->objectName() + " \"" + pLabel->text() + "\"", TextContrast(image, area)});
        }
        // Read before reject, while the dialog still exists; afterwards the pointer is only
        // compared.
        pTransientParent = pDialog->windowHandle()->transientParent();
        modality = pDialog->windowModality();
        pDialog->reject();
    });
    // Must start before the click, which returns only after the dialog has closed.
    poll.start();
    pPanel->findChild<QPushButton*>("downloadFolderSelectButton")->click();
    poll.stop();

    ASSERT_TRUE(seen) << "no directory dialog opened";
    ASSERT_FALSE(image.isNull());
    // Saved before the contrast checks, so the picture is there to look at when one fails.
    ASSERT_TRUE(input.Save(image, "folder-chooser.png"));
    EXPECT_EQ(pTransientParent, window.windowHandle());
    EXPECT_EQ(modality, Qt::ApplicationModal);
    int folders = 0;
    // The highest ratio possible, hence a neutral start for the minimum.
    double lowest = 21;
    for (const Reading& reading : readings)
    {
        folders += reading.what.startsWith("listView") || reading.what.startsWith("treeView");
        lowest = std::min(lowest, reading.contrast);
        EXPECT_GE(reading.contrast, 4.5) << reading.what.toStdString();
    }
    std::cout << "lowest contrast of " << readings.size() << " texts: " << lowest << "\n";
    EXPECT_EQ(folders, 4);
    // Four folders and at least two more texts, so a run that found no places or labels does not
    // pass unnoticed.
    EXPECT_GE(readings.size(), 6u);
}

} // namespace
