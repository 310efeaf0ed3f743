/*
 * Checks how a lock name becomes one path component and how NamedLock creates its file. The
 * component tests pass strings through platform::LockFileComponent and compare the escaped result.
 * The file tests build their paths inside a fresh temporary directory per test, so the links,
 * FIFOs and lock files of one test are unseen by the next.
 */
#include "platform/NamedLock.h"

#include <string>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QTemporaryDir>

struct ComponentCase {
    const char* name;
    const char* component;
};

class LockFileComponentTest : public ::testing::TestWithParam<ComponentCase> {};

TEST_P(LockFileComponentTest, EncodesUnsafeBytes) {
    EXPECT_EQ(platform::LockFileComponent(GetParam().name), GetParam().component);
}

// The percent sign is escaped too, which keeps names apart: "a/b" gives "a%2Fb", while a literal
// "a%2Fb" gives "a%252Fb".
INSTANTIATE_TEST_SUITE_P(
    Names, LockFileComponentTest,
    ::testing::Values(ComponentCase{"KT-316", "KT-316"},
                      ComponentCase{"Trelmar KT_316", "Trelmar KT_316"},
                      ComponentCase{"a/b", "a%2Fb"}, ComponentCase{"..", "%2E%2E"},
                      ComponentCase{"../../etc/passwd", "%2E%2E%2F%2E%2E%2Fetc%2Fpasswd"},
                      ComponentCase{"a%2Fb", "a%252Fb"}, ComponentCase{"a\\b", "a%5Cb"},
                      ComponentCase{"\xE5\x8D\xB0", "\xE5\x8D\xB0"}, ComponentCase{"", ""}));

TEST(LockFileComponent, LongNamesStayShortAndDistinct) {
    const std::string a(300, 'x');
    // The names differ only in the last of 300 characters, so cutting both at 200 would make them
    // equal.
    const std::string b = a.substr(0, 299) + "y";
    const std::string ca = platform::LockFileComponent(a);
    const std::string cb = platform::LockFileComponent(b);
    EXPECT_LE(ca.size(), 200u);
    EXPECT_NE(ca, cb);
    EXPECT_EQ(ca.find('/'), std::string::npos);
}

class NamedLockFileTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return (m_dir.path() + "/" + name).toStdString(); }
    QTemporaryDir m_dir;
};

TEST_F(NamedLockFileTest, CreatesTheFileReadableForAll) {
    platform::NamedLock lock;
    ASSERT_TRUE(lock.Create(Path("a.lock")));
    struct stat st {};
    ASSERT_EQ(::stat(Path("a.lock").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0444, 0444u);
}

TEST_F(NamedLockFileTest, DoesNotFollowALinkOrOpenAFifo) {
    // The link's target does not exist, so following the link while creating would leave a file
    // there for the check below to find.
    ASSERT_EQ(::symlink(Path("target").c_str(), Path("link.lock").c_str()), 0);
    ASSERT_EQ(::mkfifo(Path("fifo.lock").c_str(), 0644), 0);
    platform::NamedLock link;
    platform::NamedLock fifo;
    EXPECT_FALSE(link.Create(Path("link.lock")));
    EXPECT_FALSE(fifo.Create(Path("fifo.lock")));
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + "/target"));
    EXPECT_FALSE(link.Wait(0));
}

TEST_F(NamedLockFileTest, MissingFolderLeavesItClosed) {
    platform::NamedLock lock;
    EXPECT_FALSE(lock.Create(Path("no-such-folder/a.lock")));
    EXPECT_FALSE(lock.IsCreated());
    EXPECT_FALSE(lock.Wait(0));
    EXPECT_FALSE(lock.Release());
}
