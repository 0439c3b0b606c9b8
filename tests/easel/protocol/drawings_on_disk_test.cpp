// The easel's operations on disk, through its entry on the easel test stage
// with the title's data folder as the easel's data root: the users'
// operations, a drawing saved for a user and opened again on its canvas,
// the quick-start drawings, the codes files store, and every drawing that
// does not open (damaged, cut, of another size, missing, named outside its
// folder), which opens nothing, leaves the canvas and the file as they were,
// and lets the run go on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "easel/document/easel_document.h"
#include "easel/manager/easel_manager.h"
#include "engine/runtime/script/collection.h"
#include "tests/easel/drawing_fixtures.h"
#include "tests/easel/easel_test_stage.h"
#include "tests/support/easel_data_tree.h"
#include "tests/support/easel_index_text.h"
#include "tests/support/geometry_printers.h"

namespace vardo {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using test_support::EaselDataTree;
using test_support::PixelsOf;

// Writes index and drawing files into a temporary data root, runs numbered script calls on them
// and compares four things: the answer, the canvas pixels, the dirty region and the bytes on disk.
// The first number of a call picks the class, 4 for users and 2 for drawings here, and the second
// the operation. Booting the stage and starting the easel are separate steps, so that a test can
// lay down the files the easel reads as it starts. Saving and reopening then run through the same
// calls, with a drawing closed before the next is opened.
constexpr Size kDrawingSize(test_support::kSampleWidth, test_support::kSampleHeight);
// The result each call begins with; finding it afterwards means the operation wrote no answer at
// all.
const char* const kUntouched = "untouched";

Names NamesOf(const ScriptValue& result) {
    Names names;
    // A result of another type becomes a name no test expects, so it cannot pass for an empty
    // list.
    if (result.GetType() != ScriptValueType::kColl) return {"<not a list>"};
    const Collection& list = result.GetCollection();
    for (int32_t i = 0; i < list.Count(); ++i) names.push_back(list.At(i).GetString().ToStdString());
    return names;
}

class DrawingsOnDiskTest : public test_support::EaselTestStage {
protected:
    DrawingsOnDiskTest() {
        // The first canvas has exactly the size of the sample drawing, since a drawing opens just
        // on a canvas of its own size; the second exists to be the wrong size.
        BootStage({{"cvs_draw", Rect(Point(10, 10), kDrawingSize)}, {"cvs_small", Rect(60, 10, 20, 16)}});
    }

    std::string Host(const std::string& name) const { return (root.Path() / name).string(); }
    // Building the string from the byte range keeps zero bytes, which a conversion from a C string
    // would cut at.
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        EaselDataTree(root.Path()).File(name, std::string(bytes.begin(), bytes.end()));
    }
    std::string Read(const std::string& name) const { return test_support::TempRoot::Read(root.Path() / name); }

    // Index files of users must be written before this, because the user list is read when the
    // manager is built.
    void Start() { CallEasel({Number(1), Number(1)}); }
    ScriptValue Call(std::vector<ScriptValue> arguments) {
        return CallEasel(std::move(arguments), ScriptValue::OfString(String(kUntouched)));
    }
    // Null while no drawing is open. The manager is dereferenced unchecked, so Start has to come
    // first.
    const EaselDocument* Drawing() const { return CurrentEaselManager()->Document(); }
    // Returns a copy, so a picture taken before a call can be compared with the one after it.
    std::vector<uint8_t> Shown(const char* canvas = "cvs_draw") { return PixelsOf(*Canvas(canvas).Picture()); }
};

TEST_F(DrawingsOnDiskTest, OnAFreshRootTheListIsEmptyAndTheFirstUserWritesUsersIdx) {
    Start();
    const ScriptValue none = Call({Number(4), Number(30)});
    EXPECT_EQ(none.GetType(), ScriptValueType::kColl);
    EXPECT_EQ(NamesOf(none), Names{});
    Call({Number(4), Number(33), Text("name")});
    EXPECT_EQ(Read("users.idx"), "1\r\n\rname\r\n\rusr00000\r\n\r\r\n\r");
    EXPECT_TRUE(fs::is_directory(Host("usr00000")));
}

TEST_F(DrawingsOnDiskTest, TheUsersAreListedAddedRenamedValidatedAndDeleted) {
    root.Write("users.idx", test_support::UsersIdxText(1, {{"Ann", "usr00000"}}));
    Start();
    EXPECT_EQ(NamesOf(Call({Number(4), Number(30)})), Names{"Ann"}) << "read when the manager was built";
    Call({Number(4), Number(33), Text("Bo")});
    EXPECT_TRUE(fs::is_directory(Host("usr00001")));
    // The check answers 1 for a name already listed, 2 for one that begins with a digit, and 0 for
    // a name that can be used.
    EXPECT_EQ(Call({Number(4), Number(58), Text("Bo")}).GetFloat(), 1);
    EXPECT_EQ(Call({Number(4), Number(58), Text("9lives")}).GetFloat(), 2);
    EXPECT_EQ(Call({Number(4), Number(58), Text("")}).GetFloat(), 3);
    EXPECT_EQ(Call({Number(4), Number(58), Text("Cy")}).GetFloat(), 0);
    Call({Number(4), Number(32), Text("Ann"), Text("Cy")});
    // Cy is taken by the rename just before, so this one is refused and Bo keeps his name; the
    // renamed user also keeps the first place in the list.
    Call({Number(4), Number(32), Text("Bo"), Text("Cy")});
    EXPECT_EQ(NamesOf(Call({Number(4), Number(30)})), (Names{"Cy", "Bo"}));
    Call({Number(4), Number(31), Text("Cy")});
    EXPECT_EQ(NamesOf(Call({Number(4), Number(30)})), Names{"Bo"});
    // The folder is still the one made for Ann: a rename changes the listed name and not the
    // folder, and the delete removes it.
    EXPECT_FALSE(fs::exists(Host("usr00000")));
    // The leading number is the one the next user's folder will get, not a count of users: it
    // stays 2 after usr00001 was given out, although one user is left.
    EXPECT_EQ(Read("users.idx"), "2\r\n\rBo\r\n\rusr00001\r\n\r\r\n\r");
    // Arguments of the wrong type do nothing.
    EXPECT_EQ(Call({Number(4), Number(58), Number(1)}).GetString(), String(kUntouched));
    Call({Number(4), Number(33), Number(1)});
    Call({Number(4), Number(31), Number(1)});
    EXPECT_EQ(NamesOf(Call({Number(4), Number(30)})), Names{"Bo"});
}

TEST_F(DrawingsOnDiskTest, ADrawingSavedForAUserOpensAgainOnItsCanvasWithWhatWasPending) {
    Start();
    Call({Number(4), Number(33), Text("Ann")});
    const ScriptValue draw = CanvasValue("cvs_draw");
    Call({Number(2), Number(1), draw, Number(9), Number(30), Number(5)});
    // A square, still in the overlay when the drawing is saved.
    Call({Number(3), Number(23), draw, Number(3)});
    Call({Number(2), Number(4), draw, Number(4), Number(4)});
    Call({Number(2), Number(6), draw, Number(20), Number(14)});
    Call({Number(2), Number(5), draw, Number(20), Number(14)});
    const std::vector<uint8_t> drawn = Shown();
    // With nothing but the background 9 on the canvas, the comparisons below could not tell a
    // reopened drawing from an empty one.
    ASSERT_NE(drawn, std::vector<uint8_t>(drawn.size(), 9));
    Call({Number(2), Number(54), Text("Ann"), Text("Card")});
    Call({Number(2), Number(14), Text(Host("copy.esl").c_str())});
    EXPECT_EQ(NamesOf(Call({Number(2), Number(11), Text("Ann")})), Names{"Card"});
    // An unknown user gets an empty list, not a missing answer.
    EXPECT_EQ(NamesOf(Call({Number(2), Number(11), Text("Bo")})), Names{});
    // Answers the easel code stored with the drawing, here the 5 it was created with, and 0 when
    // there is no such drawing.
    EXPECT_EQ(Call({Number(2), Number(57), Text("Ann"), Text("Card")}).GetFloat(), 5);
    EXPECT_EQ(Call({Number(2), Number(57), Text("Ann"), Text("Moon")}).GetFloat(), 0);
    EXPECT_EQ(Call({Number(2), Number(56), Text(Host("copy.esl").c_str())}).GetFloat(), 5);
    EXPECT_EQ(Call({Number(2), Number(56), Text(Host("none.esl").c_str())}).GetFloat(), 0);
    // Closed first, because an open is ignored while a drawing is on the easel.
    Call({Number(2), Number(2)});

    // One pixel is spoiled so that matching pixels after the open must come from a repaint and not
    // from what the canvas still held.
    Canvas("cvs_draw").Picture()->Pixels()[0] = 0;
    Root().ClearDirty();
    Call({Number(2), Number(53), draw, Number(9), Number(30), Text("Ann"), Text("Card")});
    ASSERT_NE(Drawing(), nullptr);
    // The open call passes the two colours but no easel code, so the 5 can come just from the
    // file.
    EXPECT_EQ(Drawing()->EaselCode(), 5);
    EXPECT_EQ(Shown(), drawn);
    EXPECT_EQ(Root().Dirty().Bounds(), Rect(Point(10, 10), kDrawingSize));
    Call({Number(2), Number(2)});
    Call({Number(2), Number(13), draw, Number(9), Number(30), Text(Host("copy.esl").c_str())});
    ASSERT_NE(Drawing(), nullptr);
    EXPECT_EQ(Shown(), drawn);

    // A delete answers false, also when the drawing went.
    const ScriptValue deleted = Call({Number(2), Number(31), Text("Ann"), Text("Card")});
    EXPECT_EQ(deleted.GetType(), ScriptValueType::kBool);
    EXPECT_EQ(deleted.GetBool(), 0);
    EXPECT_EQ(NamesOf(Call({Number(2), Number(11), Text("Ann")})), Names{});
    // The drawing's file goes too, not just its entry in the user's index.
    EXPECT_FALSE(fs::exists(Host("usr00000/00000000.esl")));
}

TEST_F(DrawingsOnDiskTest, ASaveWhileATextIsTypedKeepsTheTypingGoing) {
    Start();
    Call({Number(4), Number(33), Text("Ann")});
    const ScriptValue draw = CanvasValue("cvs_draw");
    std::vector<uint8_t> blank;
    // "HI" typed, saved or not, then taken back with two backspaces.
    const auto type_and_take_back = [&](bool save) {
        Call({Number(2), Number(1), draw, Number(9), Number(30), Number(5)});
        blank = Shown();
        Call({Number(3), Number(23), draw, Number(13)});
        Call({Number(2), Number(4), draw, Number(2), Number(20)});
        Call({Number(2), Number(5), draw, Number(2), Number(20)});
        Call({Number(2), Number(34), draw, Number('H')});
        Call({Number(2), Number(34), draw, Number('I')});
        if (save) Call({Number(2), Number(54), Text("Ann"), Text("Card")});
        Call({Number(2), Number(34), draw, Number(8)});
        Call({Number(2), Number(34), draw, Number(8)});
        const std::vector<uint8_t> shown = Shown();
        Call({Number(2), Number(2)});
        return shown;
    };
    // The run without a save is the yardstick, so whatever the text tool itself leaves on the
    // canvas counts the same in both.
    const std::vector<uint8_t> unsaved = type_and_take_back(false);
    // The letters typed before the save are taken back like any others.
    EXPECT_EQ(type_and_take_back(true), unsaved);
    // And the file holds what was typed when it was saved.
    Call({Number(2), Number(53), draw, Number(9), Number(30), Text("Ann"), Text("Card")});
    ASSERT_NE(Drawing(), nullptr);
    // The letters were taken back on the canvas after the save, so any difference from the empty
    // drawing comes from the file.
    EXPECT_NE(Shown(), blank);
}

TEST_F(DrawingsOnDiskTest, QuickStartDrawingsAreListedByClassAndOpen) {
    test_support::DrawingFileImage birthday = test_support::SampleDrawingFile();
    birthday.ruling = 3;  // no guide lines over it
    test_support::DrawingFileImage thanks = test_support::SampleDrawingFile();
    thanks.easel_code = 2;
    EaselDataTree(root.Path())
        .QuickStart("cards", "a.idx", test_support::QuickStartIdxText({{"Birthday", "bday.esl"}}))
        .QuickStart("cards", "B.IDX", test_support::QuickStartIdxText({{"Thanks", "thanks.esl"}}))
        .QuickStart("cards", "bday.esl", birthday.Bytes())
        .QuickStart("cards", "thanks.esl", thanks.Bytes());
    Start();
    // Both index files are read, whatever the case of their extension, and B.IDX comes before
    // a.idx, as capitals sort before small letters in a comparison by bytes.
    EXPECT_EQ(NamesOf(Call({Number(2), Number(12), Number(1)})), (Names{"Thanks", "Birthday"}));
    EXPECT_EQ(NamesOf(Call({Number(2), Number(12), Number(2)})), Names{});
    // The code is looked up by class and title: 2 is what the thanks file was given above, and an
    // unknown title answers 0.
    EXPECT_EQ(Call({Number(2), Number(77), Number(1), Text("Thanks")}).GetFloat(), 2);
    EXPECT_EQ(Call({Number(2), Number(77), Number(1), Text("Nothing")}).GetFloat(), 0);
    Call({Number(2), Number(55), CanvasValue("cvs_draw"), Number(9), Number(30), Number(1), Text("Birthday")});
    ASSERT_NE(Drawing(), nullptr);
    EXPECT_EQ(Drawing()->EaselCode(), 5);
    // The bare pixels match because the file's ruling draws no guide lines; with lines over it the
    // canvas would differ from the stored face.
    EXPECT_EQ(Shown(), test_support::BandedFace().pixels);
}

TEST_F(DrawingsOnDiskTest, ADrawingThatDoesNotOpenOpensNothingAndTheRunGoesOn) {
    // A user whose index names a drawing that is gone, and a quick-start
    // index naming a drawing outside its folder.
    root.Write("users.idx", test_support::UsersIdxText(1, {{"Ann", "usr00000"}}));
    // The index entry is well formed but its file is never written, so the lookup by title
    // succeeds and the open fails at the file.
    root.Write("usr00000/usr00000.idx", test_support::UserIdxText(1, {{1, 5, "Gone", "00000000.esl"}}));
    // A whole drawing lies where the index entry's path leads, one folder above cards, so the
    // refusal is due to the place and not to a missing or damaged file.
    Write("qstart/x.esl", test_support::SampleDrawingFile().Bytes());
    root.Write("qstart/cards/a.idx", test_support::QuickStartIdxText({{"Up", "..\\x.esl"}}));
    Write("card.esl", test_support::SampleDrawingFile().Bytes());

    // One attempt to open: a label for the trace, the bytes to put in x.esl and the call to make.
    // With no bytes, the loop writes nothing and skips the comparison of the file.
    struct Case {
        std::string what;
        std::vector<uint8_t> file;
        std::vector<ScriptValue> call;
    };
    const ScriptValue draw = CanvasValue("cvs_draw");
    // Damaged, cut and wrongly sized cases share this one path; the loop writes each case's bytes
    // there just before its call.
    const auto open = [&](const ScriptValue& canvas) {
        return std::vector<ScriptValue>{Number(2), Number(13), canvas, Number(9), Number(30),
                                        Text(Host("x.esl").c_str())};
    };
    std::vector<Case> cases;
    for (const test_support::DamagedDrawing& damaged : test_support::DamagedDrawings()) {
        cases.push_back({damaged.what, damaged.bytes, open(draw)});
    }
    const std::vector<uint8_t> whole = test_support::SampleDrawingFile().Bytes();
    // Stops one byte short of the full size, because the uncut file is valid and would open.
    for (size_t size = 0; size < whole.size(); ++size) {
        cases.push_back({"cut at " + std::to_string(size),
                         std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)),
                         open(draw)});
    }
    // The same bytes open on the larger canvas, so the canvas size is the sole reason for this
    // refusal.
    cases.push_back({"another size than the canvas", whole, open(CanvasValue("cvs_small"))});
    cases.push_back({"a missing file", {}, {Number(2), Number(13), draw, Number(9), Number(30),
                                            Text(Host("missing.esl").c_str())}});
    cases.push_back({"a user's drawing that is gone", {},
                     {Number(2), Number(53), draw, Number(9), Number(30), Text("Ann"), Text("Gone")}});
    cases.push_back({"a quick-start drawing outside its folder", {},
                     {Number(2), Number(55), draw, Number(9), Number(30), Number(1), Text("Up")}});
    cases.push_back({"a file path that is no text", {}, {Number(2), Number(13), draw, Number(9), Number(30), Number(1)}});

    // Comes after the index files above, so that the easel finds Ann in its list.
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.file.empty()) Write("x.esl", c.file);
        // Cleared after the file is written and before the call, so an empty region below means
        // this call refreshed nothing.
        Root().ClearDirty();
        const std::vector<uint8_t> draw_before = Shown();
        const std::vector<uint8_t> small_before = Shown("cvs_small");
        const ScriptValue result = Call(c.call);
        EXPECT_EQ(Drawing(), nullptr);
        EXPECT_EQ(result.GetString(), String(kUntouched));
        EXPECT_EQ(Shown(), draw_before);
        EXPECT_EQ(Shown("cvs_small"), small_before);
        EXPECT_TRUE(Root().Dirty().Bounds().IsEmpty());
        if (!c.file.empty()) {
            // Read back byte for byte, as a failed open must not rewrite or repair the file.
            EXPECT_EQ(Read("x.esl"), std::string(c.file.begin(), c.file.end()));
        }
    }
    // And the easel goes on.
    Call({Number(2), Number(13), draw, Number(9), Number(30), Text(Host("card.esl").c_str())});
    ASSERT_NE(Drawing(), nullptr);
    // Opening needs no drawing open.
    const EaselDocument* open_drawing = Drawing();
    // This file has just opened without trouble, so keeping the same document is due to the
    // drawing already there; the second call names one that could not open anyway.
    Call({Number(2), Number(13), draw, Number(9), Number(30), Text(Host("card.esl").c_str())});
    Call({Number(2), Number(53), draw, Number(9), Number(30), Text("Ann"), Text("Gone")});
    EXPECT_EQ(Drawing(), open_drawing);
}

TEST_F(DrawingsOnDiskTest, SavingNeedsADrawing) {
    Start();
    // The user must exist, so that the save for Ann fails for want of a drawing and not for want
    // of a folder.
    Call({Number(4), Number(33), Text("Ann")});
    Call({Number(2), Number(14), Text(Host("x.esl").c_str())});
    Call({Number(2), Number(54), Text("Ann"), Text("Card")});
    EXPECT_FALSE(fs::exists(Host("x.esl")));
    // Adding a user makes an empty folder, and a refused save puts neither a drawing nor an index
    // into it.
    EXPECT_EQ(std::distance(fs::directory_iterator(Host("usr00000")), fs::directory_iterator()), 0);
}

}  // namespace
}  // namespace vardo
