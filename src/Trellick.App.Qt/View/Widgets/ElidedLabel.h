#pragma once

#include <QLabel>

// A one-line label for a free text such as a path, an address or an account:
// its text never sets the minimum width of the window. Where the width is too
// small for the whole text, the label leaves out the middle ("…") and shows
// the whole text as its tool tip. text() is always the whole text.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* pParent = nullptr);

    QSize minimumSizeHint() const override;
    // The text as the label draws it at its current width.
    QString GetShownText() const;
    bool IsElided() const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    bool event(QEvent* pEvent) override;

private:
    QRect TextArea() const;
};
