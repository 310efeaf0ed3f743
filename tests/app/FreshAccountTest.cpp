// The built program on a fresh account, as a new user, a container or a start over ssh has it:
// an empty HOME, no XDG_RUNTIME_DIR and no XDG folders, so that the one-copy lock goes to a
// configuration folder that does not exist yet. A preloaded operator reports every window it
// acts on (a message box with its text) on stderr, starts the simulated machine from the
// no-machine dialog, answers the rest with their default buttons and closes the main window.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include "platform/Folders.h"
#include "platform/StringTable.h"

namespace {

class FreshAccount : public testing::Test {
protected:
    void SetUp() override {
        m_home = testing::TempDir() + "corvane-fresh-" + std::to_string(::getpid());
        QDir(QString::fromStdString(m_home)).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_home)));
    }
    void TearDown() override {
        ::chmod(ConfigFolder().c_str(), 0700);
        QDir(QString::fromStdString(m_home)).removeRecursively();
    }

    // Runs the program to its end, in the fresh account's environment as adjust leaves it; its
    // exit code, or -1 when it did not end normally.
    int Run(const std::function<void(QProcessEnvironment&)>& adjust = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", QString::fromStdString(m_home));
        for (const char* unset :
             {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "LC_ALL", "LC_MESSAGES"}) {
            env.remove(unset);
        }
        env.insert("LANG", "C.UTF-8");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LD_PRELOAD", QT_THREADS_AT_EXIT_PRELOAD " " CLOSE_WINDOWS_PRELOAD);
        env.insert("ASAN_OPTIONS", "verify_asan_link_order=0");
        env.insert("LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS);
        if (adjust) {
            adjust(env);
        }
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(CORVANE_PROGRAM, {});
        const bool ended = program.waitForFinished(110000);
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        m_errors = program.readAllStandardError();
        return ended && program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

    std::string ConfigFolder() const { return m_home + "/.config/Trelmar Corporation"; }
    std::vector<std::string> ProcessLogs() const {
        return platform::FindFiles(m_home + "/.local/share/Trelmar Corporation/CV_KT316/ProcessLog",
                                   "txt");
    }

    std::string m_home;
    QByteArray m_errors;
};

TEST_F(FreshAccount, TheProgramReachesTheNoMachineDialogAndKeepsItsProcessLog) {
    ASSERT_EQ(Run(), 0) << m_errors.toStdString();
    EXPECT_TRUE(m_errors.contains("starting the simulated machine from CNoMachineDlg"))
        << m_errors.toStdString();
    EXPECT_FALSE(m_errors.contains("corvane: ")) << m_errors.toStdString();
    // The lock and the profile in the configuration folder it made.
    EXPECT_TRUE(platform::FileExists(ConfigFolder() + "/CV_KT316.lock"));
    EXPECT_TRUE(platform::FileExists(ConfigFolder() + "/Corvane.ini"));
    const std::vector<std::string> logs = ProcessLogs();
    ASSERT_EQ(logs.size(), 1u);
    QFile file(QString::fromStdString(logs[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray log = file.readAll();
    EXPECT_TRUE(log.contains("CCorvaneApp::Start Corvane\r\n")) << log.toStdString();
    EXPECT_TRUE(log.contains("CCG770Sim::Initialize()")) << log.toStdString();
    EXPECT_TRUE(log.contains("CCorvaneApp::Exit Corvane\r\n")) << log.toStdString();
}

// Without its data folder the run says so on stderr, keeps no process log and cannot give the
// simulated machine its folder: that is told in a box and on stderr, and ends the start with
// status 1.
TEST_F(FreshAccount, ADataFolderThatCannotBeMadeIsToldAndEndsTheStartWithStatusOne) {
    {
        QFile file(QString::fromStdString(m_home + "/.local"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(Run(), 1) << m_errors.toStdString();
    const std::string data = m_home + "/.local/share/Trelmar Corporation/CV_KT316";
    EXPECT_TRUE(m_errors.contains(
        ("corvane: The folder " + data + " could not be created: this run writes no process log.\n")
            .c_str()))
        << m_errors.toStdString();
    EXPECT_TRUE(m_errors.contains("starting the simulated machine from CNoMachineDlg"))
        << m_errors.toStdString();
    const std::string machine = "The data folder of machine -1 could not be created: " + data +
                                "/Id/-1 The machine is not connected.";
    EXPECT_TRUE(m_errors.contains(("corvane: " + machine + "\n").c_str()))
        << m_errors.toStdString();
    EXPECT_TRUE(
        m_errors.contains("answering QMessageBox \"Corvane\": The data folder of machine -1"))
        << m_errors.toStdString();
}

// One line of the program's own on stderr, as WriteErrorLine gives it.
QByteArray ErrorLine(const QString& text) {
    return "corvane: " + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).toUtf8() + "\n";
}

// Without HOME no folder is tried: the start says that no home folder is set, names no
// placeholder for one, and ends with status 1. With a runtime folder for the lock the run gets as
// far as the simulated machine, which has no data folder either.
TEST_F(FreshAccount, WithoutAHomeFolderTheStartSaysSoAndEndsWithStatusOne) {
    EXPECT_EQ(Run([](QProcessEnvironment& env) { env.remove("HOME"); }), 1)
        << m_errors.toStdString();
    EXPECT_TRUE(m_errors.contains(ErrorLine(platform::LoadString(41204))))
        << m_errors.toStdString();
    EXPECT_FALSE(m_errors.contains("$XDG")) << m_errors.toStdString();

    const std::string runtime = m_home + "/run";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(runtime)));
    EXPECT_EQ(Run([&runtime](QProcessEnvironment& env) {
                  env.remove("HOME");
                  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
              }),
              1)
        << m_errors.toStdString();
    EXPECT_TRUE(m_errors.contains(ErrorLine(platform::LoadString(41205))))
        << m_errors.toStdString();
    EXPECT_TRUE(m_errors.contains(ErrorLine(platform::LoadString(41206).arg(-1))))
        << m_errors.toStdString();
    EXPECT_FALSE(m_errors.contains("$XDG")) << m_errors.toStdString();
}

// Where Qt's platform plugin would abort (status 134, a core dump), the start says in one line
// that no display was found and how to run the program, and ends with status 1: with no display
// named, and with one named that cannot be reached.
TEST_F(FreshAccount, WithoutADisplayTheStartSaysHowToRunTheProgram) {
    const QString unreachable = QStringLiteral(":") + QString::number(9000 + ::getpid() % 1000);
    for (const QString& display : {QString(), unreachable}) {
        SCOPED_TRACE(display.toStdString());
        EXPECT_EQ(Run([&display](QProcessEnvironment& env) {
                      env.remove("QT_QPA_PLATFORM");
                      env.remove("WAYLAND_DISPLAY");
                      env.remove("DISPLAY");
                      if (!display.isEmpty()) {
                          env.insert("DISPLAY", display);
                      }
                  }),
                  1)
            << m_errors.toStdString();
        EXPECT_TRUE(m_errors.endsWith(ErrorLine(platform::LoadString(41208))))
            << m_errors.toStdString();
        EXPECT_TRUE(ProcessLogs().empty());
    }
}

struct BlockedCase {
    const char* name;
    bool (*block)(const std::string& home);
};

void PrintTo(const BlockedCase& c, std::ostream* os) {
    *os << c.name;
}

class FreshAccountBlocked : public FreshAccount, public testing::WithParamInterface<BlockedCase> {};

// Where the lock cannot be made the program says so in its box and on stderr and ends with
// status 1, before it has made or written anything else; it does not end as a second copy does.
TEST_P(FreshAccountBlocked, AConfigurationFolderThatCannotBeWrittenEndsTheStartWithItsMessage) {
    if (!GetParam().block(m_home)) {
        GTEST_SKIP() << "the folder can still be written by this user";
    }
    EXPECT_EQ(Run(), 1) << m_errors.toStdString();
    const QByteArray message = platform::LoadString(41201)
                                   .arg(QString::fromStdString(ConfigFolder()))
                                   .replace(QLatin1Char('\n'), QLatin1Char(' '))
                                   .toUtf8();
    EXPECT_TRUE(m_errors.contains("corvane: " + message + "\n")) << m_errors.toStdString();
    EXPECT_TRUE(m_errors.contains("answering QMessageBox \"Corvane\": Corvane cannot start."))
        << m_errors.toStdString();
    EXPECT_FALSE(platform::FileExists(m_home + "/.local/share")) << m_errors.toStdString();
    EXPECT_TRUE(ProcessLogs().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FreshAccountBlocked,
    testing::Values(
        // A file where the configuration folder belongs: no user can make a folder below it.
        BlockedCase{"FileInTheWay",
                    [](const std::string& home) {
                        QFile file(QString::fromStdString(home + "/.config"));
                        return file.open(QIODevice::WriteOnly);
                    }},
        // The program's configuration folder without write permission: it can hold no lock.
        BlockedCase{"ReadOnlyFolder",
                    [](const std::string& home) {
                        const std::string folder = home + "/.config/Trelmar Corporation";
                        return QDir().mkpath(QString::fromStdString(folder)) &&
                               ::chmod(folder.c_str(), 0500) == 0 &&
                               ::access(folder.c_str(), W_OK) != 0;
                    }}),
    [](const testing::TestParamInfo<BlockedCase>& info) { return std::string(info.param.name); });

}  // namespace
