// The title's own record files over untrusted bytes: the input is read as a
// car file (and, when taken, written, read and written again, which must give
// the same bytes), then as an ini file, whose first section is edited, saved and
// compacted, then as the awards file the trophy room reads, for no player
// and for two slots: reading leaves the file as it was, only a signed-in
// player holds an award, and every text the room shows keeps within its
// bounds, a speed with its unit.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/paths.h"
#include "tests/support/temp_root.h"
#include "title/records/car.h"
#include "title/records/ini_file.h"
#include "title/screens/trophy/trophy_awards.h"

using namespace vardo;

namespace {

test_support::TempRoot& Root() {
    static test_support::TempRoot root;
    return root;
}

void WriteInput(const char* path, const uint8_t* data, size_t size) {
    const std::filesystem::path file = *platform::Paths().ToHost(path);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string ReadAll(const char* path) {
    std::ifstream in(*platform::Paths().ToHost(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Root();
    WriteInput("C:\\fuzz\\input.car", data, size);
    Car car;
    if (car.ReadFile("C:\\fuzz\\input.car") && car.WriteFile("C:\\fuzz\\again.car")) {
        // Compared as bytes: a colour may be NaN, which equals nothing.
        Car again;
        if (!again.ReadFile("C:\\fuzz\\again.car") || !again.WriteFile("C:\\fuzz\\third.car")) std::abort();
        if (ReadAll("C:\\fuzz\\again.car") != ReadAll("C:\\fuzz\\third.car")) std::abort();
    }

    WriteInput("C:\\fuzz\\input.ini", data, size);
    IniFile ini("C:\\fuzz\\input.ini");
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t open = text.find('[');
    const size_t close = text.find(']', open == std::string::npos ? 0 : open);
    const std::string section =
        open != std::string::npos && close != std::string::npos ? text.substr(open + 1, close - open - 1) : "S";
    ini.SelectSection(section);
    std::string value;
    ini.GetValue("a", value, "");
    ini.SetValue("a", value + "1");
    ini.DeleteKey("b");
    ini.FlushSection();
    ini.SelectSection(section);
    ini.SetValue("c", "2");
    ini.FlushSection();
    ini.Close();

    WriteInput("C:\\fuzz\\Awards.ini", data, size);
    for (const int32_t slot : {-1, 0, 2}) {
        const TrophyAwards awards = ReadTrophyAwards("C:\\fuzz\\Awards.ini", slot);
        if (ReadAll("C:\\fuzz\\Awards.ini") != text) std::abort();
        for (const bool held : awards.held) {
            if (held && slot < 0) std::abort();
        }
        for (const TopTenRow& row : awards.top_ten) {
            const std::string shown = TrophyAwards::ShownSpeed(row.speed);
            if (TrophyAwards::ShownName(row.name).size() > TrophyAwards::kLongestShownName) std::abort();
            if (shown.size() > TrophyAwards::kLongestShownSpeed) std::abort();
            if (!row.speed.empty() && !shown.ends_with(TrophyAwards::kSpeedUnit)) std::abort();
        }
    }
    return 0;
}
