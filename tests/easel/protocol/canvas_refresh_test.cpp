// What the operations refresh on the canvas's stage, read from the root
// stage's dirty region: the area an operation answers, moved from the
// picture to where the canvas shows it, and the canvas's whole area for
// the operations that repaint it whole.
#include <gtest/gtest.h>

#include "easel/protocol/canvas_lookup.h"
#include "tests/easel/easel_test_stage.h"
#include "tests/support/geometry_printers.h"

namespace vardo {
namespace {

// The canvas at (100, 50) on a stage at (20, 30) of the root stage.
constexpr Rect kStageRect(20, 30, 600, 440);
constexpr Rect kCanvasRect(100, 50, 40, 30);
constexpr Point kOnRoot(120, 80);

class CanvasRefreshTest : public test_support::EaselTestStage {
protected:
    CanvasRefreshTest() {
        BootStage({{"cvs_draw", kCanvasRect}}, kStageRect);
        CallEasel({Number(1), Number(1)});
        CallEasel({Number(2), Number(1), CanvasValue("cvs_draw"), Number(255), Number(254), Number(0)});
        CallEasel({Number(3), Number(23), CanvasValue("cvs_draw"), Number(4)});
        Root().ClearDirty();
    }
    Rect Dirty() const { return router->Root().Dirty().Bounds(); }
};

TEST_F(CanvasRefreshTest, TheAnsweredAreaIsMovedToWhereTheCanvasShows) {
    const ScriptValue draw = CanvasValue("cvs_draw");
    // The rectangle from (5, 6) to (12, 10): its area grown by one.
    CallEasel({Number(2), Number(4), draw, Number(5), Number(6)});
    Root().ClearDirty();
    CallEasel({Number(2), Number(6), draw, Number(12), Number(10)});
    EXPECT_EQ(Dirty(), Rect(kOnRoot.x + 4, kOnRoot.y + 5, 9, 6));
}

TEST_F(CanvasRefreshTest, RepaintingTheWholeCanvasDirtiesAllOfIt) {
    const ScriptValue draw = CanvasValue("cvs_draw");
    for (const int32_t op : {9, 10, 20}) {
        Root().ClearDirty();
        CallEasel({Number(2), Number(op), draw});
        EXPECT_EQ(Dirty(), Rect(kOnRoot, kCanvasRect.Extent())) << "operation " << op;
    }
    // The same through the call itself, with the stage's coordinates.
    Root().ClearDirty();
    InvalidateCanvasRect(Rect(100, 50, 5, 5), &Canvas("cvs_draw"), false);
    EXPECT_EQ(Dirty(), Rect(kOnRoot, Size(5, 5)));
    Root().ClearDirty();
    InvalidateCanvasRect(Rect(0, 0, 5, 5), nullptr, true);
    EXPECT_TRUE(Root().Dirty().Bounds().IsEmpty());
}

}  // namespace
}  // namespace vardo
