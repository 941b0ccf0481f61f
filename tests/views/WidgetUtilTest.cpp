/*
 * Exercises the WidgetUtil helpers on real widgets and on an image file written to a temporary
 * folder. Tests build their own widgets, call a helper and read the outcome back through Qt's
 * getters, so they share no state and can run in any order. Widgets and pixmaps need a
 * QApplication to exist before the tests run, though no window is shown.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include "UrlRecorder.h"
#include "View/WidgetUtil.h"

namespace {

TEST(WidgetUtilTest, LoadImageScalesToTheWidth)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("wide.png");
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path));
    // The width decides and the aspect ratio is kept: 1080 x 50 / 1920 = 28.125, so the height
    // becomes 28 and not the 50 passed in.
    EXPECT_EQ(WidgetUtil::LoadImage(path.toStdString(), 50, 50).size(), QSize(50, 28));
    // A width of 0 turns scaling off, and the image keeps its own size.
    EXPECT_EQ(WidgetUtil::LoadImage(path.toStdString(), 0, 50).size(), QSize(1920, 1080));
    EXPECT_TRUE(WidgetUtil::LoadImage(folder.filePath("missing.png").toStdString(), 50, 50).isNull());

    QLabel label;
    label.resize(211, 136);
    WidgetUtil::SetImage(label, path.toStdString());
    EXPECT_EQ(label.pixmap(Qt::ReturnByValue).width(), 211);
    // An empty path clears the label, so the picture set before does not linger.
    WidgetUtil::SetImage(label, "");
    EXPECT_TRUE(label.pixmap(Qt::ReturnByValue).isNull());
}

TEST(WidgetUtilTest, SetItemsKeepsTheSelection)
{
    // Each case gives the new items, the keep flag and the index expected afterwards. With keep
    // set, "Bob" is found again by text: it moves from 1 to 2, falls back to 0 when gone, and of
    // two equal entries the last is taken. Without keep the first entry is selected.
    const struct
    {
        QStringList items;
        bool keep;
        int selected;
    } cases[] = {
        {{"All", "Ann", "Bob"}, true, 2},
        {{"All", "Ann"}, true, 0},
        {{"All", "Bob", "Bob"}, true, 2},
        {{"All", "Ann", "Bob"}, false, 0},
    };
    for (const auto& c : cases)
    {
        QComboBox combo;
        combo.addItems({"All", "Bob"});
        // No case expects index 1, so merely keeping the old index would fail.
        combo.setCurrentIndex(1);
        WidgetUtil::SetItems(combo, c.items, c.keep);
        EXPECT_EQ(combo.count(), c.items.size());
        EXPECT_EQ(combo.currentIndex(), c.selected) << c.items.join(",").toStdString();
    }
}

TEST(WidgetUtilTest, TopRowIsTheSmallestSelected)
{
    QStandardItemModel model(10, 3);
    QTableView view;
    view.setModel(&model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    // In this mode selectRow adds a row to the selection; in single or extended selection each
    // call would replace the row before it.
    view.setSelectionMode(QAbstractItemView::MultiSelection);
    EXPECT_EQ(WidgetUtil::GetTopRow(view), -1);
    // The smallest row comes neither first nor last, so returning either end of the selection
    // order would fail.
    for (int row : {7, 2, 5})
        view.selectRow(row);
    EXPECT_EQ(WidgetUtil::GetTopRow(view), 2);
}

// A size given for a 72-dpi desktop is set in pixels, which keep it at any
// logical dpi: the size x 96 / 72 of a widget's own size, the point size of a
// form's font, the size of the application font.
TEST(WidgetUtilTest, FontSizesInPixels)
{
    // Pairs of given size and expected pixels, rounded to nearest: 10 x 96 / 72 = 13.33 gives 13,
    // while 11 gives 14.67 and so 15.
    const std::pair<unsigned, int> sizes[] = {{9, 12}, {10, 13}, {11, 15}, {12, 16}, {15, 20}, {16, 21}, {24, 32}};
    for (const auto& size : sizes)
    {
        QLabel label;
        WidgetUtil::SetFontSize(label, size.first);
        EXPECT_EQ(label.font().pixelSize(), size.second) << size.first;
        // Qt reports a point size of -1 for a font whose size was set in pixels.
        EXPECT_EQ(label.font().pointSize(), -1) << size.first;
    }

    QFont points("Arial");
    points.setPointSize(9);
    // The number is taken over without the 96 / 72 factor: 9 points become 9 pixels here, where
    // SetFontSize makes 12 of a 9.
    EXPECT_EQ(WidgetUtil::InLayoutPixels(points).pixelSize(), 9);
    EXPECT_EQ(WidgetUtil::InLayoutPixels(points).family(), "Arial");
    QFont pixels;
    pixels.setPixelSize(20);
    EXPECT_EQ(WidgetUtil::InLayoutPixels(pixels).pixelSize(), 20);

    // A form: its own point sizes become pixels; what inherits follows the
    // form; a font that names only a family keeps inheriting its size.
    QWidget form;
    QFont formFont;
    formFont.setPointSize(14);
    form.setFont(formFont);
    auto* pSized = new QLabel(&form);
    QFont sizedFont;
    sizedFont.setPointSize(9);
    pSized->setFont(sizedFont);
    auto* pInheriting = new QLabel(&form);
    auto* pFamily = new QLabel(&form);
    QFont familyFont;
    familyFont.setFamily("DejaVu Serif");
    pFamily->setFont(familyFont);
    WidgetUtil::SetFormFontSizes(form);
    EXPECT_EQ(form.font().pixelSize(), 14);
    EXPECT_EQ(pSized->font().pixelSize(), 9);
    EXPECT_EQ(pInheriting->font().pixelSize(), 14);
    EXPECT_EQ(pFamily->font().pixelSize(), 14);
    EXPECT_EQ(pFamily->font().family(), "DejaVu Serif");
    // A default font takes the 14 pixels away from the form. Had SetFormFontSizes written a size
    // into the family-only label, that size would remain here.
    form.setFont(QFont());
    EXPECT_EQ(pFamily->font().pixelSize(), -1) << "the family-only font still inherits its size";
}

// The link's address is quoted and escaped, and a click goes to the URL opener.
TEST(WidgetUtilTest, HyperlinkIsQuotedAndOpensThroughTheOpener)
{
    QLabel label;
    WidgetUtil::SetHyperlink(label, "https://example.com/support?a=1&b=2", nullptr);
    EXPECT_EQ(label.text(),
              "<a href=\"https://example.com/support?a=1&amp;b=2\">https://example.com/support?a=1&amp;b=2</a>");
    const QColor color(0xE6, 0x00, 0x10);
    // The double quotes must become &quot;, or the first would end the href attribute and the rest
    // would be read as further attributes. A colour adds the font element; the null pointer above
    // leaves it out.
    WidgetUtil::SetHyperlink(label, "https://h/x\" onmouseover=\"alert(1)", &color);
    EXPECT_EQ(label.text(), "<a href=\"https://h/x&quot; onmouseover=&quot;alert(1)\"><font color=#E60010>"
                            "https://h/x&quot; onmouseover=&quot;alert(1)</font></a>");
    // A QLabel that opens external links itself does not emit linkActivated, and the click would
    // bypass the opener.
    EXPECT_FALSE(label.openExternalLinks());

    UrlRecorder urls;
    emit label.linkActivated("https://example.com/support");
    // SetHyperlink ran twice on this label, so a count of one also shows that the click is not
    // handled twice.
    ASSERT_EQ(urls.m_urls.size(), 1u);
    EXPECT_EQ(urls.m_urls[0].toString(), "https://example.com/support");
}

TEST(WidgetUtilTest, ComboToolTipFollowsTheText)
{
    QWidget parent;
    // The combo box sits two levels down, so a search of direct children alone would miss it.
    auto* pInner = new QWidget(&parent);
    auto* pCombo = new QComboBox(pInner);
    pCombo->addItems({"All", "Seán O'Connor"});
    WidgetUtil::SetComboBoxToolTip(parent);
    EXPECT_TRUE(pCombo->toolTip().isEmpty());
    pCombo->setCurrentIndex(1);
    EXPECT_EQ(pCombo->toolTip(), "Seán O'Connor");
}

TEST(WidgetUtilTest, ButtonIconVariants)
{
    QPushButton button;
    // Set before the call, because the style sheet takes its width and height from the icon size.
    button.setIconSize(QSize(32, 32));
    WidgetUtil::SetButtonIcon(button, "Play");
    const QString sheet = button.styleSheet();
    for (const char* part : {"width: 32px; height: 32px;", "url(:/Resource/Image/Play.png)",
                             "QPushButton:hover { background-image: url(:/Resource/Image/Play_Hover.png)",
                             "QPushButton:pressed { background-image: url(:/Resource/Image/Play_Active.png)",
                             "QPushButton:disabled { background-image: url(:/Resource/Image/Play_Disable.png)"})
        EXPECT_TRUE(sheet.contains(part)) << part;
    // The checks above compare only strings; loading the four images shows that the paths lead to
    // real resources.
    for (const char* suffix : {"", "_Hover", "_Active", "_Disable"})
        EXPECT_FALSE(QPixmap(QString(":/Resource/Image/Play") + suffix + ".png").isNull()) << suffix;
}

} // namespace
