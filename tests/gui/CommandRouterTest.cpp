/*
 * Checks how CommandRouter joins a command id to one QAction, a handler and an optional rule. The
 * rule sets the enabled state the user sees when the router updates, and is asked again when the
 * command runs. The tests change a captured flag or count runs, then drive the action through
 * Update, a menu, a toolbar button, trigger or a shortcut.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "platform/CommandRouter.h"

namespace {

TEST(CommandRouter, ACommandWithoutHandlerIsDisabledAndRefused) {
    platform::CommandRouter router;
    QAction* action = router.Action(32775);
    EXPECT_FALSE(action->isEnabled());
    EXPECT_FALSE(router.Execute(32775));
    EXPECT_EQ(action->data().toInt(), 32775);
    // Asking again gives the same action, so a menu and a toolbar that both show the command share
    // one state.
    EXPECT_EQ(router.Action(32775), action);
}

TEST(CommandRouter, RulesRerunOnUpdateAndBeforeAMenuOpens) {
    platform::CommandRouter router;
    bool allowed = true;
    router.SetHandler(
        32823, [] {}, [&] { return allowed; });
    QAction* action = router.Action(32823);
    // No Update was needed: the action already reflects the rule when it is first fetched.
    EXPECT_TRUE(action->isEnabled());

    allowed = false;
    router.Update();
    EXPECT_FALSE(action->isEnabled());

    QMenu menu;
    menu.addAction(action);
    router.WatchMenu(&menu);
    allowed = true;
    // Emitting the signal by hand stands in for opening the menu. Update is not called, so only
    // the watch can have enabled the action.
    emit menu.aboutToShow();
    EXPECT_TRUE(action->isEnabled());
}

TEST(CommandRouter, AHandlerRunsOnlyWhileItsRuleAllowsIt) {
    platform::CommandRouter router;
    int runs = 0;
    bool allowed = true;
    router.SetHandler(
        32772, [&] { ++runs; }, [&] { return allowed; });
    QToolBar bar;
    bar.addAction(router.Action(32772));
    bar.show();
    auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(router.Action(32772)));
    ASSERT_NE(button, nullptr);

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);

    // Disallowed since the last update: the action still looks enabled, the handler refuses.
    allowed = false;
    router.Action(32772)->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(router.Execute(32772));
}

TEST(CommandRouter, AShortcutTriggersTheSameHandler) {
    platform::CommandRouter router;
    int runs = 0;
    // No rule is given, and the command counts as allowed.
    router.SetHandler(32789, [&] { ++runs; });
    QWidget window;
    QAction* action = router.Action(32789);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_S));
    window.addAction(action);
    window.show();
    window.activateWindow();
    // Qt matches a shortcut only in the active window, so the key press must wait for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(runs, 1);
}

}  // namespace
