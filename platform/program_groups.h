#pragma once
// The desktop's program groups, as the launcher makes them at the end of an
// install: groups that hold items (a name, the program's argument vector
// and an icon), and a group nested in another. The desktop's menu files are
// the real backend (desktop_menu.h); the tests record the calls.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vardo::platform {

// The part of an item's name by which a group knows it.
inline constexpr size_t kItemKeyLength = 40;

// The first `count` characters of a UTF-8 text (never a part of one).
std::string FirstCharacters(std::string_view text, size_t count);

// The name's first 40 characters.
inline std::string ItemKey(std::string_view name) { return FirstCharacters(name, kItemKeyLength); }

struct ProgramItem {
    std::string name;                    // shown whole; known by its ItemKey
    std::vector<std::string> arguments;  // the program first; no shell reads them
    std::string icon;                    // an icon name of the desktop's theme
    std::string try_exec;                // shown only while this program exists; empty: always
};

class ProgramGroups {
public:
    virtual ~ProgramGroups() = default;

    // A group at the top level, kept as it is when it exists there.
    virtual bool CreateGroup(const std::string& group) = 0;
    // Removes the top-level group with what it holds; nested copies stay.
    virtual bool DeleteGroup(const std::string& group) = 0;
    virtual bool ShowGroup(const std::string& group) = 0;
    // Whether the top-level group holds an item known by this key.
    virtual bool GroupListsItem(const std::string& group, const std::string& item_key) = 0;
    // Makes room for the next AddItem of the same key.
    virtual bool ReplaceItem(const std::string& group, const std::string& item_key) = 0;
    virtual bool AddItem(const std::string& group, const ProgramItem& item) = 0;
    // Copies the top-level `inner` group, with what it holds, into the
    // top-level `outer` one, in place of a copy already there.
    virtual bool NestGroup(const std::string& inner, const std::string& outer) = 0;
};

}  // namespace vardo::platform
