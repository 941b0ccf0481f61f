#pragma once

#include <vector>

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include "View/Dialogs/MessageBoxRunner.h"

// Answers the application's message boxes instead of showing them: each box is
// recorded as it would have been shown and closed with its default button (or
// with the answer given, when it has none), or with m_userAnswer when a test
// sets one. With m_leaveOpen, a box that the program does not wait for is
// shown and left open for the test to answer. Installed while the object lives.
class MessageBoxRecorder
{
public:
    struct Box
    {
        QString text;
        QString title;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QStringList buttonTexts;
        bool staysOnTop;
        QString styleSheet;
        bool hasCheckBox;
        QString checkBoxText;
    };

    explicit MessageBoxRecorder(QMessageBox::StandardButton answer = QMessageBox::Ok, bool tickCheckBox = false)
        : m_tickCheckBox(tickCheckBox)
    {
        MessageBoxRunner::SetRunner([this, answer](QMessageBox& box) {
            QCheckBox* pCheck = box.checkBox();
            QStringList texts;
            for (QAbstractButton* pButton : box.buttons())
                texts.append(pButton->text());
            const QMessageBox::StandardButton defaultButton =
                box.defaultButton() != nullptr ? box.standardButton(box.defaultButton()) : QMessageBox::NoButton;
            m_boxes.push_back({box.text(), box.windowTitle(), box.icon(), box.standardButtons(), defaultButton, texts,
                               box.windowFlags().testFlag(Qt::WindowStaysOnTopHint), box.styleSheet(),
                               pCheck != nullptr, pCheck != nullptr ? pCheck->text() : QString()});
            if (pCheck != nullptr)
                pCheck->setChecked(m_tickCheckBox);
            if (m_leaveOpen && !box.isModal())
            {
                box.show();
                return MessageBoxRunner::kLeftOpen;
            }
            if (m_userAnswer != QMessageBox::NoButton)
                return static_cast<int>(m_userAnswer);
            return static_cast<int>(defaultButton != QMessageBox::NoButton ? defaultButton : answer);
        });
    }
    ~MessageBoxRecorder() { MessageBoxRunner::SetRunner(nullptr); }

    std::vector<Box> m_boxes;
    // The button the user presses in every box from now on; none: the default.
    QMessageBox::StandardButton m_userAnswer = QMessageBox::NoButton;
    // Whether the user ticks a box's check box before closing it.
    bool m_tickCheckBox;
    bool m_leaveOpen = false;
};
