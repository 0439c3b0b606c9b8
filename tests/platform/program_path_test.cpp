/*
 * Checks that ProgramPath gives an absolute path to an existing file; the expected name ties this
 * test to the platform_tests binary.
 */
#include "platform/program_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vardo::platform {
namespace {

TEST(ProgramPathTest, NamesTheRunningProgramsFile) {
    const std::string path = ProgramPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_EQ(path.substr(path.rfind('/') + 1), "platform_tests");
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
}

}  // namespace
}  // namespace vardo::platform
