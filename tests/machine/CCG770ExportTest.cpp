#include <gtest/gtest.h>

#include <QBuffer>

#include "tests/machine/MachineTestSupport.h"

namespace {

std::string WithoutLineEnds(std::string text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

// A program exported and then cut as a native file cuts what cutting the program itself does:
// the machine receives the same commands, whatever line ends lie between them.
TEST_F(EmulatorMachineTest, AnExportedProgramCutAsNativeCommandsSendsWhatCuttingItSends) {
    JobFolder files;
    ASSERT_TRUE(files.IsValid());
    m_converter.OnLine("G00 X1", "!ZEX1000;");
    m_converter.OnLine("M00", "!ZEY5;|!PS;");
    m_converter.OnLine("G01 Z-1", "!VZ5;|!ZEZ-1000;");
    const QString program = files.Write("job.nc", "G00 X1\r\nM00\r\nG01 Z-1\r\n");
    m_settings.dwCommandSet = 1;
    m_settings.eCoordSys = 5;  // G56
    m_machine.SetOutputFileList({program}, 0);
    {
        PanelTimers panel(m_machine, m_status, [this] {
            if (m_status.paused) {
                m_machine.Resume();
            }
        });
        ASSERT_EQ(m_machine.StartOutput(), 0);
    }
    const std::string streamed = StreamText();
    ASSERT_NE(streamed.find("!CO56;"), std::string::npos) << streamed;

    m_status.workOffsetCode = 54;  // what a poll may have left there
    QBuffer exported;
    exported.open(QIODevice::WriteOnly);
    ASSERT_EQ(m_machine.ConvertToFile(&exported), 0);
    const std::string text = exported.data().toStdString();
    EXPECT_EQ(text, "!CO56;\r\n!ZEX1000;\r\n!ZEY5;\r\n!VZ5;\r\n!ZEZ-1000;\r\n");

    kt316emu_clear_records();
    m_settings.dwCommandSet = 0;
    m_machine.SetOutputFileList({files.Write("job.tql", text)}, 0);
    {
        PanelTimers panel(m_machine, m_status);
        ASSERT_EQ(m_machine.StartOutput(), 0);
    }
    EXPECT_EQ(WithoutLineEnds(StreamText()), WithoutLineEnds(streamed));
}

}  // namespace
