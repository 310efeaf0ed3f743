/*
 * Adds to the emulator fixture an application whose folders lie in a temporary tree, with helpers
 * for tool files, message boxes and the machine's state. SetUp creates the folders on disk before
 * the application is pointed at them. PlaceAt and SetOccupancy write into the emulator, and
 * Payloads reads back the requests it recorded.
 */
#include "tests/dialogs/ToolDialogTestSupport.h"

#include <fstream>
#include <iterator>

#include <QApplication>
#include <QTest>

#include "app/CDocumentBase.h"
#include "app/ToolProfileFile.h"
#include "platform/Folders.h"
#include "platform/StringTable.h"

void ToolDialogTest::SetUp() {
    EmulatorMachineTest::SetUp();
    m_settings.bUseATC = 1;
    const std::string tree = m_tree.path().toStdString();
    platform::CreateFolder(tree + "/bin");
    platform::CreateFolder(tree + "/Lib");
    platform::CreateFolder(tree + "/Lib/Tool");
    m_app = std::make_unique<CCorvaneApp>(AppEnvironment{tree + "/bin/corvane", tree + "/data", ""},
                                          m_power, std::make_unique<CDocumentBase>());
    ASSERT_TRUE(m_app->Folders().SetupFolders(tree + "/bin/corvane", tree + "/data"));
    ASSERT_TRUE(m_app->Folders().CreateIndividualFolder(3, m_app->Log()));
}

void ToolDialogTest::TearDown() {
    // The reverse order of SetUp: the application was built after the base fixture and is released
    // before it.
    m_app.reset();
    EmulatorMachineTest::TearDown();
}

std::string ToolDialogTest::WriteTool(const std::string& folder, const ToolProfile& tool,
                                      const std::string& fileName) {
    const std::string path = folder + "/" + (fileName.empty() ? tool.szName + ".tol" : fileName);
    EXPECT_TRUE(WriteToolProfile(tool, path)) << path;
    return path;
}

ToolProfile ToolDialogTest::UserTool(const std::string& name) {
    ToolProfile tool;
    tool.szName = name;
    tool.bPreset = 0;
    return tool;
}

ToolProfile ToolDialogTest::ReadTool(const std::string& path) const {
    ToolProfile tool;
    EXPECT_TRUE(ReadToolProfile(tool, path)) << path;
    return tool;
}

std::string ToolDialogTest::ReadBytes(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void ToolDialogTest::Open(QDialog& dialog) {
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

int ToolDialogTest::CountShown(unsigned stringId) const {
    const QString text = platform::LoadString(stringId);
    int count = 0;
    for (const auto& box : m_boxes.shown) {
        // The whole text is compared, so a box that adds something to the string, such as a file
        // name, is not counted.
        count += box.text == text ? 1 : 0;
    }
    return count;
}

bool ToolDialogTest::Shown(unsigned stringId) const {
    return CountShown(stringId) > 0;
}

void ToolDialogTest::PlaceAt(double x, double y, double z) {
    // The cast cuts toward zero: 1.2345 becomes 1234 counts. The fourth axis is put at 0.
    const std::int32_t counts[4] = {static_cast<std::int32_t>(x * 1000),
                                    static_cast<std::int32_t>(y * 1000),
                                    static_cast<std::int32_t>(z * 1000), 0};
    ASSERT_EQ(kt316emu_set_position(Printer(), counts), 1);
}

// The bits are laid over the default port word, so they can add to it but clear nothing. The poll
// then carries the word into the status record, and the last check holds only for values from 0 to
// 15; stockers 1 and 3 are 5.
void ToolDialogTest::SetOccupancy(int bits) {
    ASSERT_EQ(
        kt316emu_set_port_word(Printer(), 4, KT316EMU_DEFAULT_PORT4 | static_cast<unsigned>(bits)),
        1);
    ASSERT_EQ(Poll(), 0);
    ASSERT_EQ(m_status.portWords[4] & 0xF, bits);
}

std::vector<std::vector<std::int32_t>> ToolDialogTest::Payloads(int code) const {
    std::vector<std::vector<std::int32_t>> payloads;
    Kt316EmuRequest r;
    for (std::size_t i = 0; kt316emu_request(i, &r); ++i) {
        if (r.code != code) {
            continue;
        }
        std::vector<std::int32_t> words;
        // Reads whole little-endian words; a tail shorter than four bytes is dropped. The bytes E8
        // 03 00 00 give 1000. The top byte is widened to unsigned first, because shifting it as an
        // int could run into the sign bit.
        for (std::size_t k = 0; k + 4 <= r.size; k += 4) {
            words.push_back(static_cast<std::int32_t>(
                r.payload[k] | r.payload[k + 1] << 8 | r.payload[k + 2] << 16 |
                static_cast<std::uint32_t>(r.payload[k + 3]) << 24));
        }
        payloads.push_back(words);
    }
    return payloads;
}
