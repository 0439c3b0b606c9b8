#pragma once
// The easel's catalogue below its data root: the easel's users (not the
// title's players), each with a folder "usr" + five or more hexadecimal
// digits holding the user's drawings and their index, and the quick-start
// drawings of each product family that come with the title.
//
// The users' list is read once, when the catalogue is made, and written
// whole after each change; a user's index is read by every operation that
// needs it and written whole when it changes. An operation takes effect
// only once its index is written: the list in memory stays as the file has
// it. A damaged index (catalogue_files.h) is never written again, so an
// operation that would write it does nothing.
//
// Names that come from index files are used only in the form the easel
// writes them: a user's folder only as "usr" and hexadecimal digits, a
// drawing's file only as a plain file name. An entry with another name
// stays in its list, but it opens, saves and deletes nothing, so nothing
// outside a user's own folder is ever reached through an index.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "easel/catalogue/catalogue_files.h"
#include "easel/document/easel_document.h"

namespace vardo {

class EaselCatalogue {
public:
    static constexpr size_t kLongestUserName = 32;
    static constexpr std::string_view kUserListName = "users.idx";

    // ValidateUserName's answers.
    static constexpr int32_t kNewName = 0;
    static constexpr int32_t kNameExists = 1;
    static constexpr int32_t kNotALetter = 2;
    static constexpr int32_t kBadLength = 3;

    // Reads the users' list below the root; without a root (empty) there
    // are no users and nothing is written.
    explicit EaselCatalogue(std::string data_root);

    const std::string& DataRoot() const { return root_; }
    // The users' list did not read to its end: it is kept as it is.
    bool UserListIsDamaged() const { return users_.damaged; }

    // ---- Users ----
    std::vector<std::string> ListUsers() const;
    // Takes the next user number (never lowered, so no folder name comes
    // back), appends the name with the folder made from the number, writes
    // the list, then makes the folder. Any name the list can hold back is
    // taken (ValidateUserName is the title's check); one it cannot
    // (IndexCanHoldName: a control character, say) is refused.
    void AddUser(std::string_view name);
    // 0 renamed, 1 refused: the new name must be valid and new, the old one
    // must exist. The first user of the old name takes the new one and
    // keeps the folder.
    int32_t RenameUser(std::string_view old_name, std::string_view new_name);
    // Removes the first user of the name from the list and writes it; only
    // then are the entries of the user's folder deleted as files (a
    // sub-folder stays, and with it the folder) and the folder removed.
    void DeleteUser(std::string_view name);
    // kBadLength for an empty name or one longer than 32 bytes, kNotALetter
    // when the first byte is no letter of the C locale, kNameExists for a
    // name in the list (byte for byte), else kNewName.
    int32_t ValidateUserName(std::string_view name) const;

    // ---- A user's drawings ----
    // The art names in index order; none for an unknown user.
    std::vector<std::string> ListSavedArt(std::string_view user) const;
    // The drawing file of the user's art name (the first equal one); empty
    // when the user or the name is unknown or the index names no file the
    // easel would write.
    std::string UserArtPath(std::string_view user, std::string_view art_name) const;
    // Saves the drawing as the user's drawing of the art name: over that
    // entry's file when the name is in the index (its class and code must
    // be the drawing's), else as a new file "%08x.esl" of the index's next
    // number, written before the index names it. 1 when the drawing and any
    // index change are on disk, 0 when nothing was saved (an unknown user,
    // a name an index line cannot hold, another class or code, a damaged
    // index that would have to be written, a write that failed).
    int32_t SaveUserArt(std::string_view user, std::string_view art_name, EaselDocument& drawing);
    // Removes the art name's entry and writes the index back with the same
    // next number; only then is the drawing file deleted.
    void DeleteUserArt(std::string_view user, std::string_view art_name);
    // The easel code the drawing file stores; 0 when unknown.
    int32_t EaselOfUserArt(std::string_view user, std::string_view art_name) const;

    // ---- Quick-start drawings ----
    // The display names of every quick-start index of the class's folder,
    // the indexes in the listing's order, the names in file order.
    std::vector<std::string> ListQuickStart(int32_t easel_class) const;
    // The drawing file of the first display name equal to the name (in the
    // same order); empty when none is, or when its file name is not plain.
    std::string QuickStartPath(int32_t easel_class, std::string_view name) const;
    int32_t EaselOfQuickStart(int32_t easel_class, std::string_view name) const;

    // "usr" and five to eight lower-case hexadecimal digits, as AddUser makes them.
    static bool IsUserFolderName(std::string_view folder);

private:
    // The user of the name whose folder the easel would have made; none otherwise.
    const EaselUser* FindUser(std::string_view name) const;
    std::string UserFolderPath(const EaselUser& user) const;
    std::string UserIndexPath(const EaselUser& user) const;
    // A drawing file in the user's folder; empty for a name that is not
    // plain or that is the user's index (or its replacement).
    std::string DrawingPath(const EaselUser& user, std::string_view file_name) const;
    // The list written whole; only then is it the catalogue's.
    bool CommitUserList(UserList list);
    // The quick-start indexes of the class's folder, in the listing's order.
    std::vector<QuickStartIndex> QuickStartIndexes(int32_t easel_class) const;

    std::string root_;
    UserList users_;
};

}  // namespace vardo
