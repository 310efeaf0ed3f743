/*
 * Checks which operator interface MachineUi::Get() hands out: the default one, which declines,
 * until MachineUi::Set() installs another, and the default again once the pointer Set() returned
 * is put back.
 */
#include "machine/MachineUi.h"

#include <gtest/gtest.h>

#include "machine/NoOperatorUi.h"
#include "platform/MessageBoxCodes.h"

namespace {

// Answers the boxes and remembers the last one; the rest as without an operator.
class ScriptedUi final : public NoOperatorUi {
public:
    int MessageBoxIdType(unsigned stringId, unsigned type) override {
        lastId = stringId;
        lastType = type;
        return platform::kIdOk;
    }

    unsigned lastId = 0;
    unsigned lastType = 0;
};

}  // namespace

TEST(MachineUi, WithoutAnOperatorEveryQuestionIsDeclined) {
    MachineUi& ui = MachineUi::Get();
    EXPECT_EQ(ui.MessageBoxIdType(6207, platform::kMbOkCancel | platform::kMbIconExclamation),
              platform::kIdCancel);
    EXPECT_EQ(ui.MessageBoxTextType("?", platform::kMbOkCancel), platform::kIdCancel);
    EXPECT_EQ(ui.RunToolGrippedDialog(nullptr, nullptr, true), 2);
    // Starts as false, so the true expected below can only come from the call.
    bool closed = false;
    EXPECT_EQ(ui.RunCommandSetDialog(nullptr, nullptr, nullptr, closed), 2);
    EXPECT_TRUE(closed);
    ConnectedUnits units;
    ui.RunConnectedUnitsDialog(units);
    EXPECT_TRUE(units.atc && units.rotaryAxis && units.handyPanel);
}

TEST(MachineUi, AnInstalledUiAnswersUntilItIsRemoved) {
    ScriptedUi scripted;
    MachineUi* previous = MachineUi::Set(&scripted);
    EXPECT_EQ(MachineUi::Get().MessageBoxIdType(6207, platform::kMbIconExclamation),
              platform::kIdOk);
    EXPECT_EQ(scripted.lastId, 6207u);
    EXPECT_EQ(scripted.lastType, platform::kMbIconExclamation);
    // Set() hands back the interface it replaces, here the scripted one. This must run before the
    // local object goes out of scope, or Get() would lead later tests to a destroyed object; the
    // checks above are EXPECTs, so a failure there still reaches it.
    EXPECT_EQ(MachineUi::Set(previous), &scripted);
    // Even a box with only an OK button is answered with cancel, which tells the default from the
    // scripted OK.
    EXPECT_EQ(MachineUi::Get().MessageBoxIdType(6207, platform::kMbOk), platform::kIdCancel);
}
