#pragma once
// Programs registered for the title: a command line stored under the title's
// registry key ("Autorun Program", read at start; "Ylmplay Program", read
// when Play is pressed), started in place of what the launcher would do.
//
// The value is split into words, and its first word must name an executable
// regular file by an absolute path; the words become the program's argument
// vector, with no shell in between. A value naming the launcher's own file,
// by whatever spelling or link and with whatever arguments, starts nothing,
// so the launcher cannot start itself in a loop. A value may still reach the
// launcher through another program (a wrapper such as env, or a script), so
// what a value starts finds kHandedOverVariable in its environment, and a
// launcher started so starts no registered program in its turn.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/base/launcher_texts.h"
#include "setup/base/program_start.h"

namespace vardo::setup {

inline constexpr const char* kHandedOverVariable = "VARDO_SETUP_HANDED_OVER";

// The words of a command line: split at blanks (spaces and tabs), where a
// pair of double quotes groups a word holding blanks ("C:\My Programs\x" or
// a"b c"d, which is the word ab cd). The quotes themselves are dropped; a
// quote left open runs to the end of the line. An empty line has no words.
std::vector<std::string> SplitCommandLine(std::string_view line);

// The host path of the file a command's first word names, when it is an
// executable regular file: the word must be an absolute host path, or a
// Windows path on a mapped drive ("C:\..."), resolved through the path
// mapper. Nothing for a relative word, a missing file, a folder, or a file
// that may not be executed.
std::optional<std::string> ExecutableProgramFile(std::string_view word);

// Whether two paths lead to the same file (device and inode, links followed).
bool IsSameFile(const std::string& a, const std::string& b);

// The title's key: Software\<common string 17>\<block string 28>.
std::string TitleKeyPath(const LauncherTexts& texts);

// Starts the program registered under the value name of the title's key;
// `own_program` is the launcher's own file. Answers whether a program was
// started; nothing is started when the value is missing or empty, names the
// launcher (or the launcher's own file is unknown), or names no executable
// file, when this launcher was itself started from a registered value, and
// when the start fails.
bool StartRegisteredProgram(const LauncherTexts& texts, std::string_view value_name, ProgramStarter& starter,
                            const std::string& own_program);

}  // namespace vardo::setup
