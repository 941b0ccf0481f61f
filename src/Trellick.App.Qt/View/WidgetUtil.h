#pragma once

#include <string>

#include <QPixmap>
#include <QStringList>

class QColor;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QWidget;

// Images, hyperlink labels, combo boxes, icon buttons and font sizes set up
// alike in every view.
class WidgetUtil
{
public:
    // The image file (UTF-8 path) scaled to width w with its aspect ratio kept;
    // unscaled when w or h is below 1; a null pixmap when it cannot be read.
    static QPixmap LoadImage(const std::string& path, int w, int h);
    // The label shows LoadImage of the path at the label's current size.
    static void SetImage(QLabel& label, const std::string& path);
    // The label shows the URL as a link (in the colour when one is given) and
    // opens it through the views' URL opener when clicked.
    static void SetHyperlink(QLabel& label, const std::string& url, const QColor* pColor);
    // Refills the combo; with keepSelection the (last) item equal to the former
    // current text is selected again, else the first.
    static void SetItems(QComboBox& combo, const QStringList& items, bool keepSelection);
    // The smallest selected row; -1 when none is selected.
    static int GetTopRow(const QTableView& view);
    // The button shows ":/Resource/Image/<name>.png" and its _Hover, _Active and
    // _Disable variants as background images.
    static void SetButtonIcon(QPushButton& button, const std::string& name);
    // Every combo box under the widget shows its current text as its tool tip.
    static void SetComboBoxToolTip(QWidget& widget);
    // The widget's font gets the point size that size pixels have at 96 dpi.
    static void SetFontSize(QWidget& widget, unsigned int size);
};
