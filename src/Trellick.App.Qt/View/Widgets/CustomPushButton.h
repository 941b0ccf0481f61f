#pragma once

#include <QColor>
#include <QHoverEvent>
#include <QPushButton>
#include <QString>

// A push button that reports hover events as signals and shows a background
// colour while it is the selected entry and another while the pointer is over it.
class CustomPushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CustomPushButton(QWidget* pParent = nullptr);

    void SetSelected(bool isSelected);
    void SetHovered(bool isHovered);

    QColor m_selectedColor;
    QColor m_hoverColor;

signals:
    void hoverEnter(QHoverEvent* pEvent);
    void hoverLeave(QHoverEvent* pEvent);
    void hoverMove(QHoverEvent* pEvent);

protected:
    bool event(QEvent* pEvent) override;

private:
    QString WithBackground(const QColor& color) const;

    bool m_isSelected = false;
    bool m_isHovered = false;
    // The style sheet as it was when the button was last shown.
    QString m_styleSheet;
};
