/*
 * Checks that script values stored under a file name and a key outlive the in-memory state, and
 * that failed or refused calls leave earlier files intact. The tests call the two built-ins
 * directly through Store and Fetch, which reach the dictionaries PersistentValueFile keeps loaded
 * for the whole process. Because that state is shared, the fixture clears it around each test, and
 * Restart clears it midway so that the next Fetch has to read from disk. Files live under a
 * temporary root, where tests compare their bytes with kScoresFile or plant damaged ones. Save
 * failures are provoked in child processes or with directories placed in the way.
 */
#include "engine/runtime/script/persistent_values.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/script/collection.h"
#include "engine/runtime/io/file_system.h"
#include "engine/runtime/script/value_dictionary.h"
#include "platform/paths.h"
#include "tests/support/bytecode_builder.h"
#include "tests/support/script_fakes.h"
#include "tests/support/temp_root.h"
#include "tests/support/unprivileged.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using test_support::ChildVerdict;
using test_support::TempRoot;

ScriptValue F(double x) { return ScriptValue::OfFloat(x); }
// Takes an int rather than a bool so that tests can build a bool value such as 2, which is neither
// false nor exactly 1.
ScriptValue B(int32_t x) { return ScriptValue::OfBool(x); }
ScriptValue S(const char* text) {
    ScriptValue value;
    value.SetString(text);
    return value;
}

// The file "scores" holding the str key "best" with the float 12.0.
const char* const kScoresFile =
    "12 00 04 00 06 00 00 00 73 63 6F 72 65 73 "
    "04 00 01 00 00 00 "
    "02 00 06 03 00 04 00 62 65 73 74 "
    "02 00 01 09 00 00 00 00 00 00 00 28 40";

std::string HexOf(const std::string& bytes) {
    return bytecode::Hex(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// Steps three characters at a time, two digits and a space. The last pair needs no space after it:
// "12 00" has five characters, so i takes 0 and 3 and gives two bytes.
std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 3) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

class PersistentValuesTest : public ::testing::Test {
protected:
    // The loaded dictionaries are process-wide, so values left by an earlier test would otherwise
    // answer a Fetch here without any file being read.
    void SetUp() override { PersistentValueFile::ClearAll(); }
    void TearDown() override { PersistentValueFile::ClearAll(); }

    // The host file of a persistent value file's name.
    static fs::path FileOf(const char* name) {
        return *platform::Paths().ToHost(TitleFolderPath(name).View());
    }

    static void WriteFile(const char* name, const std::string& bytes) {
        // The folder may not exist yet, as when a test plants a file before any Store. The stream
        // is a temporary, so it is flushed and closed at the end of its statement and the next
        // Fetch sees all the bytes.
        const fs::path path = FileOf(name);
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(),
                                                                     static_cast<std::streamsize>(bytes.size()));
    }

    // Passes any number of arguments, so tests can also try counts the built-in refuses.
    static ScriptValue Store(std::vector<ScriptValue> arguments) {
        ScriptValue result;
        BuiltinStorePersistentValue(result, static_cast<uint16_t>(arguments.size()), arguments.data());
        return result;
    }
    // Leaves out the fourth argument, the save flag; with three arguments the built-in saves at
    // once and answers true only if that worked.
    static ScriptValue Store(const char* name, const ScriptValue& key, const ScriptValue& value) {
        return Store({S(name), key, value});
    }
    static ScriptValue Fetch(const char* name, const ScriptValue& key, const ScriptValue& fallback) {
        const ScriptValue arguments[] = {S(name), key, fallback};
        ScriptValue result;
        BuiltinFetchPersistentValue(result, 3, arguments);
        return result;
    }
    // A lone bool false makes the store built-in drop all loaded dictionaries. It answers false
    // even then, so the loaded count is what shows that it worked. Values not saved before this
    // are lost.
    static void Restart() {
        EXPECT_EQ(Store({B(0)}), B(0));
        EXPECT_EQ(PersistentValueFile::LoadedCount(), 0);
    }

    // Being a member, it is built before SetUp and destroyed after TearDown, so the folder exists
    // for as long as dictionaries are loaded.
    TempRoot root_;
};

TEST(ValueDictionaryTest, KeysKeepTheirFirstOrderAndTakeNewValues) {
    ValueDictionary values;
    values.Set(S("a"), F(1));
    values.Set(F(2), F(2));
    values.Set(S("a"), F(3));
    ASSERT_EQ(values.Count(), 2);
    EXPECT_EQ(values.KeyAt(0), S("a"));
    EXPECT_EQ(values.ValueAt(0), F(3));
    // Find counts from 1 and keeps 0 for a missing key, while KeyAt and ValueAt count from 0: the
    // key at index 1 is found as 2.
    EXPECT_EQ(values.Find(F(2)), 2);
    EXPECT_EQ(values.Find(F(4)), 0);
    EXPECT_EQ(values.Get(F(4)), nullptr);
}

// Keys match only with the same type and value.
TEST(ValueDictionaryTest, KeysOfAnotherTypeAreOtherKeys) {
    ValueDictionary values;
    values.Set(F(1.0), S("float"));
    for (const ScriptValue& other : {B(1), S("1"), ScriptValue::OfActorId(1), ScriptValue::OfPtok(1)}) {
        EXPECT_EQ(values.Get(other), nullptr) << ScriptValueDebugText(other);
    }
    values.Set(ScriptValue::OfActorId(7), F(1));
    values.Set(S("7"), F(2));
    EXPECT_EQ(values.Count(), 3);
    ASSERT_NE(values.Get(ScriptValue::OfActorId(7)), nullptr);
    EXPECT_EQ(*values.Get(ScriptValue::OfActorId(7)), F(1));
}

TEST_F(PersistentValuesTest, ValuesOutliveARestart) {
    EXPECT_EQ(Store("scores", S("best"), F(12.0)), B(1));
    EXPECT_EQ(Fetch("scores", S("best"), F(0.0)), F(12.0));
    EXPECT_TRUE(fs::exists(FileOf("scores")));

    Restart();
    EXPECT_EQ(Fetch("scores", S("best"), F(0.0)), F(12.0)) << "read back from the file";
    EXPECT_EQ(Fetch("scores", S("worst"), F(-1.0)), F(-1.0)) << "a key the file does not hold";
    EXPECT_EQ(Fetch("nothing", S("best"), S("none")), S("none")) << "a file that does not exist";
    EXPECT_EQ(PersistentValueFile::LoadedCount(), 1) << "a missing file is not created by a read";
}

TEST_F(PersistentValuesTest, TheFileHoldsTheNameAndThePairs) {
    ASSERT_EQ(Store("scores", S("best"), F(12.0)), B(1));
    EXPECT_EQ(HexOf(TempRoot::Read(FileOf("scores"))), kScoresFile);
    EXPECT_FALSE(fs::exists(FileOf("scores").string() + std::string(kReplacementSuffix)));

    // And such a file, written by anyone, reads back, under its own name only.
    Restart();
    WriteFile("scores", FromHex(kScoresFile));
    // The bytes name "scores" inside, so under the file name "other" they do not count and the
    // fetch below gives its default.
    WriteFile("other", FromHex(kScoresFile));
    EXPECT_EQ(Fetch("scores", S("best"), F(0.0)), F(12.0));
    EXPECT_EQ(Fetch("other", S("best"), F(0.0)), F(0.0));
}

TEST_F(PersistentValuesTest, WithoutSavingAValueStaysInMemoryOnly) {
    ASSERT_EQ(Store("scores", S("best"), F(12.0)), B(1));
    // Only a bool of exactly 1 asks for a save.
    for (const ScriptValue& save : {B(0), B(2), F(1.0)}) {
        // The answer tells whether a save succeeded, not whether the value was taken: here it is
        // false although 5.0 is kept in memory. The float 1.0 is no bool, so it does not ask for a
        // save either.
        EXPECT_EQ(Store({S("scores"), S("best"), F(5.0), save}), B(0)) << ScriptValueDebugText(save);
        EXPECT_EQ(Fetch("scores", S("best"), F(0.0)), F(5.0));
        EXPECT_EQ(HexOf(TempRoot::Read(FileOf("scores"))), kScoresFile);
    }
    // Drops the unsaved 5.0, so the next fetch finds the 12.0 still in the file.
    Restart();
    EXPECT_EQ(Fetch("scores", S("best"), F(0.0)), F(12.0));

    // A later save writes what was kept in memory too.
    EXPECT_EQ(Store({S("scores"), S("laps"), F(3.0), B(0)}), B(0));
    EXPECT_EQ(Store({S("scores"), S("best"), F(9.0), B(1)}), B(1));
    Restart();
    EXPECT_EQ(Fetch("scores", S("laps"), F(0.0)), F(3.0));
    EXPECT_EQ(Fetch("scores", S("best"), F(0.0)), F(9.0));
}

TEST_F(PersistentValuesTest, KeysOfEveryTypeSurviveAndStayApart) {
    Collection list;
    list.AppendCopy(F(1));
    list.AppendCopy(S("x"));
    // Several keys stand for 1 in different types. Each is stored with its own index, so a mix-up
    // shows in the number: the bool must give 1.0, and 0.0 would mean it was taken for the float.
    // The collection read back from the file must match by its content.
    const ScriptValue keys[] = {F(1.0), B(1), S("1"), ScriptValue::OfActorId(1), ScriptValue::OfTime(Time(1.0)),
                                ScriptValue::OfCollection(list)};
    for (size_t i = 0; i < std::size(keys); ++i) {
        ASSERT_EQ(Store("keys", keys[i], F(static_cast<double>(i))), B(1));
    }
    Restart();
    for (size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(Fetch("keys", keys[i], F(-1)), F(static_cast<double>(i))) << ScriptValueDebugText(keys[i]);
    }
    EXPECT_EQ(Fetch("keys", B(0), F(-1)), F(-1));
    EXPECT_EQ(Fetch("keys", F(2.0), F(-1)), F(-1));
}

TEST_F(PersistentValuesTest, AStoredTextWithoutTextReadsBackAsAnEmptyText) {
    ASSERT_EQ(Store("texts", S("name"), S(nullptr)), B(1));
    Restart();
    const ScriptValue text = Fetch("texts", S("name"), F(0));
    ASSERT_EQ(text.GetType(), ScriptValueType::kStr);
    EXPECT_TRUE(text.GetString().HasText());
    EXPECT_EQ(text.GetString().Length(), 0);
}

// The renamed file still carries "scores" inside, so its old pair is not only unreadable but gone
// after the next save under the new name.
TEST_F(PersistentValuesTest, AFileUnderAnotherNameCountsAsAbsent) {
    ASSERT_EQ(Store("scores", S("best"), F(12.0)), B(1));
    Restart();
    fs::rename(FileOf("scores"), FileOf("renamed"));
    EXPECT_EQ(Fetch("renamed", S("best"), F(0.0)), F(0.0));
    // Storing starts an empty dictionary whose save replaces the file.
    EXPECT_EQ(Store("renamed", S("laps"), F(2.0)), B(1));
    Restart();
    EXPECT_EQ(Fetch("renamed", S("best"), F(0.0)), F(0.0));
    EXPECT_EQ(Fetch("renamed", S("laps"), F(0.0)), F(2.0));
}

// Every file cut short, and a few damaged ones, count as absent.
TEST_F(PersistentValuesTest, DamagedFilesCountAsAbsent) {
    const std::string whole = FromHex(kScoresFile);
    // Tries each length from 0 to 43 of the 44 bytes. Clearing first makes each round start from
    // its own file, and the default -1.0 differs from the stored 12.0, so a value taken from a cut
    // file would show.
    for (size_t length = 0; length < whole.size(); ++length) {
        PersistentValueFile::ClearAll();
        WriteFile("scores", whole.substr(0, length));
        EXPECT_EQ(Fetch("scores", S("best"), F(-1.0)), F(-1.0)) << "cut to " << length;
    }
    std::string negative_count = whole;
    negative_count[16] = '\xFF';
    negative_count[17] = '\xFF';
    negative_count[18] = '\xFF';
    negative_count[19] = '\xFF';
    std::string wrong_tag = whole;
    wrong_tag[0] = 0x0A;
    for (const std::string& damaged : {negative_count, wrong_tag}) {
        PersistentValueFile::ClearAll();
        WriteFile("scores", damaged);
        EXPECT_EQ(Fetch("scores", S("best"), F(-1.0)), F(-1.0));
    }
}

TEST_F(PersistentValuesTest, NamesThatAreNoPlainFileNameAreRefused) {
    const fs::path before = root_.Path();
    for (const char* name : {"", "a/b", "a\\b", "..", ".", "..\\up", "../up", "a..b", "C:x", "/tmp/x",
                             "scores.~new"}) {
        EXPECT_EQ(Store(name, S("k"), F(1)), B(0)) << name;
        // Without a save the answer is false for good names too, so only the fetch below proves
        // that the name was refused in memory as well. Two dots are refused even inside a name, as
        // in "a..b".
        EXPECT_EQ(Store({S(name), S("k"), F(1), B(0)}), B(0)) << name;
        EXPECT_EQ(Fetch(name, S("k"), F(7)), F(7)) << name << ": nothing kept in memory";
    }
    EXPECT_EQ(PersistentValueFile::LoadedCount(), 0);
    // Folders may have been made, but no refused name may leave a regular file under the root.
    for (const auto& entry : fs::recursive_directory_iterator(before)) {
        EXPECT_FALSE(entry.is_regular_file()) << entry.path();
    }
}

TEST_F(PersistentValuesTest, OtherArgumentsStoreNothing) {
    const ScriptValue not_a_name = ScriptValue::OfActorId(3);
    EXPECT_EQ(Store({not_a_name, S("k"), F(1)}), B(0));
    EXPECT_EQ(Store({B(1)}), B(0)) << "only false clears";
    EXPECT_EQ(Store({F(0)}), B(0));
    EXPECT_EQ(Store({S("scores"), S("k")}), B(0));
    EXPECT_EQ(Store({S("scores"), S("k"), F(1), B(1), B(1)}), B(0));
    EXPECT_EQ(Store({}), B(0));
    EXPECT_EQ(PersistentValueFile::LoadedCount(), 0);

    // Clearing and refusing both answer false, so a dictionary is loaded first: the count staying
    // at 1 tells the two apart.
    ASSERT_EQ(Store("scores", S("k"), F(1)), B(1));
    EXPECT_EQ(Store({B(1)}), B(0));
    EXPECT_EQ(PersistentValueFile::LoadedCount(), 1) << "bool true does not clear";

    // 27 with another count leaves the result alone; a name that is no str
    // gives the default.
    const ScriptValue two[] = {S("scores"), S("k")};
    // Filled beforehand so that a write to the result would be seen.
    ScriptValue untouched = F(42);
    BuiltinFetchPersistentValue(untouched, 2, two);
    EXPECT_EQ(untouched, F(42));
    const ScriptValue odd[] = {not_a_name, S("k"), F(8)};
    ScriptValue result;
    BuiltinFetchPersistentValue(result, 3, odd);
    EXPECT_EQ(result, F(8));
}

// Runs the body in a child process whose files cannot grow past `bytes`
// (writes beyond fail as on a full disk); true from the body passes.
ChildVerdict RunWithFileSizeLimit(rlim_t bytes, const std::function<bool()>& body) {
    const pid_t child = fork();
    if (child < 0) return ChildVerdict::kFailed;
    if (child == 0) {
        // By default this signal kills the process at the limit; ignored, it lets the write return
        // an error that the save can handle.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
        // _exit skips the exit handlers and stream flushing inherited from the parent, which must
        // run only there.
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return ChildVerdict::kFailed;
    return WEXITSTATUS(status) == 0 ? ChildVerdict::kPassed : ChildVerdict::kFailed;
}

// A save that cannot finish answers false, keeps the new value in memory and
// leaves the old file whole.
TEST_F(PersistentValuesTest, AFailedSaveKeepsTheOldFile) {
    ASSERT_EQ(Store("scores", S("best"), F(12.0)), B(1));
    const fs::path file = FileOf("scores");
    const fs::path replacement = file.string() + std::string(kReplacementSuffix);

    // The new file cannot be made.
    fs::create_directory(replacement);
    EXPECT_EQ(Store("scores", S("best"), F(13.0)), B(0));
    EXPECT_EQ(Fetch("scores", S("best"), F(0.0)), F(13.0));
    EXPECT_EQ(HexOf(TempRoot::Read(file)), kScoresFile);
    fs::remove(replacement);

    // The disk is full: only the flush and the close find out.
    const ChildVerdict verdict = RunWithFileSizeLimit(16, [] {
        return Store("scores", S("best"), F(14.0)) == B(0) && Fetch("scores", S("best"), F(0.0)) == F(14.0);
    });
    EXPECT_EQ(verdict, ChildVerdict::kPassed);
    EXPECT_EQ(HexOf(TempRoot::Read(file)), kScoresFile);
    EXPECT_FALSE(fs::exists(fs::symlink_status(replacement))) << "the failed new file is removed";

    // The old file cannot be replaced.
    PersistentValueFile::ClearAll();
    ASSERT_EQ(Store("locked", S("best"), F(1.0)), B(1));
    const fs::path locked = FileOf("locked");
    fs::remove(locked);
    // A directory with something in it cannot be replaced by renaming a file onto it, so the save
    // fails at its last step, after the new file was written.
    fs::create_directories(locked / "inside");
    EXPECT_EQ(Store("locked", S("best"), F(2.0)), B(0));
    EXPECT_TRUE(fs::is_directory(locked / "inside"));
    EXPECT_FALSE(fs::exists(locked.string() + std::string(kReplacementSuffix)));

    Restart();
    EXPECT_EQ(Fetch("scores", S("best"), F(0.0)), F(12.0));
}

TEST_F(PersistentValuesTest, AReadOnlyFolderFailsTheSave) {
    ASSERT_EQ(Store("scores", S("best"), F(12.0)), B(1));
    const fs::path file = FileOf("scores");
    test_support::GiveToUnprivileged(root_.Path());
    chmod(file.parent_path().c_str(), 0555);
    // Permission bits do not hold back root, so the body runs as an unprivileged user, who was
    // given the tree beforehand.
    const test_support::ChildVerdict verdict = test_support::RunUnprivileged([] {
        const bool refused = Store("scores", S("best"), F(13.0)) == B(0);
        const bool kept = Fetch("scores", S("best"), F(0.0)) == F(13.0);
        return refused && kept;
    });
    // Restored before the skip below can leave the test, so that the folder is writable again for
    // the cleanup.
    chmod(file.parent_path().c_str(), 0755);
    if (verdict == test_support::ChildVerdict::kCannotDropPrivileges) GTEST_SKIP() << "no unprivileged user";
    EXPECT_EQ(verdict, test_support::ChildVerdict::kPassed);
    EXPECT_EQ(HexOf(TempRoot::Read(file)), kScoresFile);
}

// Scripts reach both built-ins through the function table.
TEST_F(PersistentValuesTest, ScriptsCallTheBuiltinsByNumber) {
    test_support::ScriptFakes fakes;
    RegisterPersistentValueBuiltins(fakes.functions);
    using namespace bytecode;
    EXPECT_EQ(test_support::RunFunction(Block{ReturnValue(
                  CallFunction(26, {Str("laps"), Str("count"), Float(3.0)}))}),
              B(1));
    Restart();
    EXPECT_EQ(test_support::RunFunction(Block{ReturnValue(CallFunction(27, {Str("laps"), Str("count"), Float(0.0)}))}),
              F(3.0));

    // A table of 27 entries ends at number 26, so the store built-in fits and the fetch built-in,
    // number 27, must be left out rather than written past the end.
    test_support::FakeFunctionTable small(27);
    RegisterPersistentValueBuiltins(small);
    EXPECT_NE(small.FindFunction(26), nullptr);
    EXPECT_EQ(small.FindFunction(27), nullptr) << "outside the table";
}

}  // namespace
}  // namespace vardo
