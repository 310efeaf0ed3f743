#ifndef TESTS_DIALOGS_TOOLDIALOGTESTSUPPORT_H
#define TESTS_DIALOGS_TOOLDIALOGTESTSUPPORT_H

#include <memory>
#include <string>

#include <QDialog>
#include <QString>
#include <QTemporaryDir>

#include "app/CCorvaneApp.h"
#include "machine/ToolProfile.h"
#include "tests/guisupport/ScriptedServices.h"
#include "tests/machine/MachineTestSupport.h"

// The real machine on the emulator, an application whose folders lie in a temporary tree (the
// standard tools in <tree>/Lib/Tool, the machine's tools in its user tool folder) and the
// operator's message boxes by script.
class ToolDialogTest : public EmulatorMachineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& ToolFolder() const { return m_app->Folders().GetToolFolder(); }
    const std::string& UserToolFolder() const { return m_app->Folders().GetUserToolFolder(); }
    // Writes a tool file named <name>.tol (or the file name given) and returns its path.
    std::string WriteTool(const std::string& folder, const ToolProfile& tool,
                          const std::string& fileName = {});
    static ToolProfile UserTool(const std::string& name);
    ToolProfile ReadTool(const std::string& path) const;
    std::string ReadBytes(const std::string& path) const;

    // Shows the dialog (its start runs) and makes it the active window.
    void Open(QDialog& dialog);
    // Texts of the message boxes shown so far, and whether the string id's text was among them.
    bool Shown(unsigned stringId) const;
    int CountShown(unsigned stringId) const;
    // Places the machine: counts of 0.001 mm.
    void PlaceAt(double x, double y, double z);
    // The stockers that hold tools (bit 0 = stocker 1), as the status poll reports them.
    void SetOccupancy(int bits);
    // Payload words of every executed request of the code, in order.
    std::vector<std::vector<std::int32_t>> Payloads(int code) const;

    QTemporaryDir m_tree;
    ScriptedPower m_power;
    ScriptedMessageBoxes m_boxes;
    std::unique_ptr<CCorvaneApp> m_app;
};

#endif
