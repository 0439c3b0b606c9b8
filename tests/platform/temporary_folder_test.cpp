/*
 * Exercises a private folder for temporary files against the real file system. Open either makes
 * the folder with owner-only access or accepts one that already fits, and otherwise returns null
 * with a reason; the folder then creates and deletes files by plain name inside itself. The tests
 * plant files, links and folders in or beside it and look at what is left on disk. The default
 * path and the folder installed for the process are checked at the end.
 */
#include "platform/temporary_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vardo::platform {
namespace {

namespace fs = std::filesystem;

// lstat reports on the path itself, so a link is not followed to its target. The mask drops the
// file type and keeps the permission bits along with setuid, setgid and sticky.
mode_t PermissionsOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test works below a scratch folder of its own.
class TemporaryFolderTest : public ::testing::Test {
protected:
    // mkdtemp writes the name over the X's, which is why the pattern is a writable array.
    // private_path_ is only named here, not made, so Open has to create it.
    void SetUp() override {
        char pattern[] = "/tmp/vardo-temporary-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        scratch_ = pattern;
        private_path_ = scratch_ + "/private";
    }
    void TearDown() override { fs::remove_all(scratch_); }

    // Reports a failure but still returns null, since ASSERT cannot be used in a function with a
    // result; callers check again before they use the folder.
    std::unique_ptr<PosixTemporaryFolder> OpenPrivate() {
        std::string why_not;
        auto folder = PosixTemporaryFolder::Open(private_path_, &why_not);
        EXPECT_NE(folder, nullptr) << why_not;
        return folder;
    }

    std::string scratch_;
    std::string private_path_;
};

TEST_F(TemporaryFolderTest, IsMadePrivateAndAcceptedAgainOnTheNextRun) {
    auto first = OpenPrivate();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Path(), private_path_);
    EXPECT_EQ(PermissionsOf(private_path_), 0700u);
    ASSERT_TRUE(first->CreateFile("kept.tmp"));
    // Letting go of the folder must leave it and its files on disk, as the second Open shows. The
    // trailing slash given there does not appear in Path().
    first.reset();

    auto second = PosixTemporaryFolder::Open(private_path_ + "/");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Path(), private_path_);
    EXPECT_TRUE(fs::exists(private_path_ + "/kept.tmp"));
}

TEST_F(TemporaryFolderTest, RefusesAPathThatIsNotAPrivateFolderOfOurs) {
    const std::string real = scratch_ + "/real";
    ASSERT_EQ(mkdir(real.c_str(), 0700), 0);
    const std::string link = scratch_ + "/link";
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    const std::string file = scratch_ + "/file";
    WriteFile(file, "x");
    const std::string open_to_all = scratch_ + "/open";
    ASSERT_EQ(mkdir(open_to_all.c_str(), 0700), 0);
    // The umask can cut the mode given to mkdir, so chmod is needed to be sure of 0755.
    ASSERT_EQ(chmod(open_to_all.c_str(), 0755), 0);

    struct Case {
        std::string path;
        const char* reason;
    };
    // The link leads to a folder with the right owner and mode, so being a link is enough for
    // refusal. The missing parent shows that Open does not create the folders above the one it is
    // given.
    const Case cases[] = {
        {link, "is a symbolic link"},
        {file, "is not a folder"},
        {open_to_all, "is open to other users"},
        {scratch_ + "/missing/private", "cannot be created"},
        {"", "no folder given"},
    };
    for (const Case& c : cases) {
        std::string why_not;
        EXPECT_EQ(PosixTemporaryFolder::Open(c.path, &why_not), nullptr) << c.path;
        EXPECT_NE(why_not.find(c.reason), std::string::npos) << c.path << ": " << why_not;
    }
    EXPECT_EQ(PermissionsOf(open_to_all), 0755u);  // refused, not repaired
}

TEST_F(TemporaryFolderTest, RefusesAFolderOfAnotherUser) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to hand a folder to another user";
    }
    ASSERT_EQ(mkdir(private_path_.c_str(), 0700), 0);
    // Root can enter any folder and the mode is still 0700, so only a comparison of owners can
    // turn this one down.
    ASSERT_EQ(chown(private_path_.c_str(), 65534, 65534), 0);
    std::string why_not;
    EXPECT_EQ(PosixTemporaryFolder::Open(private_path_, &why_not), nullptr);
    EXPECT_NE(why_not.find("belongs to another user"), std::string::npos) << why_not;
}

TEST_F(TemporaryFolderTest, CreatesFilesExclusivelyWithOwnerOnlyAccess) {
    auto folder = OpenPrivate();
    ASSERT_NE(folder, nullptr);

    const auto path = folder->CreateFile("qkw0001.tmp");
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, private_path_ + "/qkw0001.tmp");
    EXPECT_EQ(PermissionsOf(*path), 0600u);
    EXPECT_EQ(fs::file_size(*path), 0u);

    // An existing name is refused and keeps its contents.
    WriteFile(*path, "earlier contents");
    EXPECT_FALSE(folder->CreateFile("qkw0001.tmp"));
    EXPECT_EQ(ReadFile(*path), "earlier contents");

    // A planted link is refused too, and what it points at is left alone.
    const std::string target = scratch_ + "/target";
    WriteFile(target, "not yours");
    ASSERT_EQ(symlink(target.c_str(), (private_path_ + "/planted").c_str()), 0);
    EXPECT_FALSE(folder->CreateFile("planted"));
    EXPECT_EQ(ReadFile(target), "not yours");

    // A name must be a single plain component: empty names, dot names and names with a slash fail,
    // so nothing lands outside the folder.
    for (const char* name : {"", ".", "..", "../escape", "sub/name"}) {
        EXPECT_FALSE(folder->CreateFile(name)) << name;
    }
    EXPECT_FALSE(fs::exists(scratch_ + "/escape"));
}

TEST_F(TemporaryFolderTest, UniqueFilesGetFreshNamesWithThePrefix) {
    auto folder = OpenPrivate();
    ASSERT_NE(folder, nullptr);

    std::set<std::string> names;
    for (int i = 0; i < 50; ++i) {
        const auto path = folder->CreateUniqueFile("qkw");
        ASSERT_TRUE(path);
        const std::string name = fs::path(*path).filename();
        // Three characters of prefix, four more and the ending ".tmp" make 11.
        EXPECT_EQ(name.size(), 3u + 4u + 4u) << name;
        EXPECT_EQ(name.rfind("qkw", 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".tmp") << name;
        EXPECT_EQ(PermissionsOf(*path), 0600u);
        names.insert(name);
    }
    // The set drops repeats, so 50 entries mean 50 different names.
    EXPECT_EQ(names.size(), 50u);
    EXPECT_FALSE(folder->CreateUniqueFile("../qkw"));
}

TEST_F(TemporaryFolderTest, DeletesLeftoversByPrefixIgnoringCase) {
    auto folder = OpenPrivate();
    ASSERT_NE(folder, nullptr);
    struct Entry {
        const char* name;
        bool deleted_by_tilde_prefix;
    };
    const Entry files[] = {
        {"~qkw1.tmp", true}, {"~QKWa.tmp", true}, {"~qKw", true},
        {"qkw2.tmp", false}, {"x~qkw.tmp", false}, {"~qk.tmp", false},
    };
    for (const Entry& e : files) {
        ASSERT_TRUE(folder->CreateFile(e.name)) << e.name;
    }
    // The folder and the link below have matching names, to show that DeleteLeftovers passes over
    // both and does not count them.
    ASSERT_EQ(mkdir((private_path_ + "/~qkwfolder").c_str(), 0700), 0);
    const std::string outside = scratch_ + "/outside";
    WriteFile(outside, "keep");
    ASSERT_EQ(symlink(outside.c_str(), (private_path_ + "/~qkwlink").c_str()), 0);

    EXPECT_EQ(folder->DeleteLeftovers("~qkw"), 3);
    for (const Entry& e : files) {
        EXPECT_EQ(fs::exists(private_path_ + "/" + e.name), !e.deleted_by_tilde_prefix) << e.name;
    }
    EXPECT_TRUE(fs::is_directory(private_path_ + "/~qkwfolder"));
    EXPECT_TRUE(fs::is_symlink(private_path_ + "/~qkwlink"));
    EXPECT_EQ(ReadFile(outside), "keep");

    // The prefix must stand at the start, so x~qkw.tmp stays and only qkw2.tmp goes.
    EXPECT_EQ(folder->DeleteLeftovers("qkw"), 1);
    EXPECT_FALSE(fs::exists(private_path_ + "/qkw2.tmp"));
    EXPECT_EQ(folder->DeleteLeftovers("qkw"), 0);
}

TEST_F(TemporaryFolderTest, DeletesOneFileByName) {
    auto folder = OpenPrivate();
    ASSERT_NE(folder, nullptr);
    ASSERT_TRUE(folder->CreateFile("qkw0002.tmp"));
    EXPECT_TRUE(folder->DeleteFile("qkw0002.tmp"));
    EXPECT_FALSE(folder->DeleteFile("qkw0002.tmp"));
    WriteFile(scratch_ + "/victim", "x");
    EXPECT_FALSE(folder->DeleteFile("../victim"));
    EXPECT_TRUE(fs::exists(scratch_ + "/victim"));
}

TEST(TemporaryFolderDefaultTest, LivesUnderTheRuntimeFolderOrTheUsersCacheNeverTmp) {
    const std::string own = "/vardo-speedline-" + std::to_string(geteuid());
    struct Case {
        const char* runtime;
        const char* cache;
        const char* home;
        std::string path;
    };
    // Each row gives the three variables in order of preference. An empty or relative value is
    // passed over like an unset one, and HOME gets /.cache added.
    const Case cases[] = {
        {"/run/user/1234", "/c", "/h", "/run/user/1234" + own},
        {"relative/dir", "/c", "/h", "/c" + own},
        {nullptr, "/c", "/h", "/c" + own},
        {nullptr, nullptr, "/h", "/h/.cache" + own},
        {"", "relative", "/h", "/h/.cache" + own},
    };
    const char* names[] = {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "HOME"};
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        // Copies the text, because a later setenv may invalidate the pointer, and keeps unset
        // apart from set but empty.
        saved.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    for (const Case& c : cases) {
        const char* values[] = {c.runtime, c.cache, c.home};
        for (size_t i = 0; i < 3; ++i) {
            if (values[i] != nullptr) {
                setenv(names[i], values[i], 1);
            } else {
                unsetenv(names[i]);
            }
        }
        // EXPECT rather than ASSERT, since leaving early would skip the restoring loop below and
        // hand the changed environment to later tests.
        EXPECT_EQ(PosixTemporaryFolder::DefaultPath(), c.path) << (c.runtime ? c.runtime : "(unset)");
    }
    for (size_t i = 0; i < 3; ++i) {
        if (saved[i]) {
            setenv(names[i], saved[i]->c_str(), 1);
        } else {
            unsetenv(names[i]);
        }
    }
}

TEST_F(TemporaryFolderTest, AnInstalledFolderIsTheProcesssFolderForAScope) {
    auto folder = OpenPrivate();
    ASSERT_NE(folder, nullptr);
    // Declared after the folder, so the scope ends first and the folder lives for as long as it is
    // installed.
    ScopedTemporaryFolder scope(*folder);
    EXPECT_EQ(TemporaryFiles(), folder.get());
}

}  // namespace
}  // namespace vardo::platform
