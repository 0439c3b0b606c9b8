/*
 * Checks which calls CreateProgramGroups and RemoveProgramGroups make on a program group system,
 * and in what order, with a recorder in place of the desktop. A test puts files on a disc, may
 * tell the recorder which items a group already lists or which call is to fail, and then reads
 * Calls for the order and AddedItems for the details. An install creates both groups at the top
 * level, fills the title's group, and only then nests it under the publisher's. The order matters,
 * because a failure stops the calls that would follow.
 */
#include "setup/menu_group/program_group_setup.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/desktop_menu.h"
#include "setup/base/program_start.h"
#include "tests/setup/autorun/autorun_fixture.h"
#include "tests/support/recording_program_groups.h"
#include "tests/support/scoped_environment.h"

namespace vardo::setup {
namespace {

using test_support::RecordingProgramGroups;

constexpr const char* kPublisher = "Pellam Interactive";
constexpr const char* kTitle = "Vardo Speedline";

// The expected paths are worked out from the install folder as the host sees it, while the code
// under test is given kInstallFolder.
class ProgramGroupSetupTest : public AutorunFixture {
protected:
    std::string Player() const { return (InstallFolderOnHost() / "Vardo_Speedline").string(); }
    std::string Uninstaller() const { return (InstallFolderOnHost() / "Uninstall_Vardo_Speedline").string(); }

    // The calls of adding one item the group does not list yet.
    static std::vector<std::string> Added(const std::string& name, const std::string& arguments) {
        // There is no ReplaceItem among them, since that call is made only when GroupListsItem
        // says yes. The uninstaller, for example, ends in "AddItem(Vardo Speedline, Uninstall
        // Vardo Speedline | " followed by its path and the closing bracket.
        return {std::string("ShowGroup(") + kTitle + ")", std::string("GroupListsItem(") + kTitle + ", " + name + ")",
                std::string("AddItem(") + kTitle + ", " + name + " | " + arguments + ")"};
    }

    RecordingProgramGroups groups_;
};

TEST_F(ProgramGroupSetupTest, AFirstInstallMakesBothGroupsAddsEachItemAndNestsTheTitleGroup) {
    InsertDisc();
    const std::string boot = OnDisc("DATA/BOOT.STM").string();
    const std::string help = OnDisc("Vardo_Speedline.WRI").string();
    EXPECT_TRUE(CreateProgramGroups(Context(), groups_, kInstallFolder));

    std::vector<std::string> expected{"CreateGroup(Pellam Interactive)", "CreateGroup(Vardo Speedline)"};
    for (const auto& item : {Added("Vardo Speedline", Player() + " " + boot),
                             Added("Vardo Speedline Help File", "xdg-open " + help),
                             Added("Uninstall Vardo Speedline", Uninstaller())}) {
        expected.insert(expected.end(), item.begin(), item.end());
    }
    // The title's group is nested first and its top-level original deleted afterwards, so the
    // items exist in at least one place throughout.
    expected.push_back("NestGroup(Vardo Speedline, Pellam Interactive)");
    expected.push_back("DeleteGroup(Vardo Speedline)");
    EXPECT_EQ(groups_.Calls(), expected);

    ASSERT_EQ(groups_.AddedItems().size(), 3u);
    EXPECT_EQ(groups_.AddedItems()[0].try_exec, Player());
    EXPECT_EQ(groups_.AddedItems()[0].icon, "pellam-vardo_speedline");
    EXPECT_EQ(groups_.AddedItems()[1].icon, "help-browser");
    // The uninstaller shares the player's icon, so removing that icon affects both items.
    EXPECT_EQ(groups_.AddedItems()[2].icon, "pellam-vardo_speedline");
}

TEST_F(ProgramGroupSetupTest, ASecondInstallReplacesEveryItemBeforeAddingIt) {
    InsertDisc();
    OnDisc("DATA/BOOT.STM");
    OnDisc("Vardo_Speedline.WRI");
    for (const char* name : {"Vardo Speedline", "Vardo Speedline Help File", "Uninstall Vardo Speedline"}) {
        // Makes GroupListsItem answer yes, as it would after an earlier install.
        groups_.List(kTitle, name);
    }
    EXPECT_TRUE(CreateProgramGroups(Context(), groups_, kInstallFolder));
    std::vector<std::string> verbs;
    // Cuts each call at its bracket, so "CreateGroup(Pellam Interactive)" becomes "CreateGroup".
    // That leaves 16 verbs: two creations, four calls for each of three items, then the nesting
    // and the deletion.
    for (const std::string& call : groups_.Calls()) verbs.push_back(call.substr(0, call.find('(')));
    EXPECT_EQ(verbs, (std::vector<std::string>{"CreateGroup", "CreateGroup", "ShowGroup", "GroupListsItem",
                                               "ReplaceItem", "AddItem", "ShowGroup", "GroupListsItem",
                                               "ReplaceItem", "AddItem", "ShowGroup", "GroupListsItem",
                                               "ReplaceItem", "AddItem", "NestGroup", "DeleteGroup"}));
}

// The help item needs its file on the disc. The extra item needs both its file and a name that is
// not empty, so the second case has the file and still gets no item.
TEST_F(ProgramGroupSetupTest, TheItemsFollowTheFilesTheRootHolds) {
    struct Case {
        const char* what;
        bool help;
        bool extra;
        std::string extra_name;
        std::vector<std::string> items;
    };
    const std::vector<Case> cases = {
        {"no help, no extra", false, false, "", {"Vardo Speedline", "Uninstall Vardo Speedline"}},
        {"an extra file, the shipped empty name", false, true, "", {"Vardo Speedline", "Uninstall Vardo Speedline"}},
        {"help and a named extra", true, true, "Readme",
         {"Vardo Speedline", "Vardo Speedline Help File", "Readme", "Uninstall Vardo Speedline"}},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A string's number is the start of its language block plus its place in the block; only
        // the extra item's name is replaced.
        table_ = ShippedTableWith(kEnglishBlockBase + block_string::kExtraItem, c.extra_name);
        // The texts made from the previous table are dropped, so that the call to Texts() below
        // uses the new one.
        texts_.reset();
        // A disc of the case's own.
        const std::filesystem::path folder = std::filesystem::path("discs") / std::to_string(number++);
        const std::filesystem::path disc = root_.Path() / folder;
        root_.Write(folder / "DATA/BOOT.STM", "x");
        if (c.help) root_.Write(folder / "Vardo_Speedline.WRI", "x");
        if (c.extra) root_.Write(folder / "NONE", "x");
        // Mounts and labels are made afresh for each case; with the fixture's shared ones, a disc
        // from an earlier case could be found and its files would decide the items.
        FakeMountTable mounts;
        FakeVolumeLabels labels;
        mounts.Add(disc.string());
        labels.Set(disc.string(), "VARDO_SL");
        TitleDiscSearch discs(mounts, labels, std::nullopt, (root_.Path() / "dev").string());
        RecordingProgramGroups groups;
        CreateProgramGroups(AutorunContext{Texts(), discs, starter_, own_program_}, groups, kInstallFolder);
        std::vector<std::string> names;
        for (const platform::ProgramItem& item : groups.AddedItems()) names.push_back(item.name);
        EXPECT_EQ(names, c.items);
    }
}

// The path has blanks and must stay a single argument, not be split at them. The files are also in
// lower case on this disc, so the search has to ignore case and hand back the spelling that is
// really there.
TEST_F(ProgramGroupSetupTest, ADiscInAFolderWithBlanksGivesThePlayerItsExactVector) {
    const std::filesystem::path disc = root_.Path() / "media/my title disc";
    root_.Write("media/my title disc/data/boot.stm", "x");
    mounts_.Add(disc.string());
    labels_.Set(disc.string(), "VARDO_SL");
    CreateProgramGroups(Context(), groups_, kInstallFolder);
    ASSERT_FALSE(groups_.AddedItems().empty());
    EXPECT_EQ(groups_.AddedItems()[0].arguments,
              (std::vector<std::string>{Player(), (disc / "data/boot.stm").string()}));
}

// InsertDisc is not called, so the search has no title disc to offer and the boot stream must come
// from beside the launcher. Argument 0 is the player, so the stream is argument 1.
TEST_F(ProgramGroupSetupTest, WithoutADiscTheBootStreamIsTheLauncherFoldersParents) {
    File("other/DATA/BOOT.STM");
    CreateProgramGroups(Context(), groups_, kInstallFolder);
    ASSERT_FALSE(groups_.AddedItems().empty());
    EXPECT_EQ(groups_.AddedItems()[0].arguments[1], (root_.Path() / "other/DATA/BOOT.STM").string());
}

// Each case has its own recorder, so its list of calls starts empty. When the title's group fails,
// the publisher's group is already made and no call is sent to take it back.
TEST_F(ProgramGroupSetupTest, AGroupThatCannotBeCreatedStopsEverything) {
    {
        RecordingProgramGroups groups;
        groups.Fail("CreateGroup", kPublisher);
        EXPECT_FALSE(CreateProgramGroups(Context(), groups, kInstallFolder));
        EXPECT_EQ(groups.Calls(), (std::vector<std::string>{"CreateGroup(Pellam Interactive)"}));
    }
    {
        RecordingProgramGroups groups;
        groups.Fail("CreateGroup", kTitle);
        EXPECT_FALSE(CreateProgramGroups(Context(), groups, kInstallFolder));
        EXPECT_EQ(groups.Calls(),
                  (std::vector<std::string>{"CreateGroup(Pellam Interactive)", "CreateGroup(Vardo Speedline)"}));
    }
}

TEST_F(ProgramGroupSetupTest, ANestingThatFailsKeepsTheTitleGroup) {
    groups_.Fail("NestGroup", kTitle);
    EXPECT_FALSE(CreateProgramGroups(Context(), groups_, kInstallFolder));
    // No DeleteGroup follows: the top-level group is then the sole holder of the items, and
    // deleting it would lose them.
    EXPECT_EQ(groups_.Calls().back(), "NestGroup(Vardo Speedline, Pellam Interactive)");
}

// The lookup uses a shortened key while the item keeps its full name. The first 40 characters of
// the 45 end with the blank after "Jungle", so "12345" is cut off and the blank stays. Two names
// that agree in those 40 characters count as the same item.
TEST_F(ProgramGroupSetupTest, ALongItemNameIsAskedForByItsFirstFortyCharacters) {
    const std::string name = "Vardo Speedline, the Race of the Jungle 12";  // 42
    const std::string long_name = name + "345";                          // 45
    table_ = ShippedTableWith(kEnglishBlockBase + block_string::kPlayerItem, long_name);
    texts_.reset();
    CreateProgramGroups(Context(), groups_, kInstallFolder);
    // Call 3 is the first lookup: two CreateGroup calls and one ShowGroup come before it.
    EXPECT_EQ(groups_.Calls()[3], "GroupListsItem(Vardo Speedline, " + long_name.substr(0, 40) + ")");
    EXPECT_EQ(groups_.AddedItems()[0].name, long_name);
    EXPECT_EQ(platform::ItemKey(long_name), long_name.substr(0, 40));
}

// Nothing was installed beforehand, and both deletions are still sent without asking whether the
// groups exist. The title's group goes first, the reverse of the order in which they are created.
TEST_F(ProgramGroupSetupTest, RemovingDeletesTheTitleGroupThenThePublishers) {
    RemoveProgramGroups(Texts(), groups_);
    EXPECT_EQ(groups_.Calls(),
              (std::vector<std::string>{"DeleteGroup(Vardo Speedline)", "DeleteGroup(Pellam Interactive)"}));
}

}  // namespace
}  // namespace vardo::setup
