/*
 * Runs the whole application inside a test. SetUp lays out a private home with links to the
 * emulator and the machine library, Start builds the document and hands it to the application, and
 * TearDown takes both down again. In between, a test changes the emulated machine, drives the poll
 * with Tick and reads back the controls and the recorded requests. The emulator's state outlasts a
 * fixture, so SetUp and TearDown both reset it.
 */
#include "tests/panel/PanelTestSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <typeinfo>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "kt316emu.h"
#include "machine/ConverterApi.h"
#include "platform/ControlMap.h"
#include "platform/printers/printer_list.h"

namespace {

class OnePrinterList final : public platform::PrinterList {
public:
    explicit OnePrinterList(std::vector<platform::PrinterInfo> printers)
        : m_printers(std::move(printers)) {}
    bool Enumerate(std::vector<platform::PrinterInfo>& printers) override {
        printers = m_printers;
        return true;
    }

private:
    std::vector<platform::PrinterInfo> m_printers;
};

}  // namespace

void PanelTest::SetUp() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Of this process alone: another run of the suite may be going on beside this one. The
    // names of a table's rows hold "/", which would nest the folder.
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    m_home = ::testing::TempDir() + "/panel_" + name + "_" + std::to_string(::getpid());
    // A folder left by an earlier run with the same process id would make the symlink calls below
    // fail, because symlink does not replace an existing entry.
    QDir(QString::fromStdString(m_home)).removeRecursively();
    QDir().mkpath(QString::fromStdString(m_home + "/run"));
    QDir().mkpath(QString::fromStdString(m_home + "/root/bin"));
    setenv("HOME", m_home.c_str(), 1);
    // Where these are set they take precedence over HOME, so redirecting HOME alone could still
    // lead to the user's own folders.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    ASSERT_EQ(::symlink(KT316EMU_LIBRARY_PATH, (m_home + "/root/bin/libkestrix.so").c_str()), 0);
    ASSERT_EQ(::symlink(CORVANE_BUILD_LIB, (m_home + "/root/Lib").c_str()), 0);
    ConverterApi::SetLibraryName(FAKE_TOLVEX_PATH);
    m_printer = std::string("KT-316 ") + info->name() + " " + std::to_string(::getpid());
    kt316emu_reset();
}

// The emulator and the printer list get the same name, so the printer found is the one the
// emulator answers for. False also covers a program that came up without a view.
bool PanelTest::Start(bool simulated) {
    std::vector<platform::PrinterInfo> printers;
    if (!simulated) {
        kt316emu_add_printer(Printer(), 3, KT316EMU_MODE_NORMAL);
        printers.push_back({m_printer, "Trelmar KT-316", "usb://Trelmar/KT-316?serial=Z12345", ""});
    }
    m_connection.simulate = simulated;
    m_machineUi.commandSetDialog = [](CCGBase*, MachineParam*, bool& closed) {
        closed = false;
        return 1;
    };
    m_printers = std::make_unique<OnePrinterList>(printers);
    auto doc = std::make_unique<CCorvaneDoc>(*m_printers, m_connection);
    // Taken before the move: the application owns the document from then on, and this pointer is
    // good until TearDown resets m_app.
    m_doc = doc.get();
    m_app = std::make_unique<CCorvaneApp>(
        AppEnvironment{m_home + "/root/bin/corvane", m_home + "/.local/share", m_home + "/run"},
        m_power, std::move(doc));
    if (!m_app->InitInstance()) {
        return false;
    }
    // Drops the requests of the connect sequence, so that counts in the tests begin at zero.
    kt316emu_clear_records();
    return m_doc->View() != nullptr;
}

void PanelTest::TearDown() {
    if (m_app) {
        m_app->ExitInstance();
    }
    m_app.reset();
    kt316emu_reset();
    QDir(QString::fromStdString(m_home)).removeRecursively();
}

void PanelTest::Tick() {
    View().OnTimer(CCorvaneView::kPollTimer);
    View().OnTimer(CCorvaneView::kPollTimer);
}

// A missing control and one of another class both give an empty string.
std::string PanelTest::ControlText(int id) const {
    QWidget* control = platform::FindControl(&View(), id);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        return label->text().toStdString();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        return edit->text().toStdString();
    }
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        return button->text().toStdString();
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(control)) {
        return text->toPlainText().toStdString();
    }
    return {};
}

std::vector<int> PanelTest::RequestCodes() const {
    std::vector<int> codes;
    Kt316EmuRequest r;
    for (std::size_t i = 0; kt316emu_request(i, &r); ++i) {
        codes.push_back(r.code);
    }
    return codes;
}

// Code 5 with the words 1 and 2 reads "5(1,2)", and without payload "5()". Bytes after the last
// whole word are left out: a size of 10 gives the words at 0 and 4, since 8 + 4 is past the end.
std::string PanelTest::RequestWords(const std::vector<int>& codes) const {
    std::ostringstream out;
    Kt316EmuRequest r;
    for (std::size_t i = 0; kt316emu_request(i, &r); ++i) {
        if (std::find(codes.begin(), codes.end(), r.code) == codes.end()) {
            continue;
        }
        out << (out.tellp() > 0 ? " " : "") << int(r.code) << "(";
        for (std::uint32_t w = 0; w + 4 <= r.size; w += 4) {
            std::int32_t word = 0;
            std::memcpy(&word, r.payload + w, 4);
            out << (w ? "," : "") << word;
        }
        out << ")";
    }
    return out.str();
}

int PanelTest::CountRequests(int code) const {
    const std::vector<int> codes = RequestCodes();
    return static_cast<int>(std::count(codes.begin(), codes.end(), code));
}

void PanelTest::PlaceAtCounts(std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t a) {
    const std::int32_t counts[4] = {x, y, z, a};
    kt316emu_set_position(Printer(), counts);
}

void PanelTest::ReplaceInMachineLibrary(const std::string& from, const std::string& to) const {
    const std::filesystem::path lib = m_home + "/root/Lib";
    // Removes the link, not what it points to. A real folder takes its place, so the changed file
    // is written there and the build's own library stays as it is.
    std::filesystem::remove(lib);
    std::filesystem::create_directories(lib / "Machine");
    std::filesystem::create_directory_symlink(std::string(CORVANE_BUILD_LIB) + "/Tool",
                                              lib / "Tool");
    std::ifstream in(std::string(CORVANE_BUILD_LIB) + "/Machine/KT-316.mcn", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(lib / "Machine" / "KT-316.mcn", std::ios::binary) << text;
}

// The zero-interval timer fires inside the dialog's own event loop, which gives the steps control
// while trigger is blocked. A step that leaves its dialog open has it counted again on the next
// timeout. With one step, the first dialog makes seen.size() 1 and gets steps[0]; a second makes
// it 2 and is cancelled.
std::vector<std::type_index> PanelTest::RunModal(const std::function<void()>& trigger,
                                                 std::vector<std::function<void(QDialog&)>> steps) {
    std::vector<std::type_index> seen;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            return;
        }
        seen.emplace_back(typeid(*dialog));
        if (seen.size() <= steps.size()) {
            steps[seen.size() - 1](*dialog);
        } else {
            dialog->done(platform::kIdCancel);
        }
    });
    watcher.start();
    trigger();
    watcher.stop();
    return seen;
}
