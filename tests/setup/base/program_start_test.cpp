/*
 * Checks starting, reaping and finding programs with real processes and files. The started child
 * is a helper that writes its session id and arguments to the file named by its first argument;
 * AwaitRecord polls for that file and parses it, so a test sees what really reached the child. The
 * PATH test changes the environment and working directory of the whole process and sets both again
 * at its end.
 */
#include "setup/base/program_start.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_root.h"

namespace vardo::setup {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kPatience = 20s;  // generous: sanitizer builds start slowly

struct Record {
    // No process has session -1, so an unfilled record cannot match a child.
    pid_t session = -1;
    std::vector<std::string> arguments;
};

// What record_arguments wrote, once it has: waits for the file within the
// patience, reaping the children that end meanwhile.
std::optional<Record> AwaitRecord(const fs::path& file) {
    // A steady clock keeps the wait unaffected by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // Existence is enough to wait for: the helper writes under another name and renames the
    // finished file, so it is never seen half written.
    while (!fs::exists(file)) {
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(10ms);
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Record record;
    const size_t line_end = text.find('\n');
    record.session = static_cast<pid_t>(std::stol(text.substr(0, line_end)));
    // A NUL ends each argument rather than separating two, so empty ones survive: after the first
    // line, "a", NUL, NUL reads as "a" and "".
    for (size_t at = line_end + 1; at < text.size();) {
        const size_t end = text.find('\0', at);
        record.arguments.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return record;
}

class ProgramStartTest : public ::testing::Test {
protected:
    fs::path Output() const { return root_.Path() / "arguments"; }

    test_support::TempRoot root_;
    // Declared after root_, so it is destroyed first, while the folder the children write to is
    // still there.
    SpawnedPrograms programs_;
};

TEST_F(ProgramStartTest, ArgumentsArriveAsGivenInASessionOfTheirOwn) {
    // A shell would split, unquote, expand or drop each of these.
    const std::vector<std::string> given = {"two words", "\"quoted\"", "$HOME", "a;b", "*", "", "back\\slash"};
    // The first two words are the program and its output file; the helper records only what
    // follows them.
    std::vector<std::string> arguments = {VARDO_RECORD_ARGUMENTS_PATH, Output().string()};
    arguments.insert(arguments.end(), given.begin(), given.end());
    const std::optional<pid_t> pid = programs_.Start(arguments);
    ASSERT_TRUE(pid.has_value());
    EXPECT_TRUE(programs_.IsRunning(*pid));

    const std::optional<Record> record = AwaitRecord(Output());
    ASSERT_TRUE(record.has_value()) << "the helper did not write its record";
    EXPECT_EQ(record->arguments, given) << "no shell read them";
    EXPECT_EQ(record->session, *pid) << "it leads a session of its own";
    EXPECT_NE(record->session, ::getsid(0));
}

TEST_F(ProgramStartTest, WhatCannotBeExecutedStartsNothing) {
    const fs::path not_executable = root_.Write("script", "#!/bin/sh\n");
    // Without any execute bit even root cannot execute the file.
    fs::permissions(not_executable, fs::perms::owner_read | fs::perms::owner_write);
    const std::vector<std::vector<std::string>> cases = {
        {(root_.Path() / "missing").string()},
        {not_executable.string()},
        {root_.Path().string()},
        {""},
        {},
    };
    for (const std::vector<std::string>& arguments : cases) {
        // front() on an empty vector is undefined, so the last case needs its own label.
        SCOPED_TRACE(arguments.empty() ? "no arguments" : arguments.front());
        EXPECT_FALSE(programs_.Start(arguments).has_value());
    }
    EXPECT_TRUE(programs_.TakeEnded().empty()) << "no child was kept";
}

TEST_F(ProgramStartTest, AChildThatEndedIsReapedAndLeavesNoZombie) {
    const std::optional<pid_t> pid = programs_.Start({VARDO_RECORD_ARGUMENTS_PATH, Output().string()});
    ASSERT_TRUE(pid.has_value());
    // The rename is the helper's last step, so once the record is there only its exit is left to
    // wait for.
    ASSERT_TRUE(AwaitRecord(Output()).has_value());

    std::vector<SpawnedPrograms::Ended> ended;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // The record can appear shortly before the process has ended, so a first empty answer is no
    // failure.
    while (ended.empty() && std::chrono::steady_clock::now() < deadline) {
        ended = programs_.TakeEnded();
        if (ended.empty()) std::this_thread::sleep_for(10ms);
    }
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended.front().pid, *pid);
    // The status is in the form wait() gives; WEXITSTATUS means something only once WIFEXITED
    // holds.
    EXPECT_TRUE(WIFEXITED(ended.front().status) && WEXITSTATUS(ended.front().status) == 0);
    EXPECT_FALSE(programs_.IsRunning(*pid));
    // Signal 0 delivers nothing and only checks that the process exists.
    EXPECT_NE(::kill(*pid, 0), 0) << "a zombie would still take a signal";
    EXPECT_EQ(errno, ESRCH);
}

TEST_F(ProgramStartTest, AProgramIsFoundInTheAbsoluteFoldersOfPathAsAnExecutableFile) {
    const auto program = [this](const std::string& relative, fs::perms perms) {
        const fs::path file = root_.Write(relative, "#!/bin/sh\n");
        fs::permissions(file, perms);
        return file;
    };
    program("plain/xdg-open", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directories(root_.Path() / "folder/xdg-open");
    program("relative/xdg-open", fs::perms::owner_all);
    const fs::path found = program("found/xdg-open", fs::perms::owner_all);
    program("later/xdg-open", fs::perms::owner_all);

    const char* saved = std::getenv("PATH");
    // Copied, because changing PATH below may invalidate the pointer from getenv.
    const std::string saved_path = saved != nullptr ? saved : "";
    const std::string current = fs::current_path().string();
    // From here "relative/xdg-open" would resolve to a real executable, so the search must skip
    // that entry on purpose. The empty entry after it traditionally means the current folder.
    fs::current_path(root_.Path());
    ::setenv("PATH",
             ("relative::" + (root_.Path() / "plain").string() + ":" + (root_.Path() / "folder").string() + ":" +
              (root_.Path() / "found/").string() + ":" + (root_.Path() / "later").string())
                 .c_str(),
             1);
    // The entry "found/" ends in a slash, yet the result has just one there. The equally good file
    // in "later" loses to the earlier folder.
    EXPECT_EQ(FindProgramOnPath("xdg-open"), found.string()) << "not the relative one, the file, nor the folder";
    EXPECT_EQ(FindProgramOnPath("missing"), std::nullopt);
    // Joined to the folder "plain", this name would reach an existing executable, so the name
    // itself is refused.
    EXPECT_EQ(FindProgramOnPath("../found/xdg-open"), std::nullopt);
    EXPECT_EQ(FindProgramOnPath(""), std::nullopt);
    ::unsetenv("PATH");
    EXPECT_EQ(FindProgramOnPath("xdg-open"), std::nullopt);
    ::setenv("PATH", saved_path.c_str(), 1);
    // Later tests in this process would otherwise run from this test's folder.
    fs::current_path(current);
}

}  // namespace
}  // namespace vardo::setup
