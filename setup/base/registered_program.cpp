#include "setup/base/registered_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/paths.h"
#include "setup/base/launcher_strings.h"
#include "setup/base/registry.h"

namespace vardo::setup {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "/..." or "X:\..." ("X:/..."): a path that does not depend on a current folder.
bool IsAbsoluteWord(std::string_view word) {
    if (!word.empty() && word.front() == '/') return true;
    return word.size() >= 3 && IsDriveLetter(word[0]) && word[1] == ':' && (word[2] == '\\' || word[2] == '/');
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
            in_word = true;  // "" is an empty word
        } else if (IsBlank(c) && !quoted) {
            if (in_word) words.push_back(std::move(word));
            word.clear();
            in_word = false;
        } else {
            word.push_back(c);
            in_word = true;
        }
    }
    if (in_word) words.push_back(std::move(word));
    return words;
}

std::optional<std::string> ExecutableProgramFile(std::string_view word) {
    if (!IsAbsoluteWord(word) || word.find('\0') != std::string_view::npos) return std::nullopt;
    const std::optional<std::string> host = platform::Paths().ToHost(word);
    struct stat info {};
    if (!host || ::stat(host->c_str(), &info) != 0 || !S_ISREG(info.st_mode) || ::access(host->c_str(), X_OK) != 0) {
        return std::nullopt;
    }
    return host;
}

bool IsSameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

namespace {

// Whether the program may be the launcher's own file.
bool MayBeOwnProgram(const std::string& program, const std::string& own_program) {
    struct stat own {};
    // A launcher that cannot find its own file cannot tell that it is not
    // the one named, and a launcher starting itself never ends.
    if (own_program.empty() || ::stat(own_program.c_str(), &own) != 0) return true;
    return IsSameFile(program, own_program);
}

}  // namespace

std::string TitleKeyPath(const LauncherTexts& texts) {
    return "Software\\" + texts.Common(common_string::kPublisherWord) + "\\" +
           texts.Block(block_string::kTitleKeyWord);
}

bool StartRegisteredProgram(const LauncherTexts& texts, std::string_view value_name, ProgramStarter& starter,
                            const std::string& own_program) {
    if (std::getenv(kHandedOverVariable) != nullptr) return false;
    const std::optional<std::string> value = ReadMachineValue(TitleKeyPath(texts), value_name);
    // A word cut short at a NUL would name another file than the one checked.
    if (!value || value->find('\0') != std::string::npos) return false;
    std::vector<std::string> words = SplitCommandLine(*value);
    if (words.empty()) return false;
    const std::optional<std::string> program = ExecutableProgramFile(words.front());
    if (!program || MayBeOwnProgram(*program, own_program)) return false;
    words.front() = *program;
    // The child inherits the mark with the environment; this launcher ends
    // after a hand-over, and takes the mark back when the start failed.
    ::setenv(kHandedOverVariable, "1", 1);
    const bool started = starter.Start(words).has_value();
    if (!started) ::unsetenv(kHandedOverVariable);
    return started;
}

}  // namespace vardo::setup
