/*
 * Checks the application's start, run and end against a temporary HOME, so that folders, lock,
 * log, profile and window state can be compared with exact paths and texts. The AppShell tests
 * build the application in this process with scripted power, message boxes and file dialogs, and
 * read its effects from those objects or from disk. The SessionEnd tests start the built program
 * as a child, wait for its report on stderr, send it a signal and then read the files it left. The
 * last tests need no HOME: they drive the main frame and the about box directly, with the language
 * set through LC_ALL.
 */
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/AppFolders.h"
#include "app/CAboutDlg.h"
#include "app/CCorvaneApp.h"
#include "app/CDocumentBase.h"
#include "app/CMainFrame.h"
#include "app/ProfileStore.h"
#include "controls/CIconToolBar.h"
#include "platform/ControlMap.h"
#include "platform/Folders.h"
#include "platform/PowerService.h"
#include "platform/StringTable.h"
#include "platform/WindowPlacement.h"
#include "tests/guisupport/ScriptedServices.h"

namespace {

// A file that cannot be opened gives an empty string, so a search for a log line in it fails the
// expectation instead of throwing.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A fresh HOME with its XDG folders, and an application started in it.
class AppShell : public testing::Test {
protected:
    // HOME is set for the whole process and must be in place before an application or
    // AppProfilePath is used. Children started with the system environment inherit it too.
    void SetUp() override {
        // Of this process alone: another run of the suite may be going on beside this one.
        m_home = testing::TempDir() + "/appshell_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                 std::to_string(::getpid());
        // A process number can come round again, so a folder left by an earlier run is cleared
        // first.
        QDir(QString::fromStdString(m_home)).removeRecursively();
        // mkpath makes the missing parents as well, so this one call creates m_home and the
        // runtime folder below it.
        QDir().mkpath(QString::fromStdString(m_home + "/run"));
        setenv("HOME", m_home.c_str(), 1);
        // With these unset the defaults below HOME apply, .config and .local/share. A value from
        // the user's session would lead the tests out of the temporary folder.
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        m_environment = {CORVANE_PROGRAM, m_home + "/.local/share", m_home + "/run"};
    }
    void TearDown() override { QDir(QString::fromStdString(m_home)).removeRecursively(); }

    // Takes m_environment as it stands at the call, so a test that changes a folder does so first.
    // Every application made here reports to the same m_power, whose counts therefore add up over
    // a test, and owns a plain document of its own.
    std::unique_ptr<CCorvaneApp> MakeApp() {
        return std::make_unique<CCorvaneApp>(m_environment, m_power,
                                             std::make_unique<CDocumentBase>());
    }

    std::string DataFolder() const { return m_home + "/.local/share/Trelmar Corporation/CV_KT316"; }

    std::string m_home;
    AppEnvironment m_environment;
    // Set up before the start and read after it. As a member it outlives the applications, which
    // are locals of the test bodies.
    ScriptedPower m_power;
    // Collects the boxes shown during the test, so that their text can be compared.
    ScriptedMessageBoxes m_boxes;
};

TEST_F(AppShell, StartUpMakesTheFoldersAndTheLogAndTakesTheLock) {
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    // The folders are made by InitInstance; SetUp creates none below .local.
    EXPECT_TRUE(platform::FolderExists(DataFolder() + "/ProcessLog"));
    EXPECT_TRUE(platform::FolderExists(DataFolder() + "/Id"));
    EXPECT_NE(ReadAll(app->Log().GetPath()).find("CCorvaneApp::Start Corvane\r\n"),
              std::string::npos);
    EXPECT_EQ(m_power.keepAwakeCalls, 1);
    ASSERT_NE(app->MainFrame(), nullptr);
    EXPECT_TRUE(app->MainFrame()->isVisible());
    // The 1500 x 800 rectangle, as far as the screen holds it with the frame around it.
    EXPECT_EQ(app->MainFrame()->size(),
              QSize(1500, 800).boundedTo(QGuiApplication::primaryScreen()->availableSize().shrunkBy(
                  platform::FrameMarginsOf(*app->MainFrame()))));

    // Another process with the same user finds the lock taken and ends at once, silently,
    // writing nothing: the first one's profile stays as it was.
    app->bInch = 1;
    // A run without a stored value writes bInch=0, so the 1 set here marks this profile: a second
    // copy that saved its own values would change the text compared below.
    app->SaveAppProfile();
    const std::string profile = ReadAll(AppProfilePath());
    // A start that got as far as its log would add a file here, so the count is taken before the
    // second process and again after it.
    const size_t logs = platform::FindFiles(DataFolder() + "/ProcessLog", "txt").size();
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The same runtime folder as in m_environment, so that both processes compete for one lock.
    // HOME comes along with the system environment.
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(m_home + "/run"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.start(CORVANE_PROGRAM, {});
    ASSERT_TRUE(second.waitForFinished(20000));
    // The exit code has a meaning only after a normal exit, so both are checked.
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(second.readAllStandardOutput(), "");
    EXPECT_EQ(ReadAll(AppProfilePath()), profile);
    EXPECT_EQ(platform::FindFiles(DataFolder() + "/ProcessLog", "txt").size(), logs);

    // The application object stays alive after its exit, which is why its log path can still be
    // asked for below.
    app->ExitInstance();
    EXPECT_NE(ReadAll(app->Log().GetPath()).find("CCorvaneApp::Exit Corvane\r\n"),
              std::string::npos);
    // One restore answers the one keep-awake call of the start.
    EXPECT_EQ(m_power.restoreCalls, 1);
}

// Only a second copy ends silently: a lock that cannot be made is told, names its folder, ends
// the program with status 1 and starts nothing.
TEST_F(AppShell, ALockThatCannotBeMadeIsToldAndEndsWithStatusOne) {
    // A file where the configuration folder belongs.
    { std::ofstream(m_home + "/.config") << "not a folder"; }
    // An empty runtimeFolder sends the lock to the configuration folder. In both cases the path
    // runs through .config, which is a plain file here, so no folder can be made below it,
    // whatever the user's rights.
    const struct {
        const char* title;
        std::string runtimeFolder;
        std::string named;
    } cases[] = {
        {"runtime folder", m_home + "/.config/run", m_home + "/.config/run"},
        {"configuration folder", "", m_home + "/.config/Trelmar Corporation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        m_environment.runtimeFolder = c.runtimeFolder;
        // Without this the second case would count the box of the first as well.
        m_boxes.shown.clear();
        auto app = MakeApp();
        EXPECT_FALSE(app->InitInstance());
        ASSERT_EQ(m_boxes.shown.size(), 1u);
        EXPECT_EQ(m_boxes.shown[0].text,
                  platform::LoadString(41201).arg(QString::fromStdString(c.named)));
        // ExitInstance is called after the failed start too, since it hands back the status the
        // program ends with.
        EXPECT_EQ(app->ExitInstance(), 1);
        // The parent of the data folder is missing as well, which shows that the lock comes before
        // the making of folders.
        EXPECT_FALSE(platform::FolderExists(m_home + "/.local/share"));
        EXPECT_EQ(m_power.keepAwakeCalls, 0);
    }
}

TEST_F(AppShell, WithoutPowerHandlingTheRunGoesOnAndSaysSoInTheLog) {
    // Set before InitInstance, which is where the keep-awake request is made.
    m_power.keepAwakeResult = false;
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    app->ExitInstance();
    EXPECT_NE(ReadAll(app->Log().GetPath()).find("\tSetThreadExecutionState() was returned NULL"),
              std::string::npos);
    // A refused request leaves nothing to undo, so the exit must not call restore.
    EXPECT_EQ(m_power.restoreCalls, 0);
}

TEST_F(AppShell, TheProfileIsReadAndWrittenBack) {
    {
        // The stores write into this IniFile in memory; SaveProfile then puts it on disk, where
        // LoadAppProfile finds it. The block ends its life, so nothing but the file carries the
        // values over.
        platform::IniFile profile;
        CProfileStore("Preference", profile).WriteInt("bInch", 1);
        CProfileStore("Folder", profile).WriteString("szData", "/jobs/data");
        CProfileStore window("Window", profile);
        window.WriteInt("nLeft", 40);
        window.WriteInt("nTop", 30);
        // A right edge that does not fit the fixed window size, with nBottom left out altogether.
        // Loading keeps the origin and works out the rest: 40 + 1500 = 1540 and 30 + 800 = 830.
        window.WriteInt("nRight", 9999);
        ASSERT_TRUE(SaveProfile(std::nullopt, profile));
    }
    auto app = MakeApp();
    // This test does not call InitInstance, so the folders are set up by hand before the profile
    // is loaded.
    app->Folders().SetupFolders(CORVANE_PROGRAM, m_environment.dataHome);
    app->LoadAppProfile();
    EXPECT_EQ(app->bInch, 1);
    EXPECT_EQ(app->szData, "/jobs/data");
    // Two steps up from the program file: for /a/bin/program the root is /a. A folder the profile
    // does not name, such as szOpen, gets this value.
    const QString root =
        QString::fromStdString(platform::ParentFolder(platform::ParentFolder(CORVANE_PROGRAM)));
    EXPECT_EQ(app->szOpen, root);
    EXPECT_EQ(app->windowRect.right, 1540);
    EXPECT_EQ(app->windowRect.bottom, 830);
    app->SaveAppProfile();

    platform::IniFile saved;
    ASSERT_TRUE(LoadProfile(std::nullopt, saved));
    // The corrected edge is what gets saved, so the 9999 does not survive one load and save.
    EXPECT_EQ(CProfileStore("Window", saved).ReadInt("nRight", 0), 1540);
    EXPECT_EQ(CProfileStore("Window", saved).ReadInt("nBottom", 0), 830);
    EXPECT_EQ(CProfileStore("Folder", saved).ReadString("szSysRep", ""), root.toStdString());
}

// The temporary HOME is shared by the passes, so a later one finds the profile saved by the one
// before. The origin given through SetWindowOrigin has to win over it.
TEST_F(AppShell, TheWindowOriginIsHeldOnTheScreen) {
    const struct {
        int left, top, shownLeft, shownTop;
    } cases[] = {{2000, -50, 1000, 0}, {-1, 601, 0, 600}, {1000, 600, 1000, 600}, {12, 34, 12, 34}};
    for (const auto& c : cases) {
        auto app = MakeApp();
        app->SetWindowOrigin(c.left, c.top);
        ASSERT_TRUE(app->InitInstance());
        EXPECT_EQ(app->MainFrame()->pos(), QPoint(c.shownLeft, c.shownTop))
            << c.left << "," << c.top;
        // Ends this run before the next pass starts another application on the same runtime
        // folder.
        app->ExitInstance();
    }
}

TEST_F(AppShell, OpeningASettingFileTitlesTheDocumentAndKeepsItsFolder) {
    ScriptedFileDialogs dialogs;
    // The answer is queued before OnFileOpen asks for it, and the request is kept in
    // dialogs.requests for the check of its filter.
    dialogs.answers.push_back(QStringLiteral("/jobs/a.cvn"));
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    app->OnFileOpen();
    EXPECT_EQ(app->szOpen, "/jobs");
    EXPECT_EQ(app->Document().GetTitle(), "a.cvn");
    EXPECT_TRUE(app->MainFrame()->windowTitle().startsWith("a.cvn - "));
    EXPECT_EQ(app->recentFiles, QStringList{"/jobs/a.cvn"});
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].filter, platform::LoadString(129));
    app->ExitInstance();
}

// A profile that exists but cannot be read is kept as it is, and the log says so: saving would
// replace it with the program's keys alone.
TEST_F(AppShell, AProfileThatCannotBeReadIsKept) {
    const std::string path = AppProfilePath();
    // mkdir and mkfifo do not make parents, and no application has run yet to create the
    // configuration folder.
    QDir().mkpath(QString::fromStdString(platform::ParentFolder(path)));
    const struct {
        const char* title;
        // A plain function pointer is enough, since the lambdas below capture nothing; the path is
        // handed in instead.
        bool (*make)(const std::string& path);
    } cases[] = {
        {"a folder in its place",
         [](const std::string& p) { return ::mkdir(p.c_str(), 0755) == 0; }},
        {"a pipe in its place",
         [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(c.make(path));
        // The inode tells whether the same object is still there, which a new file renamed over it
        // would not match; the mode also holds the type, folder or pipe.
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        auto app = MakeApp();
        ASSERT_TRUE(app->InitInstance());
        app->bInch = 1;
        EXPECT_FALSE(app->SaveAppProfile());
        // The exit saves the profile on its own account, so the state is taken after it and covers
        // both attempts.
        app->ExitInstance();
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_NE(ReadAll(app->Log().GetPath())
                      .find("CCorvaneApp::SaveAppProfile " + path +
                            " could not be read and is kept as it is\r\n"),
                  std::string::npos);
        // The folder goes with the first call and the pipe with unlink; the call that does not fit
        // the case does nothing. The path must be free for the next case.
        QDir(QString::fromStdString(path)).removeRecursively();
        ::unlink(path.c_str());
    }
    // A file that can be read keeps the sections the program does not write.
    { std::ofstream(path) << "[Other]\r\nkey=kept\r\n"; }
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    app->ExitInstance();
    EXPECT_NE(ReadAll(path).find("[Other]\r\nkey=kept\r\n"), std::string::npos);
    // Shows that the exit really wrote the file, so the section above was kept through a save and
    // not merely left untouched.
    EXPECT_NE(ReadAll(path).find("bInch=0"), std::string::npos);
}

// The system's notice of a shutdown closes the main window as the operator does: the document
// closes and so does the window.
TEST_F(AppShell, AShutdownNoticeClosesTheMainWindow) {
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    // Stands for the notice from the system. The document is closed by the time emit returns,
    // while the window may need the event loop, hence the wait of up to 10 seconds.
    emit m_power.SessionEnding();
    EXPECT_TRUE(app->Document().IsClosed());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !app->MainFrame()->isVisible(); }, 10000));
    EXPECT_NE(ReadAll(app->Log().GetPath()).find("CCorvaneApp::EndSession\r\n"), std::string::npos);
    app->ExitInstance();
}

// A run that ends without its close sequence (its event loop ended from outside) still saves
// the document's settings; a closed document has saved them itself.
TEST_F(AppShell, ARunEndedWithoutItsCloseSequenceSavesTheSettings) {
    // Counts the calls of SaveSettings, so a missing save and a double one can be told apart.
    struct CountingDocument final : CDocumentBase {
        void SaveSettings() override { ++saves; }
        int saves = 0;
    };
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        auto document = std::make_unique<CountingDocument>();
        // Taken before the move: the application owns the document from then on, and the reference
        // holds as long as app lives.
        CountingDocument& counted = *document;
        // Built directly, since MakeApp puts in a plain CDocumentBase.
        CCorvaneApp app(m_environment, m_power, std::move(document));
        ASSERT_TRUE(app.InitInstance());
        if (closed) {
            app.MainFrame()->close();
            ASSERT_TRUE(counted.IsClosed());
        }
        app.ExitInstance();
        // Closing this document does not itself call SaveSettings, so a count above 0 in the
        // closed case would come from the exit.
        EXPECT_EQ(counted.saves, closed ? 0 : 1);
        // A second exit saves nothing more.
        app.ExitInstance();
        EXPECT_EQ(counted.saves, closed ? 0 : 1);
    }
}

// The built program, started with a fresh HOME and driven to the simulated machine by a preloaded
// operator, who moves the main window; then the session ends by a signal.
class SessionEnd : public testing::Test {
protected:
    void SetUp() override {
        m_home = testing::TempDir() + "corvane-session-" + std::to_string(::getpid());
        QDir(QString::fromStdString(m_home)).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_home + "/run")));
    }
    void TearDown() override { QDir(QString::fromStdString(m_home)).removeRecursively(); }

    // Starts the program and waits for the operator's report of the window's new position.
    void Start(bool holdBox) {
        // The child's environment is built apart from this process's own, which stays unchanged.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", QString::fromStdString(m_home));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(m_home + "/run"));
        env.remove("XDG_CONFIG_HOME");
        env.remove("XDG_DATA_HOME");
        env.insert("LANG", "C.UTF-8");
        // LC_ALL would override the LANG set above.
        env.remove("LC_ALL");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // The exit waits for Qt's threads (D-Bus among them) before the leak check, as every
        // other start of the real program does.
        env.insert("LD_PRELOAD", QT_THREADS_AT_EXIT_PRELOAD " " SESSION_OPERATOR_PRELOAD);
        // AddressSanitizer otherwise refuses to start when a preloaded library comes before its
        // runtime.
        env.insert("ASAN_OPTIONS", "verify_asan_link_order=0");
        env.insert("LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS);
        if (holdBox) {
            // Makes the operator leave a box open and report it with a line "held", which the loop
            // below then waits for.
            env.insert("CORVANE_TEST_HOLD_BOX", "1");
        }
        m_program.setProcessEnvironment(env);
        m_program.start(CORVANE_PROGRAM, {});
        ASSERT_TRUE(m_program.waitForStarted(30000));
        // The closing line end keeps a number that has arrived in part from being taken as whole.
        const QRegularExpression moved(QStringLiteral("moved (-?\\d+),(-?\\d+)\n"));
        const QByteArray awaited = holdBox ? "held\n" : "moved";
        QDeadlineTimer deadline(120000);
        // Ends on the awaited text, after two minutes, or when the program has ended. The output
        // is gathered in m_errors because a line may come in several pieces, and waiting one
        // second at a time lets the other conditions be looked at again.
        while (!m_errors.contains(awaited) && !deadline.hasExpired() &&
               m_program.state() == QProcess::Running) {
            m_program.waitForReadyRead(1000);
            m_errors += m_program.readAllStandardError();
        }
        const QRegularExpressionMatch match = moved.match(QString::fromUtf8(m_errors));
        ASSERT_TRUE(match.hasMatch() && m_errors.contains(awaited)) << m_errors.toStdString();
        // The report "moved 40,-3" gives "40,-3", the form in which the settings file holds it.
        m_position = match.captured(1) + "," + match.captured(2);
    }

    // Ends the session with the signal and waits for the program to end.
    void EndWith(int signal) {
        // Needs a successful Start: the process number is valid while the program runs.
        ASSERT_EQ(::kill(static_cast<pid_t>(m_program.processId()), signal), 0);
        ASSERT_TRUE(m_program.waitForFinished(120000));
        m_errors += m_program.readAllStandardError();
        // A program killed by the signal counts as a crash exit, so a normal one shows that it
        // handled the signal and left by itself.
        EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit) << m_errors.toStdString();
        EXPECT_EQ(m_program.exitCode(), 0) << m_errors.toStdString();
    }

    std::string DataFolder() const { return m_home + "/.local/share/Trelmar Corporation/CV_KT316"; }
    std::string Log() const {
        // Exactly one log is expected from one run. With none or several the text is empty, and
        // the searches in it fail.
        const std::vector<std::string> logs =
            platform::FindFiles(DataFolder() + "/ProcessLog", "txt");
        return logs.size() == 1 ? ReadAll(logs[0]) : std::string();
    }
    // The settings file of the simulated machine holds the position the window was moved to.
    void ExpectTheSettingsKept() const {
        const std::string settings = ReadAll(DataFolder() + "/Id/-1/Corvane.ini");
        // The line end is part of the search, so that 40,3 is not found in 40,30.
        EXPECT_NE(settings.find("cWindowPos=" + m_position.toStdString() + "\r\n"),
                  std::string::npos)
            << settings;
        EXPECT_NE(ReadAll(m_home + "/.config/Trelmar Corporation/Corvane.ini").find("[Window]"),
                  std::string::npos);
        const std::string log = Log();
        EXPECT_NE(log.find("CCorvaneApp::EndSession\r\n"), std::string::npos) << log;
        EXPECT_NE(log.find("CCorvaneApp::Exit Corvane\r\n"), std::string::npos) << log;
    }

    std::string m_home;
    QProcess m_program;
    // What the child has written to stderr, from Start and EndWith together; failed checks print
    // it.
    QByteArray m_errors;
    QString m_position;
};

class SessionEndBySignal : public SessionEnd, public testing::WithParamInterface<int> {};

TEST_P(SessionEndBySignal, ATerminatingSignalRunsTheCloseSequence) {
    Start(false);
    EndWith(GetParam());
    ExpectTheSettingsKept();
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionEndBySignal, testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const testing::TestParamInfo<int>& info) {
                             // sigabbrev_np gives the name without its prefix, so SIGTERM yields
                             // "TERM" and the test is named SIGTERM.
                             return std::string("SIG") + sigabbrev_np(info.param);
                         });

// A question left open holds the close sequence: within its bound the program saves and ends.
TEST_F(SessionEnd, AQuestionLeftOpenDoesNotKeepTheProgramRunning) {
    Start(true);
    EndWith(SIGTERM);
    ExpectTheSettingsKept();
}

TEST(MainFrame, SuspendIsRefusedAndNotedUntilResume) {
    CMainFrame frame;
    ScriptedPower power;
    QObject::connect(&power, &platform::PowerService::PowerBroadcast, &frame,
                     [&](unsigned event) { frame.OnPowerBroadcast(event); });
    // Asking for a suspend is answered with a refusal and does not count as one: the first step
    // below still finds the frame not suspended.
    EXPECT_EQ(frame.OnPowerBroadcast(platform::kPowerQuerySuspend), platform::kBroadcastQueryDeny);
    // The steps build on one another. A suspend sets the state, either kind of resume clears it,
    // and a failed query leaves it as it was, here true.
    const struct {
        unsigned event;
        bool suspended;
    } steps[] = {{platform::kPowerResumeSuspend, false},
                 {platform::kPowerSuspend, true},
                 {platform::kPowerQuerySuspendFailed, true},
                 {platform::kPowerResumeAutomatic, false},
                 {platform::kPowerSuspend, true},
                 {platform::kPowerResumeSuspend, false}};
    for (const auto& step : steps) {
        power.Broadcast(step.event);
        EXPECT_EQ(frame.IsSuspended(), step.suspended) << step.event;
    }
}

TEST(MainFrame, TheToolbarsTenButtonsCarryTheirCaptionsAndCommands) {
    for (const char* language : {"en_US.UTF-8", "ja_JP.UTF-8"}) {
        // Set before the frame is made, so that its captions are loaded in this language.
        setenv("LC_ALL", language, 1);
        CMainFrame frame;
        frame.PreCreateWindow(QRect(0, 0, 1500, 800));
        frame.OnCreate();
        std::vector<int> pressed;
        for (int command : CMainFrame::kToolbarCommands) {
            // The command is captured by value, since each handler must record its own number
            // after the loop has moved on.
            frame.Router().SetHandler(command, [&pressed, command] { pressed.push_back(command); });
        }
        frame.show();
        for (int i = 0; i < 10; ++i) {
            const int command = CMainFrame::kToolbarCommands[i];
            // A button's control number is its command, while its caption is counted from 470: the
            // button at index 3 shows text 473.
            auto* button = platform::FindControl<QToolButton>(&frame, command);
            ASSERT_NE(button, nullptr) << command;
            EXPECT_EQ(button->text(), platform::LoadString(470 + i));
            EXPECT_FALSE(button->icon().isNull());
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // Comparing the whole lists checks the order too, and that no click ran a handler twice.
        EXPECT_EQ(pressed, std::vector<int>(std::begin(CMainFrame::kToolbarCommands),
                                            std::end(CMainFrame::kToolbarCommands)));
    }
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    // The loop compares captions with LoadString itself, which would also agree if both languages
    // gave the same text; a literal shows that the Japanese one is in use.
    EXPECT_EQ(platform::LoadString(470), "切削");
    unsetenv("LC_ALL");
}

// Before a machine reports its versions the two machine lines show their labels alone.
TEST(AboutBox, LinesBeforeAndAfterTheMachineVersions) {
    const struct {
        // In the order program, libkestrix, libtolvex, firmware, booter. The control numbers do
        // not follow it: firmware is 1277 and booter 1280.
        std::array<QString, 5> versions;
        const char* firmware;
        const char* booter;
    } cases[] = {{{"1.0.0", "1.0.1", "1.0.2", "", ""}, "Firmware : ", "Booter : "},
                 {{"1.0.0", "1.0.1", "1.0.2", "2.10", "1.03"}, "Firmware : 2.10", "Booter : 1.03"}};
    setenv("LC_ALL", "en_US.UTF-8", 1);
    for (const auto& c : cases) {
        CAboutDlg dialog(c.versions);
        // exec blocks until the dialog ends, so the checks are queued beforehand and run inside
        // its event loop.
        QTimer::singleShot(0, &dialog, [&] {
            auto text = [&](int id) { return platform::FindControl<QLabel>(&dialog, id)->text(); };
            EXPECT_EQ(text(1276), "Corvane : 1.0.0");
            EXPECT_EQ(text(1278), "libkestrix.so : 1.0.1");
            EXPECT_EQ(text(1279), "libtolvex.so : 1.0.2");
            EXPECT_EQ(text(1277), c.firmware);
            EXPECT_EQ(text(1280), c.booter);
            // Ends the dialog with result 1; without this click exec would not return.
            QTest::mouseClick(platform::FindControl<QAbstractButton>(&dialog, 1), Qt::LeftButton);
        });
        EXPECT_EQ(dialog.exec(), 1);
    }
    unsetenv("LC_ALL");
}

}  // namespace
