#pragma once
// What the autorun dialog's Play and Help start: the player on the title's
// boot stream (or a program registered in its place), and the system's
// viewer on the help file.
//
// The launcher's current folder, as its lookups see it, is the title disc's
// root when the disc is found, else the launcher's own folder; ".." never
// climbs above a disc's root. So the boot stream is the disc's
// DATA\BOOT.STM when the disc holds it, else the DATA\BOOT.STM in the
// launcher folder's parent, else there is none; the help file is the disc's
// Vardo_Speedline.WRI, else the one in the launcher folder's parent. Names
// are resolved without regard to case, and the player gets the file's
// absolute host path (it has no current drive for "\DATA\BOOT.STM").
//
// The player is "Vardo_Speedline" in the install folder the settings file
// names, or, with nothing installed, the one beside the launcher: the
// disc's own program is a Windows program and is never started. It is
// started only when it is an executable regular file.

#include <functional>
#include <optional>
#include <string>

#include "platform/message_boxes.h"
#include "setup/base/launcher_texts.h"
#include "setup/base/program_start.h"
#include "setup/base/title_disc.h"

namespace vardo::setup {

// What Play and Help work with.
struct AutorunContext {
    const LauncherTexts& texts;
    const TitleDiscSearch& discs;
    ProgramStarter& starter;
    // The launcher's own program file (a host path).
    std::string own_program;
};

// The Retry/Cancel box that asks for the disc.
using AskForCdFunction = std::function<platform::MessageBoxAnswer()>;

// The title disc's root, as FindTitleCd finds it by the title's label.
std::optional<std::string> FindTitleDisc(const AutorunContext& context);

// Where the title's files are looked for: the disc's root, else the
// launcher folder's parent.
std::string TitleRoot(const AutorunContext& context);

// The host path of the regular file that a path of the table (common string
// `common_id`, its drive slot dropped) names under the title's root; none
// when there is none.
std::optional<std::string> FindTitleFile(const AutorunContext& context, uint32_t common_id);

// The host path of the boot stream the player is given; none without one.
std::optional<std::string> FindBootStream(const AutorunContext& context);

// The host path of the player to start, when it is an executable regular
// file; none otherwise.
std::optional<std::string> FindPlayer(const AutorunContext& context);

// Starts the player with the boot stream; while there is no player to
// start, asks for the disc, and looks again after Retry. Answers whether
// the player was started (a start that fails shows nothing).
bool PlayTitle(const AutorunContext& context, const AskForCdFunction& ask_for_cd);

// The program registered as "Ylmplay Program", else PlayTitle. Answers
// whether a program was started.
bool PlayEntry(const AutorunContext& context, const AskForCdFunction& ask_for_cd);

// The host path of the help file; none when there is none.
std::optional<std::string> FindHelpFile(const AutorunContext& context);

// Starts xdg-open (found on PATH) on the help file; nothing happens without
// it. Without a help file, asks for the disc, and looks again after Retry.
// Answers whether the viewer was started.
bool ShowHelp(const AutorunContext& context, const AskForCdFunction& ask_for_cd);

inline constexpr const char* kHelpViewer = "xdg-open";

// The text of the box that asks for the disc: block string 24 with the
// title's name.
std::string InsertDiscText(const LauncherTexts& texts);

}  // namespace vardo::setup
