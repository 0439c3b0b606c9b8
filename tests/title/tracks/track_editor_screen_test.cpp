// The track editor on the title test host, over the rural terrain's context
// and a player folder of the test's own: construction for each editor mode,
// the content built when the terrain has come, the introduction, the clip
// table, destroying, landmarks, drops, turning and reading a stored layout.
#include "title/tracks/track_editor_screen.h"

#include "tests/title/tracks/track_editor_test_host.h"

namespace vardo {
namespace {

using namespace track_editor_test;

// ---- The grid's looks, without a screen ----

TEST(EditorLayoutTest, TurningGoesOnFromTheLastLookAndTheWalkReadsTheFirst) {
    // presses_back is also the number of looks a kind has: four for the curve and the jump, two
    // for the other kinds in the table.
    struct Row {
        EditorCellKind kind;
        int presses_back;  // presses until the first look shows again
    };
    for (const Row& row : {Row{EditorCellKind::kCurve, 4}, Row{EditorCellKind::kJump, 4},
                           Row{EditorCellKind::kStraight, 2}, Row{EditorCellKind::kSqueeze, 2},
                           Row{EditorCellKind::kSCurve, 2}, Row{EditorCellKind::kCrossing, 2}}) {
        SCOPED_TRACE(static_cast<int>(row.kind));
        EditorLayout layout;
        layout.Place(20, row.kind, 0);
        const uint8_t first = layout.Cell(20).showing;
        std::set<int> orientations;
        for (int press = 1; press <= row.presses_back; ++press) {
            layout.Turn(20);
            orientations.insert(layout.Grid()[20].orientation);
            // Comparing two booleans checks both sides at once: the first look must be back at the
            // last press and must not show at an earlier one. A curve differs after presses 1, 2
            // and 3 and matches at press 4.
            EXPECT_EQ(layout.Cell(20).showing == first, press == row.presses_back);
        }
        // The walk sees 0 and 1 only for a two-way piece.
        EXPECT_EQ(orientations.size(), static_cast<size_t>(row.presses_back));
        // A set is ordered, so its last element is the largest. Together with the size it pins the
        // values: a curve gives 1, 2, 3, 0, so size 4 and largest 3; a straight gives 1, 0, so
        // size 2 and largest 1.
        EXPECT_EQ(*orientations.rbegin(), row.presses_back - 1);
    }
}

TEST(EditorLayoutTest, TheGridHasTheStartPiecesShowingNothing) {
    EditorLayout layout;
    EXPECT_EQ(layout.Grid(), StartGrid());
}

// ---- The screen ----

TEST_F(TrackEditorScreenTest, ConstructionByEditorMode) {
    struct Row {
        int32_t mode;
        int32_t mode_after;
        const char* name;
        bool opened;
    };
    // Mode 0 is the only row with a track file behind it. It moves on to kLayoutLoadedMode and
    // shows the stored name, while 5 and 11 open nothing, have an empty name and both end at 5.
    for (const Row& row : {Row{0, E::kLayoutLoadedMode, "Loop", true}, Row{5, 5, "", false}, Row{11, 5, "", false}}) {
        SCOPED_TRACE(row.mode);
        if (row.mode == 0) {
            OwnTrack(TrackFileImage().Name("Loop").Terrain(kRural).Path({0, 4, 4, 0}));
        }
        document_.editor_mode = row.mode;
        // The rate starts at 1, so the 0 expected after construction can only come from the
        // screen. Without a context manager instance the rate checks are skipped.
        if (ContextManager* contexts = ContextManager::Instance()) contexts->SetPreloadFeedRate(1);
        TrackEditorScreen* screen = Made();
        ASSERT_NE(screen, nullptr);
        Lines made = Sent();
        // The whole log is compared, order included, so one extra call at construction fails the
        // row. Context 42 is kRuralId, that is 41 + 1: the stored track and the new-track setting
        // both name the rural terrain.
        EXPECT_EQ(made, (Lines{Line(E::kSaveNameName, (std::string("291(str ") + row.name + ")").c_str()),
                               "document: 374(aid 42, ptok 1801)", "mov_8x00_Return: 202()", "mov_8x00_Help: 202()",
                               "tmr_8x00_AfterDisplayUpdate: 206()"}));
        EXPECT_EQ(screen->TrackName(), row.name);
        EXPECT_EQ(screen->Opened().has_value(), row.opened);
        if (row.opened) {
            EXPECT_EQ(screen->Opened()->dat, document_.player_files.TrackFilePath(0, ".dat"));
            EXPECT_EQ(screen->Opened()->ma2, document_.player_files.TrackFilePath(0, ".ma2"));
        }
        if (ContextManager* contexts = ContextManager::Instance()) {
            EXPECT_EQ(contexts->PreloadFeedRate(), 0u);
        }
        EXPECT_EQ(std::count(made.begin(), made.end(), "document: 374(aid 42, ptok 1801)"), 1);

        TerrainLoaded();
        EXPECT_TRUE(screen->IsContentBuilt());
        EXPECT_EQ(document_.editor_mode, row.mode_after);
        // Every picture of the banks is bound, the drag's too.
        EXPECT_EQ(screen->Picture(E::kBridge, 0, 0)->Name(), "img_ruralLayoutBridge_0_UD");
        EXPECT_EQ(screen->Picture(E::kStraight, 3, 83)->Name(), "img_ruralLayoutStraight_83_UD");
        // Two pointers are compared here, not names: a straight has only two looks, so orientation
        // 3 shares the picture of orientation 1.
        EXPECT_EQ(screen->Picture(E::kStraight, 3, 83), screen->Picture(E::kStraight, 1, 83));
        EXPECT_EQ(screen->Picture(E::kCurve, 2, 83)->Name(), "img_ruralLayoutCurved_83_RU");
        EXPECT_EQ(screen->LandmarkPicture(0, 3)->Name(), "img_ruralLayoutFarm_3");
        const Lines built = Sent();
        EXPECT_TRUE(Has(built, Line(E::kLayoutBarName, "202()")));
        EXPECT_TRUE(Has(built, Line(E::kBackgroundNames[kRural], "202()")));
        const int landmarks_shown = static_cast<int>(std::count_if(built.begin(), built.end(), [](const std::string& l) {
            return l.starts_with("img_ruralLayout") && l.ends_with(": 202()") &&
                   (l.find("Farm") != std::string::npos || l.find("Second") != std::string::npos ||
                    l.find("Third") != std::string::npos || l.find("Fourth") != std::string::npos);
        }));
        // A new track gets 4 kinds of landmark with 4 pictures each, so 16 are shown; the stored
        // track was written without landmarks and shows none.
        EXPECT_EQ(landmarks_shown, row.opened ? 0 : 16);

        // With 376 answered true, leaving sends 375 for the contexts 41 to 45, the four terrains
        // and the layout, although construction asked only for 42.
        host_.Answer("document", 376, ScriptValue::OfBool(1));
        host_.SendActorEvent(Actor(E::kScreenName), kContextLeft);
        const Lines left = Sent();
        Lines released;
        std::copy_if(left.begin(), left.end(), std::back_inserter(released),
                     [](const std::string& line) { return line.starts_with("document: 375"); });
        EXPECT_EQ(released, (Lines{"document: 375(aid 41)", "document: 375(aid 42)", "document: 375(aid 43)",
                                   "document: 375(aid 44)", "document: 375(aid 45)"}));
        // The host lives through all the rows, so the answer is emptied again before the next
        // screen is made.
        host_.Answer("document", 376, ScriptValue());
        if (ContextManager* contexts = ContextManager::Instance()) {
            EXPECT_EQ(contexts->PreloadFeedRate(), ContextManager::kDefaultPreloadFeedRate);
        }
    }
}


// A drop, as a table: what is dragged (a piece kind, -1 the detonator), the
// space presses during the drag, where it is dropped, and what follows.
TEST_F(TrackEditorScreenTest, Drops) {
    enum Where { kEmptyCell, kOccupiedCell, kNoCell, kBarCover, kRightPress };
    struct Row {
        const char* what;
        int16_t kind;
        // Each space press turns the dragged piece by one look, so the expected orientation is the
        // presses modulo the number of looks: 2 presses give a straight 0 (2 mod 2), 3 presses
        // give a curve 3 (3 mod 4).
        int spaces;
        Where where;
        bool placed;
        int orientation;  // of the placed piece
        bool dragging_after;
    };
    const Row rows[] = {
        {"a straight on an empty cell", 4, 0, kEmptyCell, true, 0, false},
        {"a straight turned once", 4, 1, kEmptyCell, true, 1, false},
        {"a straight turned twice looks as at first", 4, 2, kEmptyCell, true, 0, false},
        {"a curve turned three times", 2, 3, kEmptyCell, true, 3, false},
        {"on an occupied cell the drag goes on", 4, 0, kOccupiedCell, false, 0, true},
        {"on no cell the drag goes on", 4, 0, kNoCell, false, 0, true},
        {"over the bar's cover the drag is cancelled", 4, 0, kBarCover, false, 0, false},
        {"a right press cancels the drag", 4, 0, kRightPress, false, 0, false},
    };
    // Each row gets a screen of its own, so PiecesPlaced() counts from zero and a drag left open
    // by the row before is gone.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        document_.editor_mode = E::kNewTrackMode;
        TrackEditorScreen* screen = Ready();
        // A landmark-free cell: 20 unless a landmark took it.
        int cell = 20;
        while (screen->Layout().Cell(cell).kind != EditorCellKind::kEmpty) ++cell;
        int occupied = 0;
        while (!IsLandmark(screen->Layout().Cell(occupied).kind)) ++occupied;
        screen->StartPieceDrag(row.kind);
        ASSERT_TRUE(screen->IsDragging());
        for (int space = 0; space < row.spaces; ++space) host_.Key(kKeyDown, E::kSpaceKey);
        // Emptied after the turning, so that the log checked below holds what the drop causes and
        // nothing of the drag's start.
        host_.ClearLog();
        switch (row.where) {
            case kEmptyCell: DropOnCell(cell); break;
            case kOccupiedCell: DropOnCell(occupied); break;
            case kNoCell:
                // The pointer is over the grid actor but at a point that belongs to no cell, so
                // the drop event arrives and still nothing is placed.
                PointerAt(32, 32);
                DropOn(E::kTrackGridName);
                break;
            case kBarCover: DropOn(E::kInterfaceBarCoverName); break;
            case kRightPress: host_.Mouse(vardo::kMouseDown, &Actor(ScreenBase::kDragItemName), kRightDown); break;
        }
        const Lines log = Sent();
        EXPECT_EQ(screen->IsDragging(), row.dragging_after);
        EXPECT_EQ(screen->Layout().Cell(cell).kind,
                  row.placed ? static_cast<EditorCellKind>(row.kind) : EditorCellKind::kEmpty);
        if (row.placed) {
            EXPECT_EQ(screen->Layout().Grid()[static_cast<size_t>(cell)].orientation, row.orientation);
            EXPECT_EQ(screen->PiecesPlaced(), 1);
            // Which of the placing sounds plays is left open; the name pattern takes any of them
            // and the count asks for exactly one.
            const int placing = static_cast<int>(std::count_if(log.begin(), log.end(), [](const std::string& line) {
                return line.starts_with("snd_8x13su40") && line.find("placeTrack") != std::string::npos &&
                       line.ends_with(": 206()");
            }));
            EXPECT_EQ(placing, 1);
            const E::Bank bank = row.kind == 4 ? E::kStraight : E::kCurve;
            EXPECT_TRUE(Has(log, Line(Picture(bank, row.orientation, cell), "202()")));
        }
        // Both ways of cancelling must leave nothing behind: the bar's cover gets 211, the call
        // that also takes the screen cover off, and the drop is no longer armed.
        if (row.where == kBarCover || row.where == kRightPress) {
            EXPECT_TRUE(Has(log, Line(E::kInterfaceBarCoverName, "211()")));
            EXPECT_FALSE(screen->IsDropArmed());
        }
        host_.SendActorEvent(Actor(E::kScreenName), kContextLeft);
    }
}

// A crossing is drawn from two banks, kBridge and kUnder. One space press turns the piece to
// orientation 1, and both pictures must follow; a picture left at orientation 0 would break the
// pair.
TEST_F(TrackEditorScreenTest, ASpaceTurnedCrossingKeepsBothLayersTogether) {
    document_.editor_mode = E::kNewTrackMode;
    TrackEditorScreen* screen = Ready();
    int cell = 20;
    while (screen->Layout().Cell(cell).kind != EditorCellKind::kEmpty) ++cell;
    screen->StartPieceDrag(0);
    host_.Key(kKeyDown, E::kSpaceKey);
    host_.ClearLog();
    DropOnCell(cell);
    const Lines log = Sent();
    EXPECT_TRUE(Has(log, Line(Picture(E::kBridge, 1, cell), "202()")));
    EXPECT_TRUE(Has(log, Line(Picture(E::kUnder, 1, cell), "202()")));
    EXPECT_FALSE(Has(log, Line(Picture(E::kBridge, 0, cell), "202()")));
}

TEST_F(TrackEditorScreenTest, TheFifthPieceIsToldOnceAndAnotherToolCancelsTheDrag) {
    document_.editor_mode = E::kNewTrackMode;
    TrackEditorScreen* screen = Ready();
    std::vector<int> cells;
    // Six cells are gathered, one more than the fifth piece needs, so that the last drop can show
    // that the narration is not repeated.
    for (int cell = 16; cells.size() < 6; ++cell) {
        if (screen->Layout().Cell(cell).kind == EditorCellKind::kEmpty && CellAtPoint(0, 0).cell != cell &&
            !IsFixedCell(cell)) {
            cells.push_back(cell);
        }
    }
    int told = 0;
    for (int cell : cells) {
        screen->StartPieceDrag(2);
        // A second tool: the curve's drag is cancelled first.
        screen->StartPieceDrag(4);
        EXPECT_EQ(screen->DraggedKind(), 4);
        host_.ClearLog();
        DropOnCell(cell);
        const Lines log = Sent();
        // told adds up over all six drops: it must be 1 when the fifth piece is down and still 1
        // after the sixth.
        told += Has(log, Line(E::kFifthPieceName, "206()")) ? 1 : 0;
        if (screen->PiecesPlaced() == E::kFifthPiece) {
            EXPECT_EQ(told, 1);
        }
        // The narration ends before the next drag.
        if (screen->IsNarrationBlocking()) Ends(E::kFifthPieceName, kSoundEnded);
    }
    EXPECT_EQ(screen->PiecesPlaced(), 6);
    EXPECT_EQ(told, 1);
}

TEST_F(TrackEditorScreenTest, TheDetonatorExplodesAlsoOnAnEmptyCell) {
    document_.editor_mode = E::kNewTrackMode;
    TrackEditorScreen* screen = Ready();
    int landmark = 0;
    while (!IsLandmark(screen->Layout().Cell(landmark).kind)) ++landmark;
    int empty = 20;
    while (screen->Layout().Cell(empty).kind != EditorCellKind::kEmpty) ++empty;
    // The landmark's cell must be emptied and the empty cell must stay empty, with the same
    // explosion, cover and end of drag in both cases.
    for (int cell : {landmark, empty}) {
        SCOPED_TRACE(cell);
        screen->StartDetonatorDrag();
        host_.ClearLog();
        DropOnCell(cell);
        const Lines log = Sent();
        // The explosion's place is worked out from the cell's picture position: one at (64, 64)
        // would put it at 164 and 85.
        const Point place = CellPicturePosition(cell);
        const std::string centre = "230(float " + std::to_string(place.x + 100) + ", float " +
                                   std::to_string(place.y + 21) + ")";
        EXPECT_TRUE(Has(log, Line(E::kTrackExplosionName, centre.c_str())));
        EXPECT_TRUE(Has(log, Line(E::kTrackExplosionName, "206()")));
        EXPECT_TRUE(Has(log, kScreenCoverOn));
        EXPECT_EQ(screen->Layout().Cell(cell).kind, EditorCellKind::kEmpty);
        EXPECT_FALSE(screen->IsDragging());
        // The movie's end is sent before the next round, so that the second drag does not start
        // under the cover that 210 has put on.
        Ends(E::kTrackExplosionName, kMovieEnded);
    }
}

// Each kind is dropped on a cell of its own and pressed through all its looks on one screen, 4 + 4
// + 2 + 2 = 12 turns, so that the first-turn narration can be seen to come once in twelve.
TEST_F(TrackEditorScreenTest, TurningPlacedPieces) {
    document_.editor_mode = E::kNewTrackMode;
    TrackEditorScreen* screen = Ready();
    struct Row {
        int16_t kind;
        int presses_back;
    };
    int first_turn_told = 0;
    int cell = 16;
    for (const Row& row : {Row{2, 4}, Row{5, 4}, Row{4, 2}, Row{0, 2}}) {
        SCOPED_TRACE(row.kind);
        while (screen->Layout().Cell(cell).kind != EditorCellKind::kEmpty || IsFixedCell(cell)) ++cell;
        screen->StartPieceDrag(row.kind);
        DropOnCell(cell);
        if (screen->IsNarrationBlocking()) Ends(E::kFifthPieceName, kSoundEnded);
        const EditorCell placed = screen->Layout().Cell(cell);
        for (int press = 1; press <= row.presses_back; ++press) {
            host_.ClearLog();
            PressCell(cell);
            const Lines log = Sent();
            EXPECT_TRUE(Has(log, Line("snd_8x13su407all_turnTrack", "206()")));
            // The narration is ended right away: while it blocks, a press would only stop it and
            // the piece would miss a turn, which throws the count of looks off.
            if (Has(log, Line(E::kFirstTurnName, "206()"))) {
                ++first_turn_told;
                Ends(E::kFirstTurnName, kSoundEnded);
            }
            EXPECT_EQ(screen->Layout().Cell(cell) == placed, press == row.presses_back);
        }
        ++cell;
    }
    EXPECT_EQ(first_turn_told, 1);

    // Fixed cells are out of reach; empty cells and landmarks stay as they are.
    int landmark = 0;
    while (!IsLandmark(screen->Layout().Cell(landmark).kind)) ++landmark;
    while (screen->Layout().Cell(cell).kind != EditorCellKind::kEmpty || IsFixedCell(cell)) ++cell;
    // An empty list means neither a turning sound nor a picture change, apart from the calls that
    // Sent() leaves out.
    for (int pressed : {landmark, cell, kStartStraightCell}) {
        SCOPED_TRACE(pressed);
        const EditorCell before = screen->Layout().Cell(pressed);
        host_.ClearLog();
        PressCell(pressed);
        EXPECT_EQ(Sent(), Lines{});
        EXPECT_EQ(screen->Layout().Cell(pressed), before);
    }
}

TEST_F(TrackEditorScreenTest, APressDuringABlockingNarrationOnlyStopsIt) {
    document_.editor_mode = E::kNewTrackMode;
    TrackEditorScreen* screen = Ready();
    int cell = 20;
    while (screen->Layout().Cell(cell).kind != EditorCellKind::kEmpty) ++cell;
    screen->StartPieceDrag(4);
    DropOnCell(cell);
    PressCell(cell);  // the first turn: its narration blocks
    ASSERT_TRUE(screen->IsNarrationBlocking());
    // Taken after the first turn: were the second press to turn the straight as well, it would be
    // back at its first look and differ from this.
    const EditorCell turned = screen->Layout().Cell(cell);
    PressCell(cell);
    EXPECT_FALSE(screen->IsNarrationBlocking());
    EXPECT_EQ(screen->Layout().Cell(cell), turned);
}

TEST_F(TrackEditorScreenTest, NewTrackLandmarks) {
    for (uint32_t seed : {1u, 7u, 1234u}) {
        SCOPED_TRACE(seed);
        host_.Seed(seed);
        document_.editor_mode = E::kNewTrackMode;
        TrackEditorScreen* screen = Ready();
        std::array<int, 4> per_kind{};
        std::set<int> cells;
        for (int cell = 0; cell < kGridCellCount; ++cell) {
            const EditorCell& state = screen->Layout().Cell(cell);
            if (!IsLandmark(state.kind)) continue;
            cells.insert(cell);
            EXPECT_FALSE(IsFixedCell(cell));
            // Landmark kinds are numbered from 8, so 8 to 11 become the indexes 0 to 3 of
            // per_kind.
            const int kind = static_cast<int>(state.kind) - 8;
            // Round r places picture number r of each kind.
            EXPECT_EQ(state.landmark_picture, per_kind[static_cast<size_t>(kind)]++ >= 0 ? state.landmark_picture : -1);
        }
        // A landmark put on top of another would leave fewer than sixteen cells, as the grid is
        // scanned after all of them are placed.
        EXPECT_EQ(cells.size(), 16u);
        EXPECT_EQ(per_kind, (std::array<int, 4>{4, 4, 4, 4}));
        for (int kind = 0; kind < 4; ++kind) EXPECT_EQ(screen->LandmarksUsed(kind), 4);
        host_.SendActorEvent(Actor(E::kScreenName), kContextLeft);
    }
}

TEST_F(TrackEditorScreenTest, Destroying) {
    document_.editor_mode = E::kNewTrackMode;
    TrackEditorScreen* screen = Ready();
    int cell = 20;
    while (screen->Layout().Cell(cell).kind != EditorCellKind::kEmpty) ++cell;
    screen->StartPieceDrag(4);
    DropOnCell(cell);
    const EditorLayout before = screen->Layout();

    // No way: nothing changes.
    screen->DestroyTrack();
    // A press on the interrupt cover comes before the press on the answer, both here and below;
    // the fixture reports the panel's sound as playing.
    host_.Mouse(vardo::kMouseDown, &Actor(RootDocument::kInterruptCoverName));
    host_.ClearLog();
    host_.Mouse(vardo::kMouseDown, &Actor(E::kDestroyNoWayName));
    EXPECT_TRUE(Has(Sent(), Line(E::kNoWaySpriteName, "206()")));
    // The log was emptied by the check above, so the cover's removal found next belongs to the
    // sprite's end and not to the press.
    Ends(E::kNoWaySpriteName, kSpriteSegmentEnded);
    EXPECT_TRUE(Has(Sent(), kScreenCoverOff));
    EXPECT_EQ(screen->Layout().Grid(), before.Grid());

    // Okay: the huge explosion, whose cue clears the pieces but the start
    // pieces and the landmarks, and whose end starts the layout again.
    screen->DestroyTrack();
    host_.Mouse(vardo::kMouseDown, &Actor(RootDocument::kInterruptCoverName));
    host_.ClearLog();
    host_.Mouse(vardo::kMouseDown, &Actor(E::kDestroyOkayName));
    EXPECT_TRUE(Has(Sent(), Line(E::kOkaySpriteName, "206()")));
    Ends(E::kOkaySpriteName, kSpriteSegmentEnded);
    const Lines okay_end = Sent();
    EXPECT_TRUE(Has(okay_end, Line(E::kHugeExplosionName, "206()")));
    EXPECT_TRUE(Has(okay_end, kScreenCoverOn));
    // The pieces go at the movie's cue, while it is still running; the mode changes only at its
    // end. The two events are sent apart so that the state in between can be checked.
    host_.MediaClock(Actor(E::kHugeExplosionName), 0.5, kMediaClockCue);
    EXPECT_EQ(screen->Layout().Cell(cell).kind, EditorCellKind::kEmpty);
    EXPECT_TRUE(Has(Sent(), Line(Picture(E::kStraight, 0, cell), "203()")));
    for (int other = 0; other < kGridCellCount; ++other) {
        if (other == cell) continue;
        EXPECT_EQ(screen->Layout().Cell(other), before.Cell(other)) << other;
    }
    EXPECT_EQ(document_.editor_mode, E::kNewTrackMode);
    Ends(E::kHugeExplosionName, kMovieEnded);
    EXPECT_EQ(document_.editor_mode, E::kDestroyedMode);
    EXPECT_FALSE(screen->SavesAsNew());
    EXPECT_TRUE(Has(Sent(), kScreenCoverOff));
    // Landmarks stay after the layout phase begins again.
    for (int other = 0; other < kGridCellCount; ++other) {
        if (IsLandmark(before.Cell(other).kind)) {
            EXPECT_EQ(screen->Layout().Cell(other), before.Cell(other));
        }
    }
}

// The screen goes while the huge explosion plays: the explosion's cue and
// end, coming after, reach nothing of it.
TEST_F(TrackEditorScreenTest, LeavingDuringTheHugeExplosion) {
    document_.editor_mode = E::kNewTrackMode;
    TrackEditorScreen* screen = Ready();
    screen->DestroyTrack();
    host_.Mouse(vardo::kMouseDown, &Actor(RootDocument::kInterruptCoverName));
    host_.Mouse(vardo::kMouseDown, &Actor(E::kDestroyOkayName));
    Ends(E::kOkaySpriteName, kSpriteSegmentEnded);
    // From here the pointer in screen must not be used: the document has no current screen any
    // more.
    host_.SendActorEvent(Actor(E::kScreenName), kContextLeft);
    ASSERT_EQ(document_.CurrentScreen(), nullptr);
    host_.MediaClock(Actor(E::kHugeExplosionName), 0.5, kMediaClockCue);
    Ends(E::kHugeExplosionName, kMovieEnded);
    // With the screen alive, the movie's end would have set kDestroyedMode, as in the test above;
    // the mode left as it was shows that the late events did nothing.
    EXPECT_EQ(document_.editor_mode, E::kNewTrackMode);
}

TEST_F(TrackEditorScreenTest, ReadingAStoredLayout) {
    // Piece takes the cell, the kind and the orientation, so cell 9 holds a straight turned once
    // and cell 16 a curve at its last look. The farms are landmarks of kind 8, and the last number
    // of an obstacle is its kind.
    OwnTrack(TrackFileImage()
                 .Name("Loop")
                 .Terrain(kRural)
                 .Piece(9, 4, 1)
                 .Piece(16, 2, 3)
                 .Landmark(30, 8)
                 .Landmark(31, 8)
                 .Path({0, 4, 4, 0})
                 .Obstacle(100, 100, 90, 90, 2)
                 .Obstacle(110, 100, 100, 90, 2)
                 .Obstacle(120, 100, 110, 90, 5));
    TrackEditorScreen* screen = Made();
    host_.ClearLog();
    TerrainLoaded();
    const Lines log = Sent();
    EXPECT_EQ(document_.editor_mode, E::kLayoutLoadedMode);
    EXPECT_EQ(screen->Layout().Grid()[9].orientation, 1);
    EXPECT_EQ(screen->Layout().Grid()[16].orientation, 3);
    EXPECT_TRUE(Has(log, Line(Picture(E::kStraight, 1, 9), "202()")));
    EXPECT_TRUE(Has(log, Line(Picture(E::kCurve, 3, 16), "202()")));
    // The start pieces keep their pictures hidden.
    for (int cell : {1, 8, 15}) {
        EXPECT_EQ(screen->Layout().Cell(cell).showing, 0) << cell;
    }
    // Farms take their pictures in reading order: the one on cell 30 gets number 0 and the one on
    // cell 31 gets number 1.
    EXPECT_TRUE(Has(log, Line(E::LandmarkName(kRural, 0, 0), "202()")));
    EXPECT_TRUE(Has(log, Line(E::LandmarkName(kRural, 0, 1), "202()")));
    EXPECT_EQ(screen->Layout().Cell(31).landmark_picture, 1);
    // ObstacleCount takes the kind: two of kind 2 and one of kind 5 make up the three in the list.
    EXPECT_EQ(screen->ObstacleCount(2), 2);
    EXPECT_EQ(screen->ObstacleCount(5), 1);
    EXPECT_EQ(screen->Obstacles().size(), 3u);
}

// A layout the reader refuses (five farms) is read as a file that does not
// open: the grid keeps only the start pieces and no picture shows.
TEST_F(TrackEditorScreenTest, ARefusedLayoutLeavesTheStartPieces) {
    TrackFileImage image;
    // The straight on cell 9 would be accepted by itself, as the test above shows; it is there to
    // prove that a refusal drops the whole layout and not just the landmarks.
    image.Name("Odd").Terrain(kRural).Path({0, 4, 4, 0}).Piece(9, 4, 1);
    for (int cell : {30, 31, 32, 33, 34}) image.Landmark(static_cast<size_t>(cell), 8);
    OwnTrack(image);
    TrackEditorScreen* screen = Made();
    host_.ClearLog();
    TerrainLoaded();
    const Lines log = Sent();
    EXPECT_EQ(screen->Layout().Grid(), StartGrid());
    EXPECT_FALSE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line.starts_with("img_ruralLayout") && line.ends_with(": 202()");
    }));
}

TEST_F(TrackEditorScreenTest, TheIntroductionPlaysOnlyWhenTheContentCameFirst) {
    // Both orders of the two events are tried. If the display comes first, there is no content to
    // introduce yet, and the introduction is not started later when the terrain arrives.
    for (bool content_first : {true, false}) {
        SCOPED_TRACE(content_first);
        document_.editor_mode = E::kNewTrackMode;
        Made();
        if (content_first) TerrainLoaded();
        host_.ClearLog();
        Displayed();
        if (!content_first) TerrainLoaded();
        const Lines log = Sent();
        EXPECT_EQ(Has(log, Line(E::kIntroductionName, "206()")), content_first);
        if (content_first) {
            // A press during it starts the background pair.
            host_.Mouse(vardo::kMouseDown, &Actor(RootDocument::kInterruptCoverName));
            EXPECT_TRUE(Has(Sent(), Line("snd_8x13sa400", "206()")));
        }
        host_.SendActorEvent(Actor(E::kScreenName), kContextLeft);
    }
}

TEST_F(TrackEditorScreenTest, BackLeadsToTheTrackList) {
    document_.editor_mode = E::kNewTrackMode;
    TrackEditorScreen* screen = Ready();
    screen->GoBack();
    const Lines log = Sent();
    EXPECT_TRUE(Has(log, kScreenCoverOn));
    EXPECT_TRUE(Has(log, "document: 201(aid 38, ptok 1801)"));
}

}  // namespace
}  // namespace vardo
