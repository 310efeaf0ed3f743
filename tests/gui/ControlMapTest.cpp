/*
 * Checks that a widget registered under a number can be found again from its window by that number
 * and by type, and how the number is read from an object's name.
 */
#include <gtest/gtest.h>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/ControlMap.h"

namespace {

TEST(ControlMap, FindsControlsByIdThroughNestedGroups) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* group = new QGroupBox;
    auto* inner = new QVBoxLayout(group);
    auto* edit = platform::RegisterControl(new QLineEdit, 1053);
    inner->addWidget(edit);
    layout->addWidget(group);
    layout->addWidget(platform::RegisterControl(new QLabel, 1279));

    EXPECT_EQ(platform::FindControl<QLineEdit>(&window, 1053), edit);
    // The id exists but belongs to a line edit, so asking for a label gives null and not a wrongly
    // typed pointer.
    EXPECT_EQ(platform::FindControl<QLabel>(&window, 1053), nullptr);
    EXPECT_NE(platform::FindControl<QLabel>(&window, 1279), nullptr);
    EXPECT_EQ(platform::FindControl(&window, 1054), nullptr);
    // The group box was never registered and does not appear.
    EXPECT_EQ(platform::RegisteredIds(&window), (std::vector<int>{1053, 1279}));
}

TEST(ControlMap, IdOfAnObjectName) {
    // Only a "c" followed by nothing but digits is an id; a missing number, a letter among the
    // digits or another prefix gives -1.
    const struct {
        const char* name;
        int id;
    } cases[] = {{"c1276", 1276}, {"c1", 1},    {"c", -1},        {"", -1},
                 {"cx1", -1},     {"c12x", -1}, {"cmd32772", -1}, {"d12", -1}};
    for (const auto& c : cases) {
        QObject object;
        object.setObjectName(QString::fromLatin1(c.name));
        EXPECT_EQ(platform::ControlId(&object), c.id) << c.name;
    }
}

}  // namespace
