/*
 * Keeps the user list in memory and works on each user's drawings through an index read afresh
 * from disk. DeleteUser and the drawing operations start at FindUser, then build their paths with
 * UserFolderPath, UserIndexPath and DrawingPath, where an empty string means that there is no
 * usable path. A change to the user list is made on a copy, which replaces users_ only after
 * CommitUserList has written it. The order of disk writes matters: a new drawing is saved before
 * its index, and a deleted one leaves the index before its file goes.
 */
#include "easel/catalogue/easel_catalogue.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "easel/catalogue/index_text.h"
#include "easel/drawing_file/drawing_file.h"
#include "easel/folders/directory_listing.h"
#include "easel/folders/easel_folders.h"
#include "engine/runtime/io/file_system.h"
#include "platform/paths.h"

namespace vardo {
namespace {

constexpr std::string_view kUserFolderPrefix = "usr";
// Five is the least width that "%05x" in UserFolderNameOf writes, and eight is the most digits a
// 32-bit number needs. A change to that format must be made here too, or FindUser would turn away
// the new folders.
constexpr size_t kFewestFolderDigits = 5;
constexpr size_t kMostFolderDigits = 8;
constexpr std::string_view kIndexExtension = ".idx";

// The numbers of the files are "%ld" words of the file; they are counted on
// as the unsigned numbers their hexadecimal names show.
int32_t NumberAfter(int32_t number) { return static_cast<int32_t>(static_cast<uint32_t>(number) + 1); }

std::string UserFolderNameOf(int32_t number) {
    char name[16];
    // Number 26 gives "usr0001a". The longest result, "usrffffffff" for -1, takes 12 bytes with
    // its end mark and fits the buffer.
    std::snprintf(name, sizeof name, "usr%05x", static_cast<unsigned>(static_cast<uint32_t>(number)));
    return name;
}

std::string DrawingFileNameOf(int32_t number) {
    char name[16];
    std::snprintf(name, sizeof name, "%08x.esl", static_cast<unsigned>(static_cast<uint32_t>(number)));
    return name;
}

// Plain ranges do not depend on the current locale, and a byte above 127 is no letter whether char
// is signed or not.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsIndexFileName(std::string_view name) {
    // The size test must come first: for a shorter name the subtraction below would wrap around
    // and substr would throw.
    return name.size() >= kIndexExtension.size() &&
           platform::NamesEqualIgnoringCase(name.substr(name.size() - kIndexExtension.size()), kIndexExtension);
}

template <typename List, typename Name>
auto FindByName(List& list, std::string_view name, Name&& name_of) {
    // Names of users and drawings match byte for byte and the first match wins, unlike folder and
    // file names, which are compared without regard to case.
    return std::find_if(list.begin(), list.end(), [&](const auto& entry) { return name_of(entry) == name; });
}

// The first number from `number` on whose name no entry already holds. A
// hand-edited or re-made index can hold a next number that is already in
// use; the new entry would then share a folder or file with an old one, and
// deleting either would take the other's files too.
template <typename Entries, typename NameOfNumber, typename NameOfEntry>
int32_t FirstFreeNumber(int32_t number, const Entries& entries, NameOfNumber&& name_of_number,
                        NameOfEntry&& name_of_entry) {
    // With a next number of 5 and entries that hold usr00005 and usr00006, the walk tries 5 and 6
    // and returns 7.
    const auto taken = [&](int32_t candidate) {
        const std::string name = name_of_number(candidate);
        return std::any_of(entries.begin(), entries.end(), [&](const auto& entry) {
            return platform::NamesEqualIgnoringCase(name_of_entry(entry), name);
        });
    };
    // Each entry holds at most one number, so the walk ends within their count.
    while (taken(number)) number = NumberAfter(number);
    return number;
}

// The pointer leads into the index passed in, so the caller must keep that index alive and
// unchanged while using it.
const SavedArt* FindArt(const UserIndex& index, std::string_view art_name) {
    const auto found =
        FindByName(index.drawings, art_name, [](const SavedArt& art) -> const std::string& { return art.art_name; });
    return found == index.drawings.end() ? nullptr : &*found;
}

}  // namespace

EaselCatalogue::EaselCatalogue(std::string data_root) : root_(std::move(data_root)) {
    // A missing list reads as empty and undamaged, so the first AddUser can create the file.
    if (!root_.empty()) users_ = ReadUserList(EaselPath(root_, kUserListName));
}

bool EaselCatalogue::IsUserFolderName(std::string_view folder) {
    // On a name shorter than three bytes this substr gives just what is there, so the name fails
    // the test, and the substr after it is always in range.
    if (folder.substr(0, kUserFolderPrefix.size()) != kUserFolderPrefix) return false;
    const std::string_view digits = folder.substr(kUserFolderPrefix.size());
    if (digits.size() < kFewestFolderDigits || digits.size() > kMostFolderDigits) return false;
    // Only the lower-case digits that "%x" writes pass, so "usr0000A" is refused. FirstFreeNumber
    // still counts such a folder as taken, since it ignores case.
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// ---- Users ----

std::vector<std::string> EaselCatalogue::ListUsers() const {
    std::vector<std::string> names;
    for (const EaselUser& user : users_.users) names.push_back(user.name);
    return names;
}

void EaselCatalogue::AddUser(std::string_view name) {
    if (root_.empty() || users_.damaged || !IndexCanHoldName(name)) return;
    UserList list = users_;
    const int32_t number = FirstFreeNumber(list.next_number, list.users, UserFolderNameOf,
                                           [](const EaselUser& user) -> const std::string& { return user.folder; });
    const std::string folder = UserFolderNameOf(number);
    // The next number follows the number really used, not the old next number: if 5 was taken and
    // 6 is used, 7 is stored.
    list.next_number = NumberAfter(number);
    list.users.push_back({std::string(name), folder});
    // The folder is made only once the list that names it is on disk, so a failed write leaves no
    // stray folder.
    if (!CommitUserList(std::move(list))) return;
    MakeDirectory(EaselPath(root_, folder));
}

int32_t EaselCatalogue::RenameUser(std::string_view old_name, std::string_view new_name) {
    constexpr int32_t kRenamed = 0;
    constexpr int32_t kRefused = 1;
    // The old name goes through the same checks, in which length and first letter come before the
    // search. A listed name that is over 32 bytes or starts with a digit therefore cannot be
    // renamed, and neither can a name be changed to itself.
    if (ValidateUserName(new_name) != kNewName || ValidateUserName(old_name) != kNameExists) return kRefused;
    if (users_.damaged || !IndexCanHoldName(new_name)) return kRefused;
    UserList list = users_;
    // The result needs no test against end: ValidateUserName has just found the old name in
    // users_, and this list is a copy of it.
    const auto user = FindByName(list.users, old_name, [](const EaselUser& u) -> const std::string& { return u.name; });
    user->name = std::string(new_name);
    return CommitUserList(std::move(list)) ? kRenamed : kRefused;
}

void EaselCatalogue::DeleteUser(std::string_view name) {
    if (users_.damaged) return;
    const EaselUser* user = FindUser(name);
    if (user == nullptr) return;
    const std::string folder = UserFolderPath(*user);
    UserList list = users_;
    // The pointer leads into users_, so its distance from the start gives the position of the same
    // entry in the copy.
    list.users.erase(list.users.begin() + (user - users_.users.data()));
    // This must be a copy taken before the commit, which replaces users_ and leaves the user
    // pointer dangling. The folder path above is built early for the same reason.
    const std::string folder_name = user->folder;
    if (!CommitUserList(std::move(list))) return;
    // A folder that another user's entry names too stays theirs.
    for (const EaselUser& other : users_.users) {
        if (platform::NamesEqualIgnoringCase(other.folder, folder_name)) return;
    }

    // Files only: a sub-folder stays, and with it the folder.
    std::vector<std::string> entries;
    ListDirectory(folder, entries);
    for (const std::string& entry : entries) DeleteFileAt(platform::JoinPath(folder, entry));
    RemoveDirectoryAt(folder);
}

int32_t EaselCatalogue::ValidateUserName(std::string_view name) const {
    // The first failing check decides the answer: "9lives" gives kNotALetter even when the list
    // holds that name.
    if (name.empty() || name.size() > kLongestUserName) return kBadLength;
    if (!IsLetter(name.front())) return kNotALetter;
    for (const EaselUser& user : users_.users) {
        if (user.name == name) return kNameExists;
    }
    return kNewName;
}

// ---- A user's drawings ----

std::vector<std::string> EaselCatalogue::ListSavedArt(std::string_view user_name) const {
    std::vector<std::string> names;
    const EaselUser* user = FindUser(user_name);
    if (user == nullptr) return names;
    // The loop's reference to the drawings keeps the whole returned index alive until the loop
    // ends. A damaged index still lists the entries before the damage.
    for (const SavedArt& art : ReadUserIndex(UserIndexPath(*user)).drawings) names.push_back(art.art_name);
    return names;
}

std::string EaselCatalogue::UserArtPath(std::string_view user_name, std::string_view art_name) const {
    const EaselUser* user = FindUser(user_name);
    if (user == nullptr) return std::string();
    const UserIndex index = ReadUserIndex(UserIndexPath(*user));
    const SavedArt* art = FindArt(index, art_name);
    return art == nullptr ? std::string() : DrawingPath(*user, art->file_name);
}

int32_t EaselCatalogue::SaveUserArt(std::string_view user_name, std::string_view art_name, EaselDocument& drawing) {
    constexpr int32_t kSaved = 1;
    constexpr int32_t kNotSaved = 0;
    const EaselUser* user = FindUser(user_name);
    // The index must give the name back as it is saved.
    if (user == nullptr || !IndexCanHoldName(art_name)) return kNotSaved;
    UserIndex index = ReadUserIndex(UserIndexPath(*user));
    // The index holds the 16-bit words of the drawing file.
    const auto easel_class = static_cast<int16_t>(drawing.EaselClass());
    const auto easel_code = static_cast<int16_t>(drawing.EaselCode());

    // Saving over a known name leaves the index as it is, so this works with a damaged index as
    // well; the damage test comes only after this branch.
    if (const SavedArt* art = FindArt(index, art_name)) {
        // A drawing of another class or code is refused, because the index would then describe the
        // file wrongly.
        if (art->easel_class != easel_class || art->easel_code != easel_code) return kNotSaved;
        const std::string path = DrawingPath(*user, art->file_name);
        return !path.empty() && SaveDrawingFile(drawing, path) ? kSaved : kNotSaved;
    }

    if (index.damaged) return kNotSaved;
    const int32_t number = FirstFreeNumber(index.next_number, index.drawings, DrawingFileNameOf,
                                           [](const SavedArt& art) -> const std::string& { return art.file_name; });
    const std::string file_name = DrawingFileNameOf(number);
    index.next_number = NumberAfter(number);
    index.drawings.push_back({easel_class, easel_code, std::string(art_name), file_name});
    // The drawing first: an index never names a file that was not saved.
    if (!SaveDrawingFile(drawing, DrawingPath(*user, file_name))) return kNotSaved;
    // If this write fails, the index on disk keeps its old next number, so a later save picks the
    // same file name again and writes over the file just saved.
    return WriteIndexFile(UserIndexPath(*user), UserIndexText(index)) ? kSaved : kNotSaved;
}

void EaselCatalogue::DeleteUserArt(std::string_view user_name, std::string_view art_name) {
    const EaselUser* user = FindUser(user_name);
    if (user == nullptr) return;
    UserIndex index = ReadUserIndex(UserIndexPath(*user));
    if (index.damaged) return;
    const auto art = FindByName(index.drawings, art_name,
                                [](const SavedArt& saved) -> const std::string& { return saved.art_name; });
    if (art == index.drawings.end()) return;
    // The path and the file name are taken before the erase, which makes art invalid. An entry
    // whose file name gives no path is not removed at all.
    const std::string path = DrawingPath(*user, art->file_name);
    if (path.empty()) return;
    const std::string file_name = art->file_name;
    index.drawings.erase(art);
    // The file goes only once no index names it.
    if (!WriteIndexFile(UserIndexPath(*user), UserIndexText(index))) return;
    // Two entries can name the same file in a hand-edited index; the file then stays for the
    // remaining one.
    for (const SavedArt& other : index.drawings) {
        if (platform::NamesEqualIgnoringCase(other.file_name, file_name)) return;
    }
    DeleteFileAt(path);
}

int32_t EaselCatalogue::EaselOfUserArt(std::string_view user_name, std::string_view art_name) const {
    const std::string path = UserArtPath(user_name, art_name);
    return path.empty() ? 0 : EaselOfFile(path);
}

// ---- Quick-start drawings ----

std::vector<QuickStartIndex> EaselCatalogue::QuickStartIndexes(int32_t easel_class) const {
    std::vector<QuickStartIndex> indexes;
    const std::string folder = QuickStartFolder(root_, easel_class);
    std::vector<std::string> names;
    ListDirectory(folder, names);
    for (const std::string& name : names) {
        // The index files are read again at each call, and one that is damaged still adds the
        // entries before the damage.
        if (IsIndexFileName(name)) indexes.push_back(ReadQuickStartIndex(platform::JoinPath(folder, name)));
    }
    return indexes;
}

std::vector<std::string> EaselCatalogue::ListQuickStart(int32_t easel_class) const {
    std::vector<std::string> names;
    for (const QuickStartIndex& index : QuickStartIndexes(easel_class)) {
        for (const QuickStartEntry& entry : index.entries) names.push_back(entry.display_name);
    }
    return names;
}

std::string EaselCatalogue::QuickStartPath(int32_t easel_class, std::string_view name) const {
    for (const QuickStartIndex& index : QuickStartIndexes(easel_class)) {
        for (const QuickStartEntry& entry : index.entries) {
            if (entry.display_name != name) continue;
            // The first entry with the display name decides. If its file name is not plain the
            // search ends, and a later entry of the same name is not tried.
            if (!platform::IsPlainFileName(entry.file_name)) return std::string();
            return platform::JoinPath(QuickStartFolder(root_, easel_class), entry.file_name);
        }
    }
    return std::string();
}

int32_t EaselCatalogue::EaselOfQuickStart(int32_t easel_class, std::string_view name) const {
    const std::string path = QuickStartPath(easel_class, name);
    // 0 stands for a name that gives no path; otherwise the answer comes from the drawing file
    // itself.
    return path.empty() ? 0 : EaselOfFile(path);
}

// ---- Paths ----

const EaselUser* EaselCatalogue::FindUser(std::string_view name) const {
    const auto user =
        FindByName(users_.users, name, [](const EaselUser& u) -> const std::string& { return u.name; });
    // Only the first user of the name is looked at: if that folder name is malformed, a later user
    // of the same name is not found either. The pointer returned leads into users_ and is good
    // only until the next successful CommitUserList.
    if (user == users_.users.end() || !IsUserFolderName(user->folder)) return nullptr;
    return &*user;
}

std::string EaselCatalogue::UserFolderPath(const EaselUser& user) const { return EaselPath(root_, user.folder); }

std::string EaselCatalogue::UserIndexPath(const EaselUser& user) const {
    const std::string folder = UserFolderPath(user);
    // For the folder usr00005 this is usr00005.idx inside it. An empty folder path is passed on,
    // so that no index path is made from the file name alone.
    return folder.empty() ? folder : platform::JoinPath(folder, user.folder + std::string(kIndexExtension));
}

std::string EaselCatalogue::DrawingPath(const EaselUser& user, std::string_view file_name) const {
    const std::string folder = UserFolderPath(user);
    if (folder.empty() || !platform::IsPlainFileName(file_name)) return std::string();
    // The index shares the folder: a drawing saved or deleted under its name
    // (or the name its next write clears first) would take the index with it.
    const std::string index_name = user.folder + std::string(kIndexExtension);
    // Case is ignored, so "USR00005.IDX" is refused as well as "usr00005.idx".
    if (platform::NamesEqualIgnoringCase(file_name, index_name) ||
        platform::NamesEqualIgnoringCase(file_name, index_name + std::string(kReplacementSuffix))) {
        return std::string();
    }
    return platform::JoinPath(folder, file_name);
}

bool EaselCatalogue::CommitUserList(UserList list) {
    // When the write fails users_ is untouched and the caller's changed copy is dropped, so each
    // caller must test the answer before it touches folders.
    if (!WriteIndexFile(EaselPath(root_, kUserListName), UserListText(list))) return false;
    users_ = std::move(list);
    return true;
}

}  // namespace vardo
