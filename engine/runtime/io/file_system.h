#pragma once
// File-system helpers of the engine and the title: existence tests, deletion,
// folders, wildcard listing, copying, and the title's own folder under the
// Windows folder. Paths are Windows or host paths, mapped through
// platform::Paths(). A String path is passed as its View().

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/runtime/core/engine_string.h"
#include "platform/file_replacement.h"

namespace vardo {

// True when the file opens: access 0 for reading, 1 and 2 for reading and
// writing (the file must exist). Any other access answers false.
bool FileExists(std::string_view path, int32_t access);

// Deletes one file (never a folder).
bool DeleteFileAt(std::string_view path);
// Creates one folder, the user's alone (mode 0700); false when it exists
// already or cannot be made.
bool MakeDirectory(std::string_view path);
// Removes one empty folder.
bool RemoveDirectoryAt(std::string_view path);

// Deletes everything inside a folder, sub-folders emptied and removed in
// turn, in the order the file system gives the entries; the folder itself
// stays. The walk stops at the first entry that cannot go and answers false;
// true when every entry went (also for an empty folder). False when the
// folder cannot be read.
//
// A symbolic link is deleted as an entry and never walked into, so nothing
// outside the folder is touched; the folder itself must not be a link. An
// empty path and a root ("/", "C:\", "\") are refused with false.
bool DeleteDirectoryContents(std::string_view folder);

// Counts the files (not folders) whose names match the last component of a
// Windows wildcard pattern ("C:\WINDOWS\Pellam\*.car"), and, when `names` is
// given, appends each name to it. The count is 16-bit: the listing stops at
// 32767 names. 0 when nothing matches or the folder cannot be read.
//
// The title's owning name list is a later title-framework class; until then
// the names come back in a vector.
int16_t ListFiles(std::string_view pattern, std::vector<String>* names);

// Copies the source file over the destination in blocks of 1024 bytes,
// replacing the destination as ReplaceFileContents does: the copy goes to a
// new file beside it, renamed over it only once whole, so a link at the
// destination is replaced rather than written through, and a read-only
// destination is kept. `error`: 0 on success, 1 when the source does not
// open or the new file cannot be made, 3 when the copy fails part way (a
// block not written whole, a read error, the flush or the rename failing);
// the destination is then as it was.
bool CopyFileContents(std::string_view source, std::string_view destination, int32_t& error);

// Renames a file over another path, replacing a file there, in one step of
// the file system (both paths on one drive). False, with nothing changed,
// when the source is no file, or the destination is a folder or a file its
// owner made read-only, which are kept as they are.
bool RenameFile(std::string_view from, std::string_view to);
// Whether RenameFile would put a file at the path: nothing is there, or a
// file (or a link) that is not read-only. A set of renames checks each
// target first, so that none is replaced unless all can be.
bool CanRenameOnto(std::string_view path);

// The title's folder under the Windows folder, with a trailing backslash:
// "C:\WINDOWS\" + the title folder name + "\".
String TitleFolder();

// The title folder followed by the name, "C:\WINDOWS\Pellam\Vardo Speedline\NAMES";
// every level of the title folder is created first (failures ignored).
//
// Names come from scripts and records, so only a plain file name is joined
// (platform::IsPlainFileName): a name with a separator, a drive or "..", or
// an empty name, gives an empty path, which opens, lists and creates
// nothing, and no folder is created.
String TitleFolderPath(std::string_view name);

// Writes TitleFolderPath of the name into `out`; with `add_backslash` the
// result ends in "\" (for folder paths). A missing or empty name gives the
// title folder itself. A refused name gives an empty path, as above.
void MakeUserFilePath(String& out, const String& name, bool add_backslash);

// Creates each folder level of the path in turn (a "\" is appended when
// missing), ignoring failures; the drive's own folder is created with its
// parents. Always 1.
int32_t MakeDirectories(std::string_view path);

// Replaces the file at the path with the bytes, so that the file holds either
// all of its old contents or all of the new ones, never a part
// (platform/file_replacement.h): the bytes go to a new file beside it (the
// path followed by kReplacementSuffix; anything left under that name by an
// earlier failure is removed first), and only once written, flushed to the
// disk and closed is it renamed over the old one. The new file keeps the old
// one's mode, or is 0600; a file its owner made read-only is kept. On any
// failure the new file is removed, the old one is left as it was and the
// answer is false.
bool ReplaceFileContents(std::string_view path, const void* data, size_t size);

inline constexpr std::string_view kReplacementSuffix = platform::kReplacementSuffix;


}  // namespace vardo
