/*
 * Sets up an application object with scripted services for dialog tests, and finds buttons by id
 * to click them or read their state.
 */
#include "tests/dialogs/DialogTestSupport.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "app/CDocumentBase.h"
#include "platform/ControlMap.h"

DialogOperator::DialogOperator()
    : m_app(std::make_unique<CCorvaneApp>(AppEnvironment{}, m_power,
                                          std::make_unique<CDocumentBase>())) {
    setenv("LC_ALL", "C", 1);
}

DialogOperator::~DialogOperator() = default;

std::vector<QString> DialogOperator::Texts() const {
    std::vector<QString> texts;
    for (const ScriptedMessageBoxes::Box& box : boxes.shown) {
        texts.push_back(box.text);
    }
    return texts;
}

void ClickButton(QWidget* dialog, int id) {
    auto* button = platform::FindControl<QPushButton>(dialog, id);
    // Leaves only this function; the calling test goes on with the failure recorded.
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

bool ButtonEnabled(QWidget* dialog, int id) {
    auto* button = platform::FindControl<QPushButton>(dialog, id);
    // A button that is not found counts as disabled.
    return button && button->isEnabled();
}
