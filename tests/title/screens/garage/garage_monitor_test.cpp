// The monitor's pages over catalogues of several sizes: what each slot
// shows from the base, and where the arrows lead.
#include "title/screens/garage/garage_monitor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vardo {
namespace {

// The ten slots, "-" for an empty one.
std::string Page(const MonitorPages& pages) {
    std::string text;
    for (int slot = 0; slot < MonitorPages::kSlots; ++slot) {
        const std::optional<int> car = pages.CarAt(slot);
        // The separating space goes before a value from slot 1 on, so the text has no leading or
        // trailing space and compares equal to the rows' pages, such as "2 3 0 1 - - - - - -".
        text += (slot == 0 ? "" : " ") + (car ? std::to_string(*car) : std::string("-"));
    }
    return text;
}

TEST(MonitorPagesTest, PagesShowEveryCarOnceFromTheBase) {
    enum Step { kOpen, kRight, kLeft };
    struct Row {
        const char* what;
        int count;
        int car;
        std::vector<Step> steps;
        std::string page;
        bool moved;  // the last step changed the page
    };
    // On a first page slot s shows car (car + s) modulo count. With 12 cars from car 8, slots 0 to
    // 3 show 8 to 11 and slot 4 wraps to 12 % 12 = 0. Ten slots end at car 5, so cars 6 and 7 are
    // left for the second page. A start index outside the catalogue, -1 or 7 of 5, gives the page
    // from car 0.
    const Row rows[] = {
        {"12 cars from car 8", 12, 8, {kOpen}, "8 9 10 11 0 1 2 3 4 5", true},
        {"then right", 12, 8, {kOpen, kRight}, "6 7 - - - - - - - -", true},
        {"right on the last page", 12, 8, {kOpen, kRight, kRight}, "6 7 - - - - - - - -", false},
        {"then left", 12, 8, {kOpen, kRight, kLeft}, "8 9 10 11 0 1 2 3 4 5", true},
        {"left on the first page", 12, 8, {kOpen, kLeft}, "8 9 10 11 0 1 2 3 4 5", false},
        {"4 cars", 4, 2, {kOpen}, "2 3 0 1 - - - - - -", true},
        {"4 cars, right", 4, 2, {kOpen, kRight}, "2 3 0 1 - - - - - -", false},
        {"no car", 0, 0, {kOpen, kRight}, "- - - - - - - - - -", false},
        {"20 cars from car 19", 20, 19, {kOpen}, "19 0 1 2 3 4 5 6 7 8", true},
        {"20 cars, right", 20, 19, {kOpen, kRight}, "9 10 11 12 13 14 15 16 17 18", true},
        {"20 cars, right and back", 20, 19, {kOpen, kRight, kLeft}, "19 0 1 2 3 4 5 6 7 8", true},
        {"a car with no index", 5, -1, {kOpen}, "0 1 2 3 4 - - - - -", true},
        {"an index past the end", 5, 7, {kOpen}, "0 1 2 3 4 - - - - -", true},
        // An import opens the pages on the new car, the catalogue's last.
        {"after an import", 13, 12, {kOpen}, "12 0 1 2 3 4 5 6 7 8", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh object for the row, so no page or base carries over from the row before.
        MonitorPages pages;
        bool moved = false;
        for (const Step step : row.steps) {
            switch (step) {
                case kOpen:
                    pages.Open(row.car, row.count);
                    // Open has no result to read here, so it counts as a change. Rows that end
                    // with kOpen therefore expect true.
                    moved = true;
                    break;
                case kRight: moved = pages.Right(); break;
                case kLeft: moved = pages.Left(); break;
            }
        }
        EXPECT_EQ(Page(pages), row.page);
        EXPECT_EQ(moved, row.moved);
    }
}

}  // namespace
}  // namespace vardo
