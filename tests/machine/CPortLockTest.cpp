/*
 * Checks the port lock between processes and inside one, with lock files in a temporary folder.
 * Rival processes are made with fork: one sort takes a lock and keeps it until killed, the other
 * tries once and reports through its exit status. LockPort takes with a second argument of 0,
 * releases with 1, and returns 1 on success. Timed failures run in the parent under a FakeClock,
 * installed after the holding child has been forked.
 */
#include "machine/CPortLock.h"

#include <cstdint>
#include <csignal>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>

#include "tests/machine/FakeClock.h"

namespace {

constexpr int kCom = CPortLock::kExchange;
constexpr int kUse = CPortLock::kUse;
const QString kPrinter = QStringLiteral("Trelmar KT-316");

// A second process with a lock of its own on the same printer.
class OtherProcess {
public:
    // Takes the lock of the kind and keeps it until it is killed.
    static OtherProcess Holding(const QString& folder, int kind) {
        // The pipe makes Holding wait until the child has tried the lock. Without it the parent
        // could reach its own LockPort first and take the lock that was meant to be busy.
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            CPortLock lock;
            lock.CreateMutexes(kPrinter, folder);
            const char taken = static_cast<char>(lock.LockPort(kind, 0));
            if (::write(ready[1], &taken, 1) != 1) {
                ::_exit(2);
            }
            // The child must not return into the test runner, where it would go on with the
            // parent's tests. It sleeps here until Kill ends it.
            for (;;) {
                ::pause();
            }
        }
        ::close(ready[1]);
        char taken = 0;
        // The parent has closed its write end by now, so a child that dies early gives end of file
        // and a failed expectation, not an endless wait.
        EXPECT_EQ(::read(ready[0], &taken, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(taken, 1);
        return OtherProcess(pid);
    }

    // Whether another process can take the lock of the kind right now (one 10 ms try).
    static bool CanTake(const QString& folder, int kind) {
        // A separate process is needed because holds are shared inside one process, where a second
        // object would succeed at once.
        const pid_t pid = ::fork();
        if (pid == 0) {
            CPortLock lock;
            lock.CreateMutexes(kPrinter, folder);
            ::_exit(kind == kCom ? lock.WaitCom(10) : lock.WaitUse(10));
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 1;
    }

    void Kill() {
        // The check matters: kill with a pid of -1 would signal every process this user may
        // signal. Waiting afterwards makes sure the child is gone, and its lock with it, before
        // the test goes on.
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }
    ~OtherProcess() { Kill(); }
    // The source gives up its pid, or its destructor would kill the child that the new object now
    // owns.
    OtherProcess(OtherProcess&& other) noexcept : m_pid(other.m_pid) { other.m_pid = -1; }

private:
    explicit OtherProcess(pid_t pid) : m_pid(pid) {}
    pid_t m_pid;
};

class CPortLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_EQ(m_lock.CreateMutexes(kPrinter, m_dir.path()), 1);
    }
    // Declared before m_lock, so the lock object is destroyed first and the folder is removed
    // after it.
    QTemporaryDir m_dir;
    CPortLock m_lock;
};

}  // namespace

TEST_F(CPortLockTest, NamesKeepThePrinterNameWithItsBlank) {
    EXPECT_EQ(m_lock.ComName(), QStringLiteral("Global\\Trelmar KT-316_COM"));
    EXPECT_EQ(m_lock.UseName(), QStringLiteral("Global\\Trelmar KT-316_USE"));
    EXPECT_EQ(m_lock.PrinterName(), kPrinter);
}

TEST_F(CPortLockTest, UseLockHeldByAnotherProcessFailsAfterTenMillisecondsAndIsFreeWhenItDies) {
    OtherProcess other = OtherProcess::Holding(m_dir.path(), kUse);

    FakeClock clock;
    const std::int64_t start = clock.NowMs();
    EXPECT_EQ(m_lock.LockPort(kUse, 0), 0);
    // The wait is measured in virtual time, so the 10 ms cost no real delay; the upper bound
    // leaves room for 1 ms more.
    EXPECT_GE(clock.NowMs() - start, 10);
    EXPECT_LE(clock.NowMs() - start, 11);

    // The exchange lock is a lock of its own.
    EXPECT_EQ(m_lock.LockPort(kCom, 0), 1);
    EXPECT_EQ(m_lock.LockPort(kCom, 1), 1);

    other.Kill();
    EXPECT_EQ(m_lock.LockPort(kUse, 0), 1);
    EXPECT_EQ(m_lock.LockPort(kUse, 1), 1);
}

TEST_F(CPortLockTest, ExchangeLockWaitsOneSecondByTheClock) {
    OtherProcess other = OtherProcess::Holding(m_dir.path(), kCom);
    FakeClock clock;
    const std::int64_t start = clock.NowMs();
    EXPECT_EQ(m_lock.LockPort(kCom, 0), 0);
    EXPECT_GE(clock.NowMs() - start, 1000);
    EXPECT_LE(clock.NowMs() - start, 1001);
}

TEST_F(CPortLockTest, TakingAgainCountsAndEveryHoldIsReleased) {
    ASSERT_EQ(m_lock.LockPort(kUse, 0), 1);
    ASSERT_EQ(m_lock.LockPort(kUse, 0), 1);
    EXPECT_FALSE(OtherProcess::CanTake(m_dir.path(), kUse));

    EXPECT_EQ(m_lock.LockPort(kUse, 1), 1);
    EXPECT_FALSE(OtherProcess::CanTake(m_dir.path(), kUse));

    EXPECT_EQ(m_lock.LockPort(kUse, 1), 1);
    EXPECT_TRUE(OtherProcess::CanTake(m_dir.path(), kUse));

    // Nothing is left to give back.
    EXPECT_EQ(m_lock.LockPort(kUse, 1), 0);
}

TEST_F(CPortLockTest, ASecondObjectForThePrinterSharesTheHoldsOfTheProcess) {
    CPortLock second;
    ASSERT_EQ(second.CreateMutexes(kPrinter, m_dir.path()), 1);

    ASSERT_EQ(m_lock.LockPort(kCom, 0), 1);
    // Taken at once, without a wait.
    FakeClock clock;
    const std::int64_t start = clock.NowMs();
    EXPECT_EQ(second.LockPort(kCom, 0), 1);
    EXPECT_EQ(clock.NowMs(), start);

    // Neither object releases what only the other took.
    EXPECT_EQ(second.LockPort(kCom, 1), 1);
    // The process still holds the lock through m_lock, but second has used up its own single hold.
    EXPECT_EQ(second.LockPort(kCom, 1), 0);
    EXPECT_FALSE(OtherProcess::CanTake(m_dir.path(), kCom));

    EXPECT_EQ(m_lock.LockPort(kCom, 1), 1);
    EXPECT_TRUE(OtherProcess::CanTake(m_dir.path(), kCom));
}

TEST_F(CPortLockTest, OtherKindsTouchNoLockAndReturnTheReleaseArgument) {
    EXPECT_EQ(m_lock.LockPort(2, 5), 5);
    EXPECT_EQ(m_lock.LockPort(-1, 0), 0);
    EXPECT_TRUE(OtherProcess::CanTake(m_dir.path(), kCom));
    EXPECT_TRUE(OtherProcess::CanTake(m_dir.path(), kUse));
}

TEST_F(CPortLockTest, ClosingGivesBackItsHoldsAndTwiceIsHarmless) {
    ASSERT_EQ(m_lock.LockPort(kUse, 0), 1);
    EXPECT_EQ(m_lock.CloseMutexes(), 1);
    EXPECT_EQ(m_lock.CloseMutexes(), 1);
    EXPECT_TRUE(OtherProcess::CanTake(m_dir.path(), kUse));

    // A closed lock is never taken.
    EXPECT_EQ(m_lock.LockPort(kUse, 0), 0);
    EXPECT_EQ(m_lock.LockPort(kCom, 0), 0);
}

TEST(CPortLock, AnUnusableFolderLeavesBothLocksUntaken) {
    CPortLock lock;
    EXPECT_EQ(lock.CreateMutexes(kPrinter, QStringLiteral("/no/such/folder")), 0);
    EXPECT_EQ(lock.WaitUse(0), 0);
    EXPECT_EQ(lock.WaitCom(0), 0);
}

TEST(CPortLock, APrinterNameCannotLeaveTheLockFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkdir("locks"));
    const QString folder = root.path() + "/locks";
    CPortLock lock;
    ASSERT_EQ(lock.CreateMutexes(QStringLiteral("../../x"), folder), 1);
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files).size(), 0);
    // One file for each of the two locks, both inside the folder despite the dots and slashes in
    // the name.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
}

TEST(CPortLock, WithoutAFolderTheSharedLockFolderIsUsed) {
    const QString printer = QStringLiteral("corvane-test-%1").arg(::getpid());
    CPortLock lock;
    ASSERT_EQ(lock.CreateMutexes(printer), 1);
    EXPECT_EQ(lock.LockPort(kUse, 0), 1);
    EXPECT_EQ(lock.LockPort(kUse, 1), 1);
    lock.CloseMutexes();
    const QString base =
        QString::fromStdString(platform::SharedLockFolder()) + "/corvane-" + printer;
    // Closing leaves the lock files on disk. Removing them cleans up and also proves their names,
    // as remove fails for a file that does not exist.
    EXPECT_TRUE(QFile::remove(base + "_COM.lock"));
    EXPECT_TRUE(QFile::remove(base + "_USE.lock"));
}
