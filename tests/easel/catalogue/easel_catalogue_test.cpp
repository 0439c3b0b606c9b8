// The catalogue's operations over a data root of a test's own: users added,
// renamed, validated and deleted; drawings saved, listed and deleted; the
// quick-start drawings; indexes with damage, which are never written again;
// names from the indexes that would reach outside a user's folder; and
// writes that fail, which leave the drawings and indexes as they were.
#include "easel/catalogue/easel_catalogue.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "easel/document/easel_codes.h"
#include "easel/drawing_file/drawing_file.h"
#include "easel/surface/easel_settings.h"
#include "engine/runtime/io/file_system.h"
#include "tests/easel/canvas_fixture.h"
#include "tests/easel/drawing_fixtures.h"
#include "tests/support/easel_data_tree.h"
#include "tests/support/easel_index_text.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using test_support::EaselDataTree;
using test_support::TempRoot;

// Runs the catalogue against real files in a temporary drive and checks both its answers and the
// bytes left on disk. A test lays out indexes and drawings through the fixture, calls the
// catalogue with the Windows-style root below, and reads the result back through host paths. Where
// nothing may change, the whole tree is captured before the calls and compared afterwards. The
// easel settings are shared by the whole process, so the fixture resets them around each test.
constexpr const char* kRoot = "C:\\VARDO\\";

// Owns the temporary drive and the tools that the test drawings need. Catalogues are made in the
// tests, since many of them must lay out their files first.
class EaselCatalogueTest : public ::testing::Test {
protected:
    // The data root has to exist before a test lists it. The settings are reset because Drawing
    // changes the background colour and leaves it changed.
    EaselCatalogueTest() {
        CurrentEaselSettings() = EaselSettings{};
        fs::create_directories(Host(""));
    }
    ~EaselCatalogueTest() override { CurrentEaselSettings() = EaselSettings{}; }

    fs::path Host(const fs::path& relative) const { return root_.DriveC() / "VARDO" / relative; }
    std::string Read(const fs::path& relative) const { return TempRoot::Read(Host(relative)); }
    void Write(const fs::path& relative, const std::string& text) {
        EaselDataTree(Host("")).File(relative, text);
    }
    bool Exists(const fs::path& relative) const { return fs::exists(Host(relative)); }
    // Every file and folder below the root, with its contents.
    std::map<std::string, std::string> Tree() const {
        // Starts at the temporary root and not at the data root, so that a file touched outside
        // VARDO shows as well. Folders are entered too, which reveals an empty one made or
        // removed.
        std::map<std::string, std::string> tree;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_.Path())) {
            tree[entry.path().string()] = entry.is_regular_file() ? TempRoot::Read(entry.path()) : "<folder>";
        }
        return tree;
    }

    // The colour must be set before the document is made. Two drawings of the same code but
    // different colours then give different file bytes, which the test of saving again depends on.
    std::unique_ptr<EaselDocument> Drawing(int32_t easel_code, uint8_t colour = 3, Size size = Size(8, 6)) {
        CurrentEaselSettings().background_colour = colour;
        return std::make_unique<EaselDocument>(tools_, EaselClassOf(easel_code), easel_code, size, 1, Ruling::kNone);
    }
    // A user "Ann" in usr00000, with the given index.
    void GivenAnn(const std::string& index_text) {
        Write("users.idx", test_support::UsersIdxText(1, {{"Ann", "usr00000"}}));
        Write("usr00000/usr00000.idx", index_text);
    }

    // The tool table keeps a pointer to the plain tool and asks for its code when it is built, so
    // plain_tool_ must be declared before tools_.
    TempRoot root_;
    test_support::PlainTool plain_tool_;
    test_support::ToolTable tools_{plain_tool_};
};

// ---- Users ----

TEST_F(EaselCatalogueTest, AFreshRootHasNoUsersAndTheFirstUserWritesTheListAndMakesItsFolder) {
    EaselCatalogue catalogue(kRoot);
    EXPECT_EQ(catalogue.ListUsers(), Names{});
    catalogue.AddUser("name");
    EXPECT_EQ(Read("users.idx"), "1\r\n\rname\r\n\rusr00000\r\n\r\r\n\r");
    EXPECT_TRUE(fs::is_directory(Host("usr00000")));
    EXPECT_EQ(catalogue.ListUsers(), Names{"name"});
    // A second catalogue on the same root finds the user, so the name really comes from the file.
    EXPECT_EQ(EaselCatalogue(kRoot).ListUsers(), Names{"name"});
}

TEST_F(EaselCatalogueTest, TheSixteenthUserGetsUsr0000fAndNumbersAreNeverUsedAgain) {
    EaselCatalogue catalogue(kRoot);
    // Numbers start at 0 and are written as five lower-case hex digits, so the sixteenth user has
    // number 15 and the folder usr0000f.
    for (int i = 0; i < 16; ++i) catalogue.AddUser("user" + std::to_string(i));
    EXPECT_TRUE(fs::is_directory(Host("usr0000f")));
    catalogue.DeleteUser("user15");
    EXPECT_FALSE(Exists("usr0000f"));
    catalogue.AddUser("again");
    EXPECT_TRUE(fs::is_directory(Host("usr00010")));
    EXPECT_FALSE(Exists("usr0000f"));
    // Deleting user15 did not give its number back: "again" took 16, which is hex 10, and the list
    // now holds 17 as the next one.
    EXPECT_EQ(Read("users.idx").substr(0, 5), "17\r\n\r");
}

TEST_F(EaselCatalogueTest, UserNamesAreValidatedByLengthThenLetterThenTheList) {
    Write("users.idx", test_support::UsersIdxText(1, {{"Ann", "usr00000"}}));
    const EaselCatalogue catalogue(kRoot);
    // The codes are 0 for a usable name, 1 for one already listed, 2 for a first character that is
    // no ASCII letter and 3 for a length outside 1 to 32. The last case breaks both the length and
    // the letter rule and gets 3, which shows the order. "ann" is free beside "Ann" because case
    // counts.
    const struct {
        std::string name;
        int32_t code;
    } cases[] = {
        {"", 3},         {std::string(33, 'a'), 3}, {std::string(32, 'a'), 0}, {"1abc", 2},  {" abc", 2},
        {"\xE9t\xE9", 2}, {"_x", 2},                 {"Ann", 1},                  {"ann", 0},   {"Anna", 0},
        {"1" + std::string(40, 'a'), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.name));
        EXPECT_EQ(catalogue.ValidateUserName(c.name), c.code);
    }
}

TEST_F(EaselCatalogueTest, ARenameNeedsAnExistingOldNameAndANewValidOneAndKeepsTheFolder) {
    EaselCatalogue catalogue(kRoot);
    catalogue.AddUser("Ann");
    catalogue.AddUser("Bo");
    const std::string before = Read("users.idx");
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"Ann", "Bo"}, {"Cy", "Dee"}, {"Ann", "9lives"}, {"Ann", ""}, {"Ann", "Ev\x01"}, {"Ann", "Ev\ne"}}) {
        SCOPED_TRACE(from + " to " + testing::PrintToString(to));
        // The refusals cover a new name already taken, an unknown old name, a new name starting
        // with a digit, an empty one, and two that start with a letter but hold a control
        // character or a line break.
        EXPECT_EQ(catalogue.RenameUser(from, to), 1);
        EXPECT_EQ(Read("users.idx"), before);
    }
    EXPECT_EQ(catalogue.RenameUser("Ann", "Cy"), 0);
    EXPECT_EQ(catalogue.ListUsers(), (Names{"Cy", "Bo"}));
    // Only the name line differs: Ann's entry keeps its place and usr00000, and the next number is
    // still 2.
    EXPECT_EQ(Read("users.idx"), "2\r\n\rCy\r\n\rusr00000\r\n\rBo\r\n\rusr00001\r\n\r\r\n\r");
}

TEST_F(EaselCatalogueTest, AUserNameTheListCouldNotGiveBackIsNotAdded) {
    EaselCatalogue catalogue(kRoot);
    // The first name would write two lines, and its second would be read as the folder usr00007.
    // AddUser returns no result, so the refusal is checked through the list and the disk.
    const std::string names[] = {"Ann\r\nusr00007", "Ann\x01", " Ann", "", std::string(80, 'a')};
    for (const std::string& name : names) {
        catalogue.AddUser(name);
    }
    EXPECT_EQ(catalogue.ListUsers(), Names{});
    EXPECT_FALSE(Exists("users.idx"));
    EXPECT_FALSE(Exists("usr00000"));
}

TEST_F(EaselCatalogueTest, DeletingAUserDeletesTheFilesOfItsFolderButASubfolderStays) {
    GivenAnn(test_support::UserIdxText(1, {{0, 0, "Sky", "00000000.esl"}}));
    Write("usr00000/00000000.esl", "drawing");
    Write("usr00000/notes.txt", "x");
    Write("usr00000/kept/inside.txt", "y");
    EaselCatalogue catalogue(kRoot);
    catalogue.DeleteUser("Ann");
    EXPECT_EQ(catalogue.ListUsers(), Names{});
    // The next number outlives the last user. That is why Bo gets usr00001 below and not the
    // folder that still holds the kept file.
    EXPECT_EQ(Read("users.idx"), "1\r\n\r\r\n\r");
    EXPECT_FALSE(Exists("usr00000/00000000.esl"));
    EXPECT_FALSE(Exists("usr00000/usr00000.idx"));
    EXPECT_FALSE(Exists("usr00000/notes.txt"));
    EXPECT_EQ(Read("usr00000/kept/inside.txt"), "y");

    // Without a subfolder the folder goes too.
    catalogue.AddUser("Bo");
    Write("usr00001/a.esl", "a");
    catalogue.DeleteUser("Bo");
    EXPECT_FALSE(Exists("usr00001"));
}

TEST_F(EaselCatalogueTest, TheListAndAUsersIndexAreReadPastBlankLinesAndLeadingWhiteSpace) {
    const test_support::IndexLines hand_made{"\n", "  \t", 2};
    Write("users.idx", test_support::UsersIdxText(2, {{"Ann", "usr00000"}, {"Bo", "usr00001"}}, hand_made));
    Write("usr00000/usr00000.idx",
          test_support::UserIdxText(2, {{1, 5, "Card", "00000000.esl"}, {0, 0, "Sky", "00000001.esl"}},
                                          hand_made));
    const EaselCatalogue catalogue(kRoot);
    EXPECT_EQ(catalogue.ListUsers(), (Names{"Ann", "Bo"}));
    EXPECT_EQ(catalogue.ListSavedArt("Ann"), (Names{"Card", "Sky"}));
    // Bo is listed but has no folder on disk, and Cy is not listed at all. Both give an empty
    // list.
    EXPECT_EQ(catalogue.ListSavedArt("Bo"), Names{});
    EXPECT_EQ(catalogue.ListSavedArt("Cy"), Names{});
}

// ---- A user's drawings ----

TEST_F(EaselCatalogueTest, DrawingsAreNumberedInTurnAndAnArtNameSavedAgainKeepsItsOneEntryAndFile) {
    EaselCatalogue catalogue(kRoot);
    catalogue.AddUser("Ann");
    EXPECT_EQ(catalogue.SaveUserArt("Ann", "Card", *Drawing(5, 3)), 1);
    EXPECT_EQ(catalogue.SaveUserArt("Ann", "Sky", *Drawing(0)), 1);
    // The pair is the drawing's class and easel code: code 5 belongs to class 1 and code 0 to
    // class 0. Files are numbered with eight digits from a counter of the user's own.
    EXPECT_EQ(Read("usr00000/usr00000.idx"),
              "2\r\n\r1,5\r\n\rCard\r\n\r00000000.esl\r\n\r0,0\r\n\rSky\r\n\r00000001.esl\r\n\r\r\n\r");
    const std::string first = Read("usr00000/00000000.esl");

    // Again from a drawing of the same code: over the same file, the index as it was.
    const std::string index = Read("usr00000/usr00000.idx");
    EXPECT_EQ(catalogue.SaveUserArt("Ann", "Card", *Drawing(5, 9)), 1);
    EXPECT_EQ(Read("usr00000/usr00000.idx"), index);
    // The colour went from 3 to 9, so differing bytes prove that the drawing was replaced although
    // its index entry stayed the same.
    EXPECT_NE(Read("usr00000/00000000.esl"), first);
    const std::string second = Read("usr00000/00000000.esl");
    // From a drawing of another code: nothing.
    EXPECT_EQ(catalogue.SaveUserArt("Ann", "Card", *Drawing(6, 4)), 0);
    EXPECT_EQ(Read("usr00000/usr00000.idx"), index);
    EXPECT_EQ(Read("usr00000/00000000.esl"), second);
    // The index and two drawings: neither the repeated nor the refused save left an extra file
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(Host("usr00000")), fs::directory_iterator()), 3);

    EXPECT_EQ(catalogue.ListSavedArt("Ann"), (Names{"Card", "Sky"}));
    EXPECT_EQ(catalogue.EaselOfUserArt("Ann", "Card"), 5);
    // 0 is the answer for an unknown drawing and for an unknown user alike.
    EXPECT_EQ(catalogue.EaselOfUserArt("Ann", "Moon"), 0);
    EXPECT_EQ(catalogue.EaselOfUserArt("Bo", "Card"), 0);
    EXPECT_EQ(catalogue.SaveUserArt("Bo", "Card", *Drawing(5)), 0);
}

TEST_F(EaselCatalogueTest, AnArtNameTheIndexCouldNotGiveBackSavesNothing) {
    EaselCatalogue catalogue(kRoot);
    catalogue.AddUser("Ann");
    for (const std::string& name : {std::string(), std::string(" Card"), std::string("\tCard"),
                                   std::string("Ca\nrd"), std::string("Ca\x1b"), std::string(80, 'c')}) {
        SCOPED_TRACE(testing::PrintToString(name));
        EXPECT_EQ(catalogue.SaveUserArt("Ann", name, *Drawing(5)), 0);
    }
    // Not even an index was made, so the name is checked before anything is written to the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(Host("usr00000")), fs::directory_iterator()), 0);
    EXPECT_EQ(catalogue.SaveUserArt("Ann", std::string(79, 'c'), *Drawing(5)), 1);
    EXPECT_EQ(catalogue.ListSavedArt("Ann"), Names{std::string(79, 'c')});
}

TEST_F(EaselCatalogueTest, DeletingADrawingWritesTheIndexWithoutItThenDeletesItsFile) {
    EaselCatalogue catalogue(kRoot);
    catalogue.AddUser("Ann");
    catalogue.SaveUserArt("Ann", "Card", *Drawing(5));
    catalogue.SaveUserArt("Ann", "Sky", *Drawing(0));
    catalogue.DeleteUserArt("Ann", "Card");
    // The counter stays at 2 after the deletion, so the next drawing becomes 00000002.esl even
    // though 00000000.esl is free again.
    EXPECT_EQ(Read("usr00000/usr00000.idx"), "2\r\n\r0,0\r\n\rSky\r\n\r00000001.esl\r\n\r\r\n\r");
    EXPECT_FALSE(Exists("usr00000/00000000.esl"));
    EXPECT_TRUE(Exists("usr00000/00000001.esl"));
    // The next drawing still takes a new number.
    catalogue.SaveUserArt("Ann", "Card", *Drawing(5));
    EXPECT_TRUE(Exists("usr00000/00000002.esl"));
}

// ---- Quick-start drawings ----

TEST_F(EaselCatalogueTest, QuickStartIndexesAreReadInTheOrderOfTheirNamesBytes) {
    // The sample file carries easel code 5. It is written as bday.esl first and changed to 3 only
    // for b.esl, so the code returned tells which file was opened.
    test_support::DrawingFileImage card = test_support::SampleDrawingFile();
    EaselDataTree(Host(""))
        .QuickStart("cards", "a.idx", test_support::QuickStartIdxText({{"Birthday", "bday.esl"}, {"Same", "a.esl"}}))
        .QuickStart("cards", "B.IDX", test_support::QuickStartIdxText({{"Thanks", "thanks.esl"}, {"Same", "b.esl"}}))
        .QuickStart("cards", "bday.esl", card.Bytes())
        .QuickStart("cards", "notes.txt", "Not an index\r\nx\r\n")
        .Folder("qstart/cards/folder.idx");
    card.easel_code = 3;
    EaselDataTree(Host("")).QuickStart("cards", "b.esl", card.Bytes());
    const EaselCatalogue catalogue(kRoot);
    // "B.IDX" comes before "a.idx" because the byte of B, 0x42, is lower than that of a, 0x61. The
    // extension matches in either case, while notes.txt and the folder named folder.idx are passed
    // over.
    EXPECT_EQ(catalogue.ListQuickStart(1), (Names{"Thanks", "Same", "Birthday", "Same"}));
    EXPECT_EQ(catalogue.ListQuickStart(2), Names{});
    // Both indexes have a "Same". The first one in reading order wins, so the path is b.esl from
    // B.IDX.
    EXPECT_EQ(catalogue.QuickStartPath(1, "Same"), "C:\\VARDO\\qstart\\cards\\b.esl");
    EXPECT_EQ(catalogue.EaselOfQuickStart(1, "Same"), 3);
    EXPECT_EQ(catalogue.EaselOfQuickStart(1, "Birthday"), 5);
    // Thanks is listed, but its file does not exist, which gives the same 0 as an unknown name.
    EXPECT_EQ(catalogue.EaselOfQuickStart(1, "Thanks"), 0);
    EXPECT_EQ(catalogue.EaselOfQuickStart(1, "Nothing"), 0);
    EXPECT_EQ(catalogue.QuickStartPath(1, "Nothing"), "");
}

// ---- Names from the indexes ----

TEST_F(EaselCatalogueTest, AQuickStartIndexNamingAFileOutsideItsFolderOpensNothing) {
    // A real drawing lies one folder up as well as in cards, so "..\x.esl" would find a file if it
    // were followed. Its 0 therefore comes from the name being refused and not from a missing
    // file.
    EaselDataTree(Host(""))
        .QuickStart("cards", "a.idx",
                    test_support::QuickStartIdxText({{"Up", "..\\x.esl"}, {"Root", "\\x.esl"}, {"Drive", "C:x.esl"},
                                                       {"Deep", "sub\\x.esl"}, {"Fine", "x.esl"}}))
        .QuickStart("", "x.esl", test_support::SampleDrawingFile().Bytes())
        .QuickStart("cards", "x.esl", test_support::SampleDrawingFile().Bytes());
    const EaselCatalogue catalogue(kRoot);
    // Refusing a file does not hide its entry: all five names are still listed.
    EXPECT_EQ(catalogue.ListQuickStart(1), (Names{"Up", "Root", "Drive", "Deep", "Fine"}));
    for (const char* name : {"Up", "Root", "Drive", "Deep"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(catalogue.QuickStartPath(1, name), "");
        EXPECT_EQ(catalogue.EaselOfQuickStart(1, name), 0);
    }
    EXPECT_EQ(catalogue.EaselOfQuickStart(1, "Fine"), 5);
}

TEST_F(EaselCatalogueTest, AUsersFolderOfAnotherFormReachesNothingOutsideAndTheUserStays) {
    const fs::path outside = root_.Path() / "outside";
    EaselDataTree(root_.Path()).File("outside/keep.txt", "k");
    Write("keep.txt", "k");
    Write("clipart/keep.pic", "k");
    Write("qstart/keep.idx", "k");
    Write("usr00000/keep.esl", "k");
    // A usable folder is "usr" and five lower-case hex digits. The list tries parent and current
    // folders, sibling folders of the data root, absolute paths, and near misses in case, length
    // or digit. With the empty string the folder line is blank, so Vic has no complete entry at
    // all.
    const std::string folders[] = {"..", ".", "", "clipart", "qstart", "usr00000\\..\\..", "usr00000/..",
                                   outside.string(), "C:\\", "USR00000", "usr0000", "usr000000000", "usr0000g"};
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        Write("users.idx", "1\r\n\rVic\r\n\r" + folder + "\r\n\r\r\n\r");
        // Taken after users.idx is written for this round, so the comparison also proves that
        // Vic's entry was not removed.
        const auto before = Tree();
        EaselCatalogue catalogue(kRoot);
        catalogue.DeleteUser("Vic");
        catalogue.DeleteUserArt("Vic", "keep");
        EXPECT_EQ(catalogue.SaveUserArt("Vic", "Art", *Drawing(5)), 0);
        EXPECT_EQ(catalogue.ListSavedArt("Vic"), Names{});
        EXPECT_EQ(Tree(), before);
    }
}

TEST_F(EaselCatalogueTest, AnEntryNamingTheUsersOwnIndexNeitherSavesOverItNorDeletesIt) {
    // Names resolve without regard to case; the index's replacement name is
    // the one its next write clears first.
    for (const std::string name : {"usr00000.idx", "USR00000.Idx", "usr00000.idx.~new"}) {
        SCOPED_TRACE(name);
        // The second entry is an ordinary one, which makes it visible if the index is overwritten
        // or loses more than it should.
        const std::string index =
            test_support::UserIdxText(2, {{0, 0, "Self", name}, {0, 0, "Sky", "00000001.esl"}});
        GivenAnn(index);
        Write("usr00000/00000001.esl", "sky");
        EaselCatalogue catalogue(kRoot);
        const auto before = Tree();
        // The drawing has code 0 like the entry, so the save is not refused for a differing code.
        // It is the file name that stops it.
        EXPECT_EQ(catalogue.SaveUserArt("Ann", "Self", *Drawing(0)), 0);
        EXPECT_EQ(Tree(), before);
        EXPECT_EQ(catalogue.EaselOfUserArt("Ann", "Self"), 0);
        // The entry stays; its file is never reached.
        catalogue.DeleteUserArt("Ann", "Self");
        EXPECT_EQ(Tree(), before);
        EXPECT_EQ(catalogue.ListSavedArt("Ann"), (Names{"Self", "Sky"}));
    }
}

TEST_F(EaselCatalogueTest, ANextNumberAlreadyInUseNeverSharesAFolderOrFileWithAnOldEntry) {
    // Hand-edited or made again: the next numbers run behind the entries.
    Write("users.idx", test_support::UsersIdxText(0, {{"Ann", "usr00000"}, {"Bo", "usr00001"}, {"Dee", "usr00000"}}));
    Write("usr00000/usr00000.idx",
          test_support::UserIdxText(0, {{0, 0, "Sky", "00000000.esl"}, {0, 0, "Sea", "00000000.ESL"}}));
    Write("usr00000/00000000.esl", "sky");
    Write("usr00001/usr00001.idx", "");
    Write("usr00001/bo.esl", "bo");
    EaselCatalogue catalogue(kRoot);

    // The stored number 0 is taken by Ann and 1 by Bo, so the search moves on to 2.
    catalogue.AddUser("Cy");
    EXPECT_TRUE(fs::is_directory(Host("usr00002")));
    catalogue.DeleteUser("Cy");
    // A folder another entry names too stays with it.
    catalogue.DeleteUser("Dee");
    // Dee's entry is gone, but Ann's names the same usr00000, so its files must survive the
    // deletion.
    EXPECT_EQ(Read("usr00000/00000000.esl"), "sky");
    EXPECT_EQ(Read("usr00001/bo.esl"), "bo");
    EXPECT_EQ(catalogue.ListUsers(), (Names{"Ann", "Bo"}));

    // The same search applies to drawings: number 0 is taken by Sky's file, so Moon is saved as
    // 00000001.esl.
    EXPECT_EQ(catalogue.SaveUserArt("Ann", "Moon", *Drawing(0)), 1);
    EXPECT_TRUE(Exists("usr00000/00000001.esl"));
    EXPECT_EQ(Read("usr00000/00000000.esl"), "sky");

    // Two entries naming one file: the file stays while one still names it.
    catalogue.DeleteUserArt("Ann", "Sea");
    EXPECT_EQ(Read("usr00000/00000000.esl"), "sky");
    EXPECT_EQ(catalogue.ListSavedArt("Ann"), (Names{"Sky", "Moon"}));
}

// ---- Damaged indexes ----

TEST_F(EaselCatalogueTest, ADamagedListIsNeverWrittenAgain) {
    const std::string damaged =
        test_support::UsersIdxText(3, {{"Ann", "usr00000"}, {std::string(300, 'x'), "usr00001"}, {"Cy", "usr00002"}});
    Write("users.idx", damaged);
    Write("usr00000/a.esl", "a");
    EaselCatalogue catalogue(kRoot);
    EXPECT_TRUE(catalogue.UserListIsDamaged());
    // The readable part before the damage is still listed. Writing the list again from that part
    // would lose Cy for good, which is why the changes below are all refused.
    EXPECT_EQ(catalogue.ListUsers(), Names{"Ann"});
    catalogue.AddUser("Dee");
    EXPECT_EQ(catalogue.RenameUser("Ann", "Eve"), 1);
    catalogue.DeleteUser("Ann");
    EXPECT_EQ(Read("users.idx"), damaged);
    EXPECT_EQ(catalogue.ListUsers(), Names{"Ann"});
    // The folder must stay too: its entry could not be removed, and a listed user would otherwise
    // lose its files.
    EXPECT_TRUE(Exists("usr00000/a.esl"));
    EXPECT_FALSE(Exists("usr00003"));
}

TEST_F(EaselCatalogueTest, ADamagedUserIndexComesThroughASaveAndADeleteUnchanged) {
    const std::string damaged = test_support::UserIdxText(3, {{1, 5, "Card", "00000000.esl"},
                                                                    {1, 5, std::string(300, 'x'), "00000001.esl"},
                                                                    {0, 0, "Sky", "00000002.esl"}});
    GivenAnn(damaged);
    Write("usr00000/00000002.esl", "sky");
    EaselCatalogue catalogue(kRoot);
    EXPECT_EQ(catalogue.ListSavedArt("Ann"), Names{"Card"});
    EXPECT_EQ(catalogue.SaveUserArt("Ann", "Moon", *Drawing(5)), 0);
    // Sky lies behind the damage, so the catalogue cannot see that the name exists. Saving it
    // would need a new entry and with it a new index.
    EXPECT_EQ(catalogue.SaveUserArt("Ann", "Sky", *Drawing(0)), 0);
    catalogue.DeleteUserArt("Ann", "Card");
    EXPECT_EQ(Read("usr00000/usr00000.idx"), damaged);
    EXPECT_EQ(Read("usr00000/00000002.esl"), "sky");
    EXPECT_FALSE(Exists("usr00000/00000003.esl"));
    // The entry before the damage still takes its drawing: the index is not written.
    EXPECT_EQ(catalogue.SaveUserArt("Ann", "Card", *Drawing(5)), 1);
    EXPECT_EQ(Read("usr00000/usr00000.idx"), damaged);
    EXPECT_TRUE(Exists("usr00000/00000000.esl"));
}

// ---- Writes that fail ----

TEST_F(EaselCatalogueTest, ASaveThatFailsPartWayLeavesTheDrawingAndTheIndexAsTheyWere) {
    // A small drawing is saved before the limit is set, so there is an earlier version that a
    // failed save could ruin.
    EaselCatalogue catalogue(kRoot);
    catalogue.AddUser("Ann");
    ASSERT_EQ(catalogue.SaveUserArt("Ann", "Card", *Drawing(5, 3, Size(4, 2))), 1);
    const auto before = Tree();
    {
        // Room for an index, not for a drawing of 64 x 48 speckles.
        test_support::FileSizeLimit limit(1024);
        EaselDocument speckled(tools_, 1, 5, Size(64, 48), 1, Ruling::kNone);
        // The colours 1 and 2 alternate, so there are no runs of one colour to make the drawing
        // small. The single index runs on from row to row, which needs a stride equal to the width
        // of 64.
        for (int32_t i = 0; i < 64 * 48; ++i) speckled.WorkingImage()->Pixels()[i] = static_cast<uint8_t>(1 + i % 2);
        // The first save would replace Card's file and the second would add a new entry. Both have
        // to fail without a trace.
        EXPECT_EQ(catalogue.SaveUserArt("Ann", "Card", speckled), 0);
        EXPECT_EQ(catalogue.SaveUserArt("Ann", "Moon", speckled), 0);
    }
    // Compared once the limit is lifted. Equality also rules out a half-written file left beside
    // the drawing and an entry for Moon.
    EXPECT_EQ(Tree(), before);
}

TEST_F(EaselCatalogueTest, AListOrIndexThatCannotBeWrittenKeepsTheFilesItNames) {
    EaselCatalogue catalogue(kRoot);
    catalogue.AddUser("Ann");
    catalogue.SaveUserArt("Ann", "Card", *Drawing(5));
    // Made read-only by their owner: never replaced.
    fs::permissions(Host("users.idx"), fs::perms::owner_read);
    // Only the files are read-only and their folders stay writable. On POSIX systems a rename
    // could still replace such a file, so its own permission has to be respected.
    fs::permissions(Host("usr00000/usr00000.idx"), fs::perms::owner_read);
    const auto before = Tree();
    catalogue.DeleteUserArt("Ann", "Card");
    catalogue.DeleteUser("Ann");
    catalogue.AddUser("Bo");
    EXPECT_EQ(catalogue.RenameUser("Ann", "Cy"), 1);
    // Covers the order of steps as well: Card's file and Ann's folder may go only after the index
    // or list is written, and no folder for Bo may remain.
    EXPECT_EQ(Tree(), before);
    // The same catalogue object is asked, so a change that could not be stored must not show in
    // its answers either.
    EXPECT_EQ(catalogue.ListUsers(), Names{"Ann"});
    EXPECT_EQ(catalogue.ListSavedArt("Ann"), Names{"Card"});
    EXPECT_EQ(catalogue.SaveUserArt("Ann", "Sky", *Drawing(0)), 0);
    EXPECT_EQ(catalogue.ListSavedArt("Ann"), Names{"Card"});
}

TEST_F(EaselCatalogueTest, WithoutADataRootNothingIsReadOrWritten) {
    EaselCatalogue catalogue("");
    catalogue.AddUser("Ann");
    EXPECT_EQ(catalogue.ListUsers(), Names{});
    EXPECT_EQ(catalogue.ListQuickStart(1), Names{});
    // The folder made by the fixture is still empty: the catalogue did not fall back to it when
    // given no root.
    EXPECT_EQ(std::distance(fs::directory_iterator(Host("")), fs::directory_iterator()), 0);
}

}  // namespace
}  // namespace vardo
