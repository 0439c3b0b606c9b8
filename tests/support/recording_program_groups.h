#pragma once
// Program groups that record each call as a line ("AddItem(Vardo Speedline,
// Vardo Speedline | /c/Vardo_Speedline /d/DATA/BOOT.STM)") and answer as a
// test tells them: a call may be made to fail, and the items a group lists
// are those added in the run plus those a test lists beforehand.

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/program_groups.h"

namespace vardo::test_support {

class RecordingProgramGroups final : public platform::ProgramGroups {
public:
    // The call "<verb>(<group>" answers false.
    void Fail(const std::string& verb, const std::string& group) { failing_.insert(verb + "(" + group); }
    // The group lists the item before the run, as after an earlier install.
    void List(const std::string& group, const std::string& item_key) { listed_.insert({group, item_key}); }

    const std::vector<std::string>& Calls() const { return calls_; }
    const std::vector<platform::ProgramItem>& AddedItems() const { return added_; }

    bool CreateGroup(const std::string& group) override { return Record("CreateGroup(" + group, ")"); }
    bool DeleteGroup(const std::string& group) override { return Record("DeleteGroup(" + group, ")"); }
    bool ShowGroup(const std::string& group) override { return Record("ShowGroup(" + group, ")"); }
    bool GroupListsItem(const std::string& group, const std::string& item_key) override {
        Record("GroupListsItem(" + group, ", " + item_key + ")");
        return listed_.count({group, item_key}) != 0;
    }
    bool ReplaceItem(const std::string& group, const std::string& item_key) override {
        return Record("ReplaceItem(" + group, ", " + item_key + ")");
    }
    bool AddItem(const std::string& group, const platform::ProgramItem& item) override {
        std::string arguments;
        for (const std::string& argument : item.arguments) arguments += " " + argument;
        const bool done = Record("AddItem(" + group, ", " + item.name + " |" + arguments + ")");
        if (done) {
            added_.push_back(item);
            listed_.insert({group, platform::ItemKey(item.name)});
        }
        return done;
    }
    bool NestGroup(const std::string& inner, const std::string& outer) override {
        return Record("NestGroup(" + inner, ", " + outer + ")");
    }

private:
    bool Record(const std::string& head, const std::string& tail) {
        calls_.push_back(head + tail);
        return failing_.count(head) == 0;
    }

    std::set<std::string> failing_;
    std::set<std::pair<std::string, std::string>> listed_;
    std::vector<std::string> calls_;
    std::vector<platform::ProgramItem> added_;
};

}  // namespace vardo::test_support
