#pragma once

#include <string>

#include <QFont>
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
    // The widget's font gets the size that the point size size x 96 / 72
    // (rounded) has on a 72-dpi desktop, for which the views' layouts were
    // made: as many pixels, whatever the logical dpi.
    static void SetFontSize(QWidget& widget, unsigned int size);
    // The font with its point size given as as many pixels, the size a text of
    // that point size has on a 72-dpi desktop; a font in pixels stays as it is.
    static QFont InLayoutPixels(const QFont& font);
    // Every font that the form's widgets were given in points (the form's own
    // fonts) in layout pixels (InLayoutPixels); for a form just set up.
    static void SetFormFontSizes(QWidget& form);
};
