/*
 * Checks how file names written the Windows way become host paths, and which folder holds the
 * drives. A PathMapper works from a user root, given or derived from the environment, with drive_a
 * and drive_c beneath it; MapDrive points a drive elsewhere. ToHost then resolves a name, and
 * gives nothing when its drive or the root is missing. CheckUserRoot decides whether a folder may
 * serve as the root, and ListMatching lists through the mapper that a ScopedPaths has put in
 * force. Some cases need root and are skipped or left out without it.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "tests/support/scoped_environment.h"
#include "tests/support/unprivileged.h"

namespace vardo::platform {
namespace {

namespace fs = std::filesystem;
using test_support::ScopedEnvironment;

// The mapper is given its root outright, so neither the environment nor the password database
// affects these tests.
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("vardo-paths-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "drive_c" / "WINDOWS");
        mapper_ = std::make_unique<PathMapper>(root_.string());
    }
    void TearDown() override { fs::remove_all(root_); }

    void Touch(const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }

    fs::path root_;
    std::unique_ptr<PathMapper> mapper_;
};

TEST_F(PathsTest, WindowsFolderMapsIntoDriveC) {
    EXPECT_EQ(mapper_->ToHost("C:\\WINDOWS\\Pellam\\Vardo Speedline\\NAMES"),
              (root_ / "drive_c/WINDOWS/Pellam/Vardo Speedline/NAMES").string());
    // The drive letter may be in lower case, and drive_a maps although the folder was never made.
    EXPECT_EQ(mapper_->ToHost("a:\\floppy.dat"), (root_ / "drive_a/floppy.dat").string());
    // A name that starts with a backslash and has no drive letter belongs to drive C.
    EXPECT_EQ(mapper_->ToHost("\\WINDOWS\\WIN.INI"), (root_ / "drive_c/WINDOWS/WIN.INI").string());
}

TEST_F(PathsTest, TitleNamesResolveInAnyCase) {
    Touch(root_ / "cd" / "Data" / "Boot.STM");
    mapper_->MapDrive('D', (root_ / "cd").string());
    // Each component is looked up in turn: d: gives cd, DATA finds Data, and boot.stm finds
    // Boot.STM.
    EXPECT_EQ(mapper_->ToHost("d:\\DATA\\boot.stm"), (root_ / "cd/Data/Boot.STM").string());
    // A missing last component keeps its own case, so it can be created.
    EXPECT_EQ(mapper_->ToHost("D:\\data\\New.Fil"), (root_ / "cd/Data/New.Fil").string());
    // Host paths resolve the same way.
    EXPECT_EQ(mapper_->ToHost((root_ / "CD/data/BOOT.stm").string()), (root_ / "cd/Data/Boot.STM").string());
}

TEST_F(PathsTest, DrivePathsNeverLeaveTheirDrive) {
    // At the top of a drive a dot-dot has nowhere to go and is dropped, so etc\passwd is sought
    // inside drive_c and not on the host.
    EXPECT_EQ(mapper_->ToHost("C:\\..\\..\\etc\\passwd"), (root_ / "drive_c/etc/passwd").string());
    // WINDOWS and the dot-dot after it cancel out.
    EXPECT_EQ(mapper_->ToHost("C:\\WINDOWS\\..\\x"), (root_ / "drive_c/x").string());
    // An unmapped drive and an empty name give no value, so the caller has to check before it
    // opens anything.
    EXPECT_FALSE(mapper_->ToHost("Q:\\anything").has_value());
    EXPECT_FALSE(mapper_->ToHost("").has_value());
    // The new mapping takes the place of drive_a under the root.
    mapper_->MapDrive('A', "/media/floppy");
    EXPECT_EQ(mapper_->ToHost("A:\\floppy.car"), "/media/floppy/floppy.car");
}

TEST_F(PathsTest, EachDotDotOfARelativeHostPathClimbsOneLevel) {
    // Unlike a drive, a relative host path has no top to stop at, so its leading dot-dots must all
    // survive. The result is written from the current folder, hence the ./ in front.
    EXPECT_EQ(mapper_->ToHost("../../t/boot.stm"), "./../../t/boot.stm");
    // The first dot-dot cancels a, and the second is left over.
    EXPECT_EQ(mapper_->ToHost("a/../../b"), "./../b");
    EXPECT_EQ(mapper_->ToHost("..\\..\\..\\x"), "./../../../x");
}

TEST(UserRootTest, ComesFromTheDataHomeTheHomeOrThePasswordDatabase) {
    // The expected path is built from the entry of whoever runs the test, so it holds for any user
    // who has one.
    const passwd* entry = getpwuid(geteuid());
    ASSERT_NE(entry, nullptr);
    const std::string from_database = std::string(entry->pw_dir) + "/.local/share/vardo-speedline";
    struct Case {
        std::optional<std::string> data_home;
        std::optional<std::string> home;
        std::string root;
    };
    // An empty or relative value counts as unset. With "relative" for the data home the search
    // moves on to HOME, and with "relative/home" there it moves on to the password database.
    const Case cases[] = {
        {"/data", "/home/u", "/data/vardo-speedline"},
        {"relative", "/home/u", "/home/u/.local/share/vardo-speedline"},
        {std::nullopt, "/home/u", "/home/u/.local/share/vardo-speedline"},
        {std::nullopt, std::nullopt, from_database},
        {"", "", from_database},
        {std::nullopt, "relative/home", from_database},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data_home.value_or("(unset)") + " " + c.home.value_or("(unset)"));
        ScopedEnvironment environment;
        environment.Set("XDG_DATA_HOME", c.data_home);
        environment.Set("HOME", c.home);
        EXPECT_EQ(DefaultUserRootPath(), c.root);
    }
}

TEST(UserRootTest, WithoutAHomeFolderThereIsNoneAndNothingMapsToTmp) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become a user without a home folder";
    // A user the password database does not know, and the unprivileged
    // user, whose home folder does not exist.
    for (const uid_t user : {uid_t{54321}, test_support::kUnprivilegedId}) {
        // A process that has given up root cannot take it back, so the change of user happens in a
        // child, which reports through its exit code.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group goes first: after setuid the process is no longer root and could not
            // change its group. Exit code 2 means the change itself failed.
            if (setgid(user) != 0 || setuid(user) != 0) _exit(2);
            // The child inherits both variables, and either could supply a root that the new user
            // does not have.
            unsetenv("HOME");
            unsetenv("XDG_DATA_HOME");
            const PathMapper mapper;
            // A path that does not map becomes an empty string here, so it does not count as lying
            // under /tmp.
            const bool under_tmp = mapper.UserRoot().starts_with("/tmp") ||
                                   mapper.ToHost("C:\\WINDOWS\\ylmplay.ini").value_or("").starts_with("/tmp");
            // Having no root means all of this at once: an empty root, neither C nor A mapping,
            // and a stated reason.
            const bool no_root = mapper.UserRoot().empty() && !mapper.ToHost("C:\\x").has_value() &&
                                 !mapper.ToHost("A:\\x").has_value() && !mapper.UserRootProblem().empty();
            const bool found = getpwuid(user) != nullptr;
            // found is tested first because getpwuid returns null for an unknown user.
            const bool home_missing = found && !std::filesystem::exists(getpwuid(user)->pw_dir);
            // A root under /tmp is wrong for either user. Having a root at all is wrong only if
            // the user is unknown or the home folder is missing; where the machine does have that
            // folder, the result is 0.
            _exit(under_tmp ? 1 : (!found || home_missing) && !no_root ? 3 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "user " << user << ": 1 maps under /tmp, 3 has a root";
    }
}

class UserRootCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be an array that can be
        // changed and not a pointer to a literal.
        char pattern[] = "/tmp/vardo-user-root-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        scratch_ = pattern;
    }
    void TearDown() override { fs::remove_all(scratch_); }

    // lstat looks at the path itself and does not follow a link. The mask keeps the sticky bit
    // along with the permissions, which the check for 01777 relies on.
    static mode_t ModeOf(const fs::path& path) {
        struct stat info {};
        EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
        return info.st_mode & 07777;
    }

    fs::path scratch_;
};

TEST_F(UserRootCheckTest, IsMadeTheUsersOwnAndRefusedWhenOthersCouldChangeIt) {
    // Nothing below scratch_ exists yet, so the check has to make every folder on this path.
    const fs::path fresh = scratch_ / "home/.local/share/vardo-speedline";
    std::string why_not;
    EXPECT_TRUE(CheckUserRoot(fresh.string(), &why_not)) << why_not;
    EXPECT_EQ(ModeOf(fresh), 0700u);
    EXPECT_EQ(ModeOf(scratch_ / "home/.local"), 0700u) << "missing parents too";
    EXPECT_TRUE(CheckUserRoot(fresh.string())) << "accepted again";

    const fs::path readable = scratch_ / "readable";
    fs::create_directory(readable);
    // chmod sets the mode exactly, whatever the umask left of it when the folder was made.
    chmod(readable.c_str(), 0755);
    EXPECT_TRUE(CheckUserRoot(readable.string())) << "others may look, not change";

    const fs::path open_to_all = scratch_ / "open";
    fs::create_directory(open_to_all);
    // This is the usual mode of /tmp. The sticky bit keeps others from removing files that are not
    // theirs, but they can still add some, so the folder is refused.
    chmod(open_to_all.c_str(), 01777);
    const fs::path group_writable = scratch_ / "group";
    fs::create_directory(group_writable);
    chmod(group_writable.c_str(), 0770);
    const fs::path link = scratch_ / "link";
    // The target is the folder accepted above, so being a link is the only ground for refusal.
    fs::create_directory_symlink(readable, link);
    const fs::path file = scratch_ / "file";
    std::ofstream(file) << "x";
    const fs::path others = scratch_ / "others";
    fs::create_directory(others);
    chmod(others.c_str(), 0700);
    // Giving a folder away takes root; without it the case is left out and the other refusals are
    // still tested.
    const bool can_give_away = geteuid() == 0 && chown(others.c_str(), 65534, 65534) == 0;

    struct Case {
        fs::path path;
        const char* reason;
    };
    std::vector<Case> cases = {
        {open_to_all, "may be changed by other users"},
        {group_writable, "may be changed by other users"},
        {link, "is a symbolic link"},
        {file, "cannot be created"},
    };
    if (can_give_away) cases.push_back({others, "belongs to another user"});
    for (const Case& c : cases) {
        // Cleared so that the reason for the previous case cannot pass for this one.
        why_not.clear();
        EXPECT_FALSE(CheckUserRoot(c.path.string(), &why_not)) << c.path;
        EXPECT_NE(why_not.find(c.reason), std::string::npos) << c.path << ": " << why_not;
    }
    EXPECT_EQ(ModeOf(open_to_all), 01777u) << "refused, not repaired";
}

// Drive letters and names with a leading backslash depend on the user root and map to nothing
// without it. The reason passed in can be read back unchanged.
TEST(PathMapperTest, WithoutAUserRootNoDriveOfOursMaps) {
    const PathMapper mapper = PathMapper::WithoutUserRoot("no home folder");
    EXPECT_EQ(mapper.UserRootProblem(), "no home folder");
    EXPECT_FALSE(mapper.ToHost("C:\\WINDOWS\\WIN.INI").has_value());
    EXPECT_FALSE(mapper.ToHost("\\WINDOWS\\WIN.INI").has_value());
    EXPECT_FALSE(mapper.ToHost("A:\\floppy.car").has_value());
    EXPECT_EQ(mapper.ToHost("/media/cd/boot.stm"), "/media/cd/boot.stm") << "host paths still map";
}

TEST(PlainFileNameTest, Table) {
    // A separator or a colon rules a name out, while dots do so only when they are the whole name,
    // so ..x is accepted.
    struct Case {
        const char* name;
        bool plain;
    } cases[] = {
        {"NAMES", true}, {"car 1.car", true}, {"", false}, {".", false}, {"..", false},
        {"a\\b", false}, {"a/b", false}, {"C:x", false}, {"..x", true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
}

TEST(WildcardTest, Table) {
    // These are the DOS rules: *.* also matches a name without a dot, *. matches only such a name,
    // and case does not count. For a*b*c against aXbYbZc the second star has to run past the later
    // b, taking YbZ, before c fits; aXbYbZ has no c to end on.
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "NAMES", true},     {"*.*", "a.b", true},       {"*.", "NAMES", true},
        {"*.", "a.b", false},       {"*.car", "MyCar.CAR", true}, {"?.dat", "a.dat", true},
        {"?.dat", "ab.dat", false}, {"~qkw*.*", "~QKW1A.TMP", true}, {"~qkw*.*", "qkw1.tmp", false},
        {"*", "", true},            {"a*b*c", "aXbYbZc", true}, {"a*b*c", "aXbYbZ", false},
    };
    for (const Case& c : cases) EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(PathsTest, ListingMatchesWithoutDotAndDotDot) {
    Touch(root_ / "drive_c/WINDOWS/win.ini");
    Touch(root_ / "drive_c/WINDOWS/Vardo_Speedline.INI");
    Touch(root_ / "drive_c/WINDOWS/readme");
    fs::create_directories(root_ / "drive_c/WINDOWS/Pellam");
    // ListMatching takes no mapper and uses the one in force, so this scope has to exist before
    // the first call.
    ScopedPaths scope(*mapper_);
    // Sorted because the order of a folder's entries is not fixed. Capitals come first in byte
    // order, which is why readme follows Vardo_Speedline.INI.
    auto names = [](const std::vector<DirectoryEntry>& entries) {
        std::vector<std::string> out;
        for (const auto& e : entries) out.push_back(e.name + (e.is_directory ? "/" : ""));
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(ListMatching("c:\\windows\\*.ini")),
              (std::vector<std::string>{"Vardo_Speedline.INI", "win.ini"}));
    EXPECT_EQ(names(ListMatching("C:\\WINDOWS\\*.*")),
              (std::vector<std::string>{"Pellam/", "Vardo_Speedline.INI", "readme", "win.ini"}));
    // A folder that does not exist gives an empty list, like one without a match.
    EXPECT_TRUE(ListMatching("C:\\NOWHERE\\*.*").empty());
}

TEST_F(PathsTest, ListingGivesOnlyPlainNames) {
    // Names a Windows path would read as folders or a drive.
    for (const char* name : {"..\\..\\x.car", "C:x.car", "a\\b.car", "ok.car"}) Touch(root_ / "drive_a" / name);
    ScopedPaths scope(*mapper_);
    // On the host a backslash and a colon are ordinary characters, so all four files match *.car.
    // Only ok.car would still mean the same file once it is put back into a Windows path.
    const std::vector<DirectoryEntry> entries = ListMatching("A:\\*.car");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "ok.car");
}

}  // namespace
}  // namespace vardo::platform
