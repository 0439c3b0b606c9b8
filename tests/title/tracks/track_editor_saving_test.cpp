// The track editor's second half on the title test host: the track check,
// the obstacle phase with its drops and detonator, the save panel, and
// saving, checked on disk in the player's folder of the test's own.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "tests/support/scoped_path_prefixes.h"
#include "tests/title/tracks/track_editor_test_host.h"
#include "title/tracks/files/track_file_set.h"

namespace vardo {
namespace {

using namespace track_editor_test;

// The minimal loop: a curve turning D, a straight U-D, a curve turning L;
// each with the space presses that turn it while dragged.
struct LoopPiece {
    int cell;
    int16_t kind;
    int turns;
};
// These three entries repeat the pieces in LoopImage, cell by cell. LayLoop drags them in from
// here, while DatOf builds the expected file from LoopImage, so a change to one list needs the
// same change in the other or the saved bytes stop matching.
constexpr LoopPiece kLoop[] = {{9, 2, 0}, {16, 4, 1}, {23, 2, 1}};
// The same seven steps as the numbers 0, 4, 4, 1, 4, 4, 0 that LoopImage stores. The start line
// opens and closes the path because the loop ends where it began.
const std::vector<TrackPathCode> kLoopPath = {TrackPathCode::kStartLine,      TrackPathCode::kClockwiseCurve,
                                              TrackPathCode::kClockwiseCurve, TrackPathCode::kStraight,
                                              TrackPathCode::kClockwiseCurve, TrackPathCode::kClockwiseCurve,
                                              TrackPathCode::kStartLine};
// The stored loop, as a player's track file holds it.
TrackFileImage LoopImage(std::string_view name) {
    return TrackFileImage().Name(name).Terrain(kRural).Piece(9, 2, 0).Piece(16, 4, 1).Piece(23, 2, 1).Path(
        {0, 4, 4, 1, 4, 4, 0});
}

// The names count from one and the kinds from zero, so kind 2, the tree, belongs to the third
// button. The list serves the checks that the whole row of tools goes off and on together.
constexpr const char* kObstacleTools[] = {"hsp_8x13_Obstacle1", "hsp_8x13_Obstacle2", "hsp_8x13_Obstacle3",
                                          "hsp_8x13_Obstacle4", "hsp_8x13_Obstacle5", "hsp_8x13_Obstacle6",
                                          "hsp_8x13_Obstacle7", "hsp_8x13_Obstacle8"};
constexpr uint16_t kRaceSetupId = 39;
constexpr int16_t kCone = 0;
constexpr int16_t kTree = 2;
// The width and height the test gives an obstacle's picture. Half of it, 12, is the distance from
// the corner to the centre that the drop and detonator tests count with.
constexpr int32_t kObstacleSize = 24;

class TrackEditorSavingTest : public TrackEditorScreenTest {
protected:
    std::string DragPicture(int kind) const { return E::ObstaclePictureName(kRural, kind, E::kObstacleDragPicture); }
    std::string ObstaclePicture(int kind, int number) const { return E::ObstaclePictureName(kRural, kind, number); }

    // The loop's cells cleared of landmarks with the detonator, then its
    // pieces dragged in.
    void LayLoop(TrackEditorScreen* screen) {
        for (const LoopPiece& piece : kLoop) {
            // A new track may hold a landmark on a cell the loop needs. The detonator empties that
            // cell first, and its explosion movie has to be reported as ended before the piece's
            // own drag starts.
            if (screen->Layout().Cell(piece.cell).kind != EditorCellKind::kEmpty) {
                screen->StartDetonatorDrag();
                DropOnCell(piece.cell);
                Ends(E::kTrackExplosionName, kMovieEnded);
            }
            screen->StartPieceDrag(piece.kind);
            // The turns are made during the drag, before the drop. The pieces on cells 16 and 23
            // take one press each and the one on cell 9 takes none.
            for (int turn = 0; turn < piece.turns; ++turn) host_.Key(kKeyDown, E::kSpaceKey);
            DropOnCell(piece.cell);
            // Dropping a piece can set off a narration that blocks the editor. A press on the
            // interrupt cover ends it, so that the next piece's drag isn't held up.
            if (screen->IsNarrationBlocking()) StopHint();
        }
    }
    void StopHint() { host_.Mouse(vardo::kMouseDown, &Actor(RootDocument::kInterruptCoverName)); }
    // A new track, its loop laid and checked; the log emptied.
    TrackEditorScreen* InObstaclePhase() {
        // The mode is set before Ready, so the screen starts as a new track. The check's narration
        // then has to end before the phase can be used, and the log is emptied last so that a
        // caller reads just the calls of its own steps.
        document_.editor_mode = E::kNewTrackMode;
        TrackEditorScreen* screen = Ready();
        LayLoop(screen);
        screen->CheckTrack();
        Ends(E::kCheckPassedName, kSoundEnded);
        host_.ClearLog();
        return screen;
    }
    // The dragged obstacle's picture where the pointer put it.
    void DraggedAt(int kind, int32_t left, int32_t top) {
        const std::string picture = DragPicture(kind);
        host_.Answer(picture, method_ids::kGetX, ScriptValue::OfFloat(left));
        host_.Answer(picture, method_ids::kGetY, ScriptValue::OfFloat(top));
        host_.Answer(picture, method_ids::kGetCentreX, ScriptValue::OfFloat(left + kObstacleSize / 2));
        host_.Answer(picture, method_ids::kGetCentreY, ScriptValue::OfFloat(top + kObstacleSize / 2));
    }
    void DropObstacleAt(int kind, int32_t left, int32_t top) {
        DraggedAt(kind, left, top);
        DropOn(E::kTrackGridName);
    }
    // Obstacles of the kind, each dropped from its own drag.
    void Place(TrackEditorScreen* screen, int16_t kind, int count, int32_t left = 100, int32_t top = 100) {
        for (int i = 0; i < count; ++i) {
            // A drop inside the grid leaves the drag on, so a new one is started just when none is
            // running: 74 trees come from a single drag. The drag is still on when this returns,
            // unless the last drop filled the kind or fell outside, and a caller who needs it gone
            // must end it.
            if (!screen->IsDragging()) screen->StartObstacleDrag(kind);
            DropObstacleAt(kind, left, top);
        }
    }
    // The detonator struck with the pointer at (x, y) on the grid.
    void Detonate(int32_t x, int32_t y) {
        auto* screen = dynamic_cast<TrackEditorScreen*>(document_.CurrentScreen());
        // The pointer is given from the grid's own corner, while obstacles are recorded in screen
        // positions, so the caller takes (31, 16) off the point to be struck. Reporting the
        // explosion movie's end finishes the strike.
        screen->StartObstacleDetonatorDrag();
        PointerAt(x, y);
        DropOn(E::kTrackGridName);
        Ends(E::kObstacleExplosionName, kMovieEnded);
    }
    // Every file of the player's folder with its bytes.
    std::map<std::string, std::string> Folder() const {
        std::map<std::string, std::string> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(player_)) {
            // Folders are left out. The save test plants a folder under a staged file's name to
            // make a write fail, and that folder must not count as a change to the player's files.
            if (entry.is_regular_file()) files[entry.path().filename().string()] = TempRoot::Read(entry.path());
        }
        return files;
    }
    // Matches by the start of a line, for calls whose arguments don't matter, such as a check that
    // the document was not asked to change screens at all.
    static bool Logged(const Lines& log, std::string_view start) {
        return std::any_of(log.begin(), log.end(), [&](const std::string& line) { return line.starts_with(start); });
    }
};

// ---- The check ----

TEST_F(TrackEditorSavingTest, TheCheck) {
    struct Row {
        const char* what;
        bool loop;
        int32_t mode_after;
        const char* narration;
    };
    for (const Row& row : {Row{"only the start pieces", false, E::kNewTrackMode, E::kCheckFailedName},
                           Row{"the minimal loop", true, E::kObstaclePhaseMode, E::kCheckPassedName}}) {
        SCOPED_TRACE(row.what);
        document_.editor_mode = E::kNewTrackMode;
        TrackEditorScreen* screen = Ready();
        if (row.loop) LayLoop(screen);
        // Emptied after the loop is laid, so that the drags and explosions of laying it can't
        // satisfy the checks on what CheckTrack sends.
        host_.ClearLog();
        screen->CheckTrack();
        const Lines log = Sent();
        EXPECT_TRUE(Has(log, Line(row.narration, "206()")));
        EXPECT_EQ(document_.editor_mode, row.mode_after);
        EXPECT_EQ(screen->IsObstaclePhase(), row.loop);
        EXPECT_EQ(screen->IsPaletteBuilt(), row.loop);
        EXPECT_EQ(Has(log, Line(E::kHighlightName, "204(float 127, float 48)")), !row.loop) << "the marker on cell 9";
        // Cell 9 is where the loop's first piece would go, so with the start pieces alone the path
        // breaks there. A track that passes has no failed cell, which reads as -1.
        EXPECT_EQ(screen->FailedCell(), row.loop ? -1 : 9);
        EXPECT_EQ(Has(log, Line(E::kObstacleBarName, "202()")), row.loop);
        EXPECT_EQ(Has(log, Line(E::kLayoutBarName, "203()")), row.loop);
        EXPECT_TRUE(Has(log, Line(E::kLayoutTools[E::kCheckMember].rollover, "203()")));
        if (row.loop) {
            // The screen's path has room for more steps than this loop uses. The comparison runs
            // over the seven expected codes, and the next entry must be unused, which shows that
            // the path stops there.
            EXPECT_TRUE(std::equal(kLoopPath.begin(), kLoopPath.end(), screen->Path().begin()));
            EXPECT_EQ(screen->Path()[kLoopPath.size()], TrackPathCode::kUnused);
            EXPECT_TRUE(Has(log, Line(E::ObstacleBoardName(kRural), "202()")));
        }
        // The screen is told its context is left, so the next row can build a fresh one on the
        // same host. The other tables in these tests end their rows the same way.
        host_.SendActorEvent(Actor(E::kScreenName), kContextLeft);
    }
}

// ---- Obstacles ----

// A drop by the dragged picture's corner: inside the grid's bounds it is
// placed and the drag goes on; outside it the drag is cancelled.
TEST_F(TrackEditorSavingTest, ObstacleDropsByTheirCorner) {
    struct Row {
        int32_t left;
        int32_t top;
        bool placed;
    };
    // Each pair of rows sits on both sides of one edge: the left runs from 31 through 543 and the
    // top from 16 through 400, ends included. The other coordinate stays at 100, well inside, so
    // each row tests a single edge.
    for (const Row& row : {Row{30, 100, false}, Row{31, 100, true}, Row{543, 100, true}, Row{544, 100, false},
                           Row{100, 15, false}, Row{100, 16, true}, Row{100, 400, true}, Row{100, 401, false}}) {
        SCOPED_TRACE(testing::Message() << row.left << ", " << row.top);
        TrackEditorScreen* screen = InObstaclePhase();
        screen->StartObstacleDrag(kTree);
        host_.ClearLog();
        DropObstacleAt(kTree, row.left, row.top);
        const Lines log = Sent();
        EXPECT_EQ(screen->IsDragging(), row.placed);
        ASSERT_EQ(screen->Obstacles().size(), row.placed ? 1u : 0u);
        EXPECT_EQ(screen->ObstacleCount(kTree), row.placed ? 1 : 0);
        EXPECT_EQ(Has(log, Line(E::ObstacleKindNames(kRural, kTree).placing, "206()")), row.placed);
        if (row.placed) {
            // The record holds the centre first, then the corner, then the kind. A drop at (31,
            // 100) is kept as centre (43, 112) and corner (31, 100).
            EXPECT_EQ(screen->Obstacles()[0],
                      (TrackObstacleRecord{row.left + 12, row.top + 12, row.left, row.top, kTree}));
            const std::string moved = "204(float " + std::to_string(row.left) + ", float " + std::to_string(row.top) + ")";
            EXPECT_TRUE(Has(log, Line(ObstaclePicture(kTree, 0), moved.c_str())));
            EXPECT_TRUE(Has(log, Line(ObstaclePicture(kTree, 0), "202()")));
        } else {
            EXPECT_TRUE(Has(log, Line(DragPicture(kTree), "203()")));
            EXPECT_FALSE(screen->IsDropArmed());
        }
        host_.SendActorEvent(Actor(E::kScreenName), kContextLeft);
    }
}

TEST_F(TrackEditorSavingTest, AnObstacleTakesTheFirstPictureOfItsKindNotShowing) {
    TrackEditorScreen* screen = InObstaclePhase();
    // Pictures 0, 1 and 3 are answered as showing, which leaves a gap at 2. The new obstacle must
    // fill that gap rather than take the number after the highest one in use.
    for (int number : {0, 1, 3}) host_.Answer(ObstaclePicture(kCone, number), method_ids::kIsVisible, ScriptValue::OfBool(1));
    screen->StartObstacleDrag(kCone);
    host_.ClearLog();
    DropObstacleAt(kCone, 200, 200);
    const Lines log = Sent();
    EXPECT_TRUE(Has(log, Line(ObstaclePicture(kCone, 2), "202()")));
    // The argument is the obstacle's place in the list and the result is its picture's number. The
    // two differ here, 0 against 2, so one can't be used for the other.
    EXPECT_EQ(screen->ObstaclePictureNumber(0), 2);
}

// The 75th of a kind greys its button, ends the drag and is told; one of
// them blown up gives the button back.
TEST_F(TrackEditorSavingTest, TheSeventyFifthOfAKindAndOneRemoved) {
    TrackEditorScreen* screen = InObstaclePhase();
    const std::string tool = "hsp_8x13_Obstacle" + std::to_string(kTree + 1);
    // These 74 all lie with their centre at (112, 112). The last tree is dropped far from them, at
    // (300, 300), so that one strike can later take it alone.
    Place(screen, kTree, 74);
    EXPECT_TRUE(screen->IsDragging()) << "the same kind drops again";
    host_.ClearLog();
    DropObstacleAt(kTree, 300, 300);
    const Lines log = host_.TakeLog();
    EXPECT_EQ(screen->ObstacleCount(kTree), 75);
    EXPECT_FALSE(screen->IsDragging());
    EXPECT_EQ(screen->DraggedKind(), -1);
    EXPECT_TRUE(Has(log, Line(tool, "211()")));
    EXPECT_TRUE(Has(log, Line(E::kObstaclesFullName, "206()")));
    EXPECT_TRUE(Has(log, kScreenCoverOn));
    EXPECT_FALSE(Has(log, Line(RootDocument::kInterruptCoverName, "210()"))) << "no interrupt cover";
    // The screen cover went on with the narration and comes off when the narration's sound ends.
    // Without this event the editor would stay covered for the steps below.
    Ends(E::kObstaclesFullName, kSoundEnded);
    EXPECT_TRUE(Has(Sent(), kScreenCoverOff));

    // The detonator at the last one's centre (312, 312): the pointer at
    // (281, 296) on the grid.
    host_.ClearLog();
    Detonate(312 - 31, 312 - 16);
    EXPECT_EQ(screen->ObstacleCount(kTree), 74);
    EXPECT_TRUE(Has(host_.TakeLog(), Line(tool, "210()")));
    EXPECT_EQ(screen->Obstacles().size(), 74u);
}

// The detonator takes obstacles whose centre lies nearer than 15 pixels on
// both axes of its strike at the pointer plus (31, 16).
TEST_F(TrackEditorSavingTest, TheDetonatorsReach) {
    struct Row {
        int32_t dx;
        int32_t dy;
        bool removed;
    };
    // The reach is strict, and both axes must be within it: 14 on each still removes the obstacle,
    // while 15 on one axis spares it even with 0 on the other. Negative offsets show that the
    // distance counts the same on either side.
    for (const Row& row : {Row{14, 14, true}, Row{-14, -14, true}, Row{15, 0, false}, Row{0, -15, false},
                           Row{0, 0, true}}) {
        SCOPED_TRACE(testing::Message() << row.dx << ", " << row.dy);
        TrackEditorScreen* screen = InObstaclePhase();
        Place(screen, kCone, 1, 188, 188);  // centre (200, 200)
        screen->StartObstacleDetonatorDrag();
        // The strike point is turned back into a pointer position. For the offset 14, the pointer
        // is at (183, 198), which plus (31, 16) strikes (214, 214), 14 pixels from the cone's
        // centre at (200, 200).
        const int32_t x = 200 + row.dx - 31;
        const int32_t y = 200 + row.dy - 16;
        PointerAt(x, y);
        host_.ClearLog();
        DropOn(E::kTrackGridName);
        const Lines log = Sent();
        EXPECT_EQ(screen->Obstacles().empty(), row.removed);
        EXPECT_EQ(Has(log, Line(ObstaclePicture(kCone, 0), "203()")), row.removed);
        // The explosion is centred on the strike, not on the obstacle, and it is expected in the
        // rows that hit nothing too.
        const std::string centre =
            "230(float " + std::to_string(200 + row.dx) + ", float " + std::to_string(200 + row.dy) + ")";
        EXPECT_TRUE(Has(log, Line(E::kObstacleExplosionName, centre.c_str())));
        EXPECT_TRUE(Has(log, kScreenCoverOn));
        EXPECT_FALSE(screen->IsDragging());
        host_.SendActorEvent(Actor(E::kScreenName), kContextLeft);
    }
}

// ---- The save panel ----

// The calls of the panel's own actors, the bars, the covers and the
// pictures' canvases, in order; every obstacle tool is off while the panel
// shows and on again after it.
TEST_F(TrackEditorSavingTest, OpeningAndCancellingTheSavePanel) {
    TrackEditorScreen* screen = InObstaclePhase();
    const std::vector<std::string> actors = {
        RootDocument::kScreenCoverName, E::kGridLinesName,     E::kInterfaceBarCoverName,  E::kObstacleBarName,
        E::ObstacleBoardName(kRural),   E::kSavePanelName,     E::kOkTool.hotspot,         E::kNoWayTool.hotspot,
        E::kSaveNameName,               E::kCursorTimerName,   E::kTempCanvasName};
    const auto only = [&](const Lines& log) {
        Lines kept;
        for (const std::string& line : log) {
            // The colon is part of the match so that an actor whose name merely begins with a
            // listed one is not taken for it. Calls to other actors are dropped, so the lists
            // below fix the order among these actors alone.
            if (std::any_of(actors.begin(), actors.end(),
                            [&](const std::string& actor) { return line.starts_with(actor + ":"); })) {
                kept.push_back(line);
            }
        }
        return kept;
    };
    const auto tools_switched = [](const Lines& log, const char* call) {
        return std::all_of(std::begin(kObstacleTools), std::end(kObstacleTools),
                           [&](const char* tool) { return Has(log, Line(tool, call)); });
    };

    screen->OpenSavePanel();
    const Lines opened = Sent();
    // The screen cover goes on before anything changes and comes off after the last picture is
    // drawn, so no click can reach a half-open panel.
    EXPECT_EQ(only(opened), (Lines{
                                "hsp_8x00_screenCover: 210()",
                                "img_8x13gg003all_littleGrid: 203()",
                                "hsp_8x13_InterfaceBarCover: 211()",
                                "img_8x13gg200lang_obstacles: 203()",
                                "img_8x13gg201all_RuralObstacles: 203()",
                                "img_8x13gg802lang_SaveTrack: 202()",
                                "hsp_8x13_ok: 210()",
                                "hsp_8x13_noWay: 210()",
                                "text_8x13_SaveName: 202()",
                                "text_8x13_SaveName: 210()",
                                "tmr_8x13_Cursor: 206()",
                                // Twice the drawing: once halved, once quartered.
                                "cvs_8x13_TempCanvas: 377(float 0, float 0, aid 151)",
                                "cvs_8x13_TempCanvas: 235()",
                                "cvs_8x13_TempCanvas: 236()",
                                "cvs_8x13_TempCanvas: 377(float 0, float 0, aid 151)",
                                "cvs_8x13_TempCanvas: 235()",
                                "cvs_8x13_TempCanvas: 236()",
                                "hsp_8x00_screenCover: 211()",
                            }));
    EXPECT_TRUE(tools_switched(opened, "211()"));
    EXPECT_EQ(document_.editor_mode, E::kSavePanelMode);
    EXPECT_FALSE(screen->IsObstaclePhase());
    EXPECT_TRUE(screen->IsSavePanelOpen());

    screen->CancelSave();
    const Lines cancelled = Sent();
    // Cancelling sends nothing to the grid lines, the interface bar's cover or the temporary
    // canvas, though the filter would keep such calls. What opening did to them is left as it is.
    EXPECT_EQ(only(cancelled), (Lines{
                                   "img_8x13gg802lang_SaveTrack: 203()",
                                   "hsp_8x13_ok: 211()",
                                   "hsp_8x13_noWay: 211()",
                                   "text_8x13_SaveName: 339(bool 0)",
                                   "text_8x13_SaveName: 203()",
                                   "text_8x13_SaveName: 211()",
                                   "tmr_8x13_Cursor: 207()",
                                   "img_8x13gg200lang_obstacles: 202()",
                                   "img_8x13gg201all_RuralObstacles: 202()",
                               }));
    EXPECT_TRUE(tools_switched(cancelled, "210()"));
    EXPECT_EQ(document_.editor_mode, E::kSavePanelMode) << "the mode stays";
    EXPECT_FALSE(screen->IsSavePanelOpen());

    // Back in the obstacle phase, a drop sets an obstacle, never a piece.
    const EditorGrid before = screen->Layout().Grid();
    screen->StartObstacleDrag(kTree);
    DropObstacleAt(kTree, 100, 100);
    EXPECT_EQ(screen->Obstacles().size(), 1u);
    EXPECT_EQ(screen->Layout().Grid(), before);
}

TEST_F(TrackEditorSavingTest, TheCaretBlinksByTheTimeGoneBy) {
    TrackEditorScreen* screen = InObstaclePhase();
    screen->OpenSavePanel();
    host_.ClearLog();
    // The caret shows in the first half of each second and is hidden from 0.5 on, the boundary
    // included. At 1.0 the timer is started again and the caret itself gets no call. Taking the
    // log at each tick keeps one tick's calls out of the next.
    const struct {
        double seconds;
        Lines sent;
    } ticks[] = {
        {0.25, {"text_8x13_SaveName: 339(bool 1)"}},
        {0.5, {"text_8x13_SaveName: 339(bool 0)"}},
        {0.99, {"text_8x13_SaveName: 339(bool 0)"}},
        {1.0, {"tmr_8x13_Cursor: 206()"}},
    };
    for (const auto& tick : ticks) {
        SCOPED_TRACE(tick.seconds);
        host_.MediaClock(Actor(E::kCursorTimerName), tick.seconds, kMediaClockCue);
        EXPECT_EQ(host_.TakeLog(), tick.sent);
    }
}

// ---- Saving, on disk ----

// The file the builder makes of a grid, its path and its obstacles.
std::string DatOf(std::string_view name, const EditorGrid& grid, const std::vector<TrackObstacleRecord>& obstacles) {
    // The start is LoopImage, so this fits just the tracks that hold the minimal loop. Landmarks
    // are read from the editor's grid because the test doesn't choose where they stand, and
    // obstacles follow in the order of the editor's list.
    TrackFileImage image = LoopImage(name);
    for (int cell = 0; cell < kGridCellCount; ++cell) {
        const TrackCell& content = grid[static_cast<size_t>(cell)];
        if (IsLandmark(content.kind)) image.Landmark(static_cast<size_t>(cell), static_cast<int32_t>(content.kind));
    }
    for (const TrackObstacleRecord& o : obstacles) image.Obstacle(o.hit_x, o.hit_y, o.draw_x, o.draw_y, o.kind);
    return image.AsString();
}

TEST_F(TrackEditorSavingTest, SavingAsATableOnDisk) {
    enum Start { kNewTrack, kOwnTrack, kStockTrack, kNewTrackDestroyed, kLongNamedTrack };
    // The longest name a track file can hold, and the same name with three bytes more. Cut to the
    // limit, the longer one equals the first, so that save counts as not renamed and goes over set
    // 1. The rows keep a pointer into longer_name, so it must live as long as they do.
    const std::string long_name(TrackFileRecord::kMaxNameBytes, 'a');
    const std::string longer_name = long_name + "bcd";
    struct Row {
        const char* what;
        Start start;
        const char* name;     // in the name field at the save
        const char* failing;  // the file whose write fails, or none
        const char* written;  // the set saved: "1" or "2"; none when the save fails
    };
    const Row rows[] = {
        {"a new track: the next free set", kNewTrack, "Loop", nullptr, "1"},
        {"a name like a path: the next free set all the same", kNewTrack, "..\\..\\Loop/../\xe9t\xe9", nullptr, "1"},
        {"a player's track, its name unchanged: its own files", kOwnTrack, "Mine", nullptr, "1"},
        {"a player's track renamed: a new set, beside its own and a third", kOwnTrack, "Yours", nullptr, "2"},
        {"a name past 99 bytes, cut, is the name unchanged", kLongNamedTrack, longer_name.c_str(), nullptr, "1"},
        {"a stock track, its name unchanged: a new set", kStockTrack, "Stock", nullptr, "1"},
        {"a new track destroyed, then saved without a name: a new set", kNewTrackDestroyed, "", nullptr, "2"},
        {"the .map fails", kOwnTrack, "Mine", ".map", nullptr},
        {"the .ma2 fails", kOwnTrack, "Mine", ".ma2", nullptr},
        {"the .dat fails", kOwnTrack, "Mine", ".dat", nullptr},
        {"the .dat of a new set fails", kNewTrack, "Loop", ".dat", nullptr},
    };
    host_.DeclareContext(kRaceSetupId, E::kRaceSetupName);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts with an empty folder and a new scan, so the set numbers begin at 1 again
        // and the expected sets in the table don't depend on the rows before.
        fs::remove_all(player_);
        fs::create_directories(player_);
        fs::remove_all(root_.DriveC() / "install");
        // Filled in for the stock track alone, where it makes the installed folder answer for the
        // disc's data path. It ends with the row, so later rows find no stock track.
        std::optional<test_support::ScopedPathPrefixes> install;
        document_.player_files.ScanTracks();
        TrackEditorScreen* screen = nullptr;
        switch (row.start) {
            case kNewTrack: screen = InObstaclePhase(); break;
            case kOwnTrack:
            case kLongNamedTrack:
            case kStockTrack:
                if (row.start == kStockTrack) {
                    install.emplace("C:\\cd\\data\\", "C:\\install\\");
                    // Each file holds its own extension as its bytes. That is no real picture, but
                    // it is enough to tell at the end of the row whether the stock .map was
                    // touched.
                    for (const char* extension : {".map", ".ma2"}) {
                        root_.Write(std::string("drive_c/install/models/stock") + extension, extension);
                    }
                    root_.Write("drive_c/install/models/stock.dat", LoopImage("Stock").AsString());
                    document_.player_files.ScanTracks();
                    document_.current_track_index = 0;
                    document_.editor_mode = E::kEditTrackMode;
                } else {
                    OwnTrack(LoopImage(row.start == kLongNamedTrack ? long_name : "Mine"));
                    // Set 3 leaves a gap at 2. A renamed track must go into that gap, which shows
                    // that the first free number is taken and not the one after the highest.
                    Write(player_ / "3.dat", LoopImage("Third").AsString());
                    document_.player_files.ScanTracks();
                    const PlayerFiles& files = document_.player_files;
                    // The order in which the scan lists the two tracks isn't relied on. The index
                    // moves on until it names a track other than the third, which is the one to be
                    // edited.
                    while (files.TrackFilePath(document_.current_track_index, ".dat").ends_with("3.dat")) {
                        ++document_.current_track_index;
                    }
                }
                screen = Made();
                TerrainLoaded();
                Displayed();
                Ends(E::kIntroductionName, kSoundEnded);
                // A stored track brings its loop with it, so nothing has to be laid; passing the
                // check is what opens the obstacle phase.
                screen->CheckTrack();
                Ends(E::kCheckPassedName, kSoundEnded);
                break;
            case kNewTrackDestroyed:
                // Another player's track is the document's current one.
                OwnTrack(LoopImage("Other"));
                document_.editor_mode = E::kNewTrackMode;
                screen = InObstaclePhase();
                // Destroying runs in stages, each waiting for its event: the spoken question is
                // stopped, the okay is pressed, its sprite plays out, the explosion reaches its
                // cue, and the movie ends. The loop is gone after that and has to be laid and
                // checked again.
                screen->DestroyTrack();
                StopHint();
                host_.Mouse(vardo::kMouseDown, &Actor(E::kDestroyOkayName));
                Ends(E::kOkaySpriteName, kSpriteSegmentEnded);
                host_.MediaClock(Actor(E::kHugeExplosionName), 0.5, kMediaClockCue);
                Ends(E::kHugeExplosionName, kMovieEnded);
                // The screen no longer calls itself a new track here, yet the save must still take
                // a new set. Set 1 belongs to the other track, which would be lost if the save
                // went by the document's current one.
                ASSERT_FALSE(screen->SavesAsNew());
                LayLoop(screen);
                screen->CheckTrack();
                Ends(E::kCheckPassedName, kSoundEnded);
                break;
        }
        ASSERT_TRUE(screen->IsObstaclePhase());
        Place(screen, kTree, 2, 100, 120);
        // Place leaves the tree on the pointer. The right press on the dragged item drops that
        // drag before the panel opens.
        host_.Mouse(vardo::kMouseDown, &Actor(ScreenBase::kDragItemName), kRightDown);
        screen->OpenSavePanel();
        host_.Answer(E::kSaveNameName, method_ids::kTextGet, ScriptValue::OfString(String(row.name)));
        // Built before the save, because a save that succeeds empties the editor and its grid and
        // obstacles could no longer be read. The name is cut to the length the file can hold.
        const std::string expected_dat = DatOf(std::string_view(row.name).substr(0, TrackFileRecord::kMaxNameBytes),
                                               screen->Layout().Grid(), screen->Obstacles());
        const std::map<std::string, std::string> before = Folder();
        const std::string stock_before =
            row.start == kStockTrack ? TempRoot::Read(root_.DriveC() / "install/models/stock.dat") : "";
        if (row.failing != nullptr) {
            // A folder where the staged file would go: that write fails.
            fs::create_directories(player_ / ("1" + std::string(row.failing) + std::string(kStagedFileSuffix)));
        }
        host_.ClearLog();
        testing::internal::CaptureStderr();
        screen->ConfirmSave();
        const std::string told = testing::internal::GetCapturedStderr();
        const Lines log = Sent();

        std::map<std::string, std::string> after = Folder();
        if (row.written == nullptr) {
            // The three files are saved together or not at all. When the .dat fails, the pictures
            // must not be left behind either, whether the set was new or already there.
            EXPECT_EQ(after, before) << "nothing on disk changes";
            EXPECT_TRUE(screen->IsSavePanelOpen());
            EXPECT_EQ(told, "Vardo Speedline: The track could not be saved.\n");
            EXPECT_FALSE(Logged(log, "document: 201"));
            EXPECT_EQ(log.back(), kScreenCoverOff);
            EXPECT_EQ(screen->Layout().Grid()[16].kind, EditorCellKind::kStraight) << "the editor keeps its track";
        } else {
            const std::string set = row.written;
            EXPECT_EQ(after[set + ".dat"], expected_dat);
            for (const auto& [extension, size] : {std::pair{".map", Size(128, 96)}, std::pair{".ma2", Size(256, 192)}}) {
                // The pictures are read back through the game's own reader, so a file that exists
                // but can't be read gives an empty size and the check fails. The .map is half the
                // .ma2 on each side.
                const auto picture = picture_files_.ReadPictureFile(PlayerFiles::PlayerSlotFolder(0) + set + extension);
                EXPECT_EQ(picture != nullptr ? Size(picture->Width(), picture->Height()) : Size(), size) << extension;
            }
            // What was there before stays byte for byte, but the set written
            // over.
            for (const auto& [file, bytes] : before) {
                if (!file.starts_with(set + ".")) {
                    EXPECT_EQ(after[file], bytes) << file;
                }
            }
            // A new set adds its three files and a set written over adds none, so a leftover
            // staged file would make the count too high.
            EXPECT_EQ(after.size(), before.size() + (before.contains(set + ".dat") ? 0 : 3)) << "no staged file left";
            EXPECT_TRUE(told.empty()) << told;
            EXPECT_TRUE(Has(log, "document: 201(aid 39, ptok 1801)"));
            EXPECT_EQ(screen->Layout().Grid()[16].kind, EditorCellKind::kEmpty) << "the editor is emptied";
            const PlayerFiles& files = document_.player_files;
            if (!before.contains(set + ".dat")) {
                EXPECT_EQ(files.TrackFilePath(files.TrackIndex(), ".dat"),
                          PlayerFiles::PlayerSlotFolder(0) + set + ".dat")
                    << "the remembered track is the new one";
            }
        }
        if (row.start == kStockTrack) {
            EXPECT_EQ(TempRoot::Read(root_.DriveC() / "install/models/stock.dat"), stock_before);
            EXPECT_EQ(TempRoot::Read(root_.DriveC() / "install/models/stock.map"), ".map");
        }
        host_.SendActorEvent(Actor(E::kScreenName), kContextLeft);
    }
}

// A save that fails changes nothing the next save goes by: renamed, failed,
// and named back, the track is written over its own files.
TEST_F(TrackEditorSavingTest, AFailedSaveLeavesTheNextOneAsItWas) {
    host_.DeclareContext(kRaceSetupId, E::kRaceSetupName);
    OwnTrack(LoopImage("Mine"));
    TrackEditorScreen* screen = Made();
    TerrainLoaded();
    Displayed();
    Ends(E::kIntroductionName, kSoundEnded);
    screen->CheckTrack();
    Ends(E::kCheckPassedName, kSoundEnded);
    Place(screen, kTree, 1, 100, 120);
    host_.Mouse(vardo::kMouseDown, &Actor(ScreenBase::kDragItemName), kRightDown);
    screen->OpenSavePanel();
    host_.Answer(E::kSaveNameName, method_ids::kTextGet, ScriptValue::OfString(String("Yours")));
    // Set 1 is the track's own, so under the new name the save would go to set 2. The folder
    // planted there makes its first picture fail.
    fs::create_directories(player_ / ("2.map" + std::string(kStagedFileSuffix)));
    testing::internal::CaptureStderr();
    screen->ConfirmSave();
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(screen->IsSavePanelOpen());
    // The obstacle is taken away again so that set 2 could be written. If the next save wrongly
    // went there, it would succeed and the check for 2.dat would show it.
    fs::remove_all(player_ / ("2.map" + std::string(kStagedFileSuffix)));

    host_.Answer(E::kSaveNameName, method_ids::kTextGet, ScriptValue::OfString(String("Mine")));
    // Read from the editor after the failed save, which must have kept the grid and the tree. The
    // second ConfirmSave runs in the same panel, with just the name answered anew.
    const std::string expected_dat = DatOf("Mine", screen->Layout().Grid(), screen->Obstacles());
    screen->ConfirmSave();
    const std::map<std::string, std::string> after = Folder();
    EXPECT_EQ(after.count("2.dat"), 0u) << "no new set";
    EXPECT_TRUE(after.at("1.dat") == expected_dat) << "its own files written over";
}

}  // namespace
}  // namespace vardo
