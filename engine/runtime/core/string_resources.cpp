#include "engine/runtime/core/string_resources.h"

namespace vardo {
namespace {

constexpr uint32_t kEnglish = kEnglishStringBase;

const platform::StringTable* installed_table = nullptr;
uint16_t language_base = kEnglishStringBase;

}  // namespace

const platform::StringTable& PlayerStringTable() {
    // Built on first use, so no other static object can see it half made.
    static const platform::StringTable table{
        // Fixed ids.
        {1, "ENGLISH"},                  // name of the language block wanted
        {2, "default"},                  // "Local" would choose the block by the system's language
        {10, "Pellam\\Vardo Speedline"},  // the title's folder under the Windows folder
        {18, " /YLM\tEST/"},             // marker: a volume label equal to it skips the CD search
        {19, "0:/data/"},                // data folder on the CD; "0" stands for the drive letter
        {20, "boot.stm"},                // the boot stream
        {25, "InstallRequired"},         // the installed data must be present
        {35, "yes"},                     // the About box is offered

        // The English block.
        {kEnglish + 0, "ENGLISH"},
        {kEnglish + 16, "Vardo Speedline"},
        {kEnglish + 17, "VARDO_SL"},
        {kEnglish + 23, "Vardo_Speedline.INI"},
        {kEnglish + 24, "Vardo Speedline"},
        {kEnglish + 32, "An error has occurred."},
        {kEnglish + 33, "Insufficient memory to continue."},
        {kEnglish + 34, "An error has occurred in the application. Unable to continue."},
        {kEnglish + 37, "The main window could not be created."},
        {kEnglish + 48, "An error has occurred in the memory subsystem"},
        {kEnglish + 64, "An error has occurred while playing sound."},
        {kEnglish + 80, "An error occurred attempting to read the CD."},
        {kEnglish + 81, "Data has wrong version and/or name."},
        {kEnglish + 82, "Install is required."},
        {kEnglish + 96, "An error occurred interpreting the data read from the CD."},
        {kEnglish + 112, "An internal error has occurred."},
        {kEnglish + 161, "\"%T\" CD-ROM was not found in the CD-ROM drive. Please insert and press Retry."},
        {kEnglish + 162, "\"%T\" cannot be played since the following have not been detected:\n"},
        {kEnglish + 164, "\n     a version of Windows greater than or equal to 3.1"},
        {kEnglish + 166, "\n     a video display capable of 640 by 480 resolution with at least 256 colors"},
        {kEnglish + 167, "\n     a sound card"},
        {kEnglish + 168, "\n     a mouse"},
        {kEnglish + 177, "About"},
        {kEnglish + 178, "Engine: the Vardo Speedline player project"},
        {kEnglish + 179, "Player engine for Linux, playing the title's own streams."},
        {kEnglish + 180, "%T"},
        {kEnglish + 181, "OK"},
        {kEnglish + 182, "A racing game for children."},
        {kEnglish + 193, "Printing Error."},
        {kEnglish + 194, "Failure to start doc for printing."},
        {kEnglish + 195, "Failure to end doc for printing."},
        {kEnglish + 196, "Failure to start page for printing."},
        {kEnglish + 197, "Failure to end page for printing."},
        {kEnglish + 198, "Failure to start dib blit to the printer device."},
    };
    return table;
}

const platform::StringTable& StringResources() {
    return installed_table != nullptr ? *installed_table : PlayerStringTable();
}

void InstallStringResources(const platform::StringTable* table) { installed_table = table; }

uint16_t LanguageStringBase() { return language_base; }
void SetLanguageStringBase(uint16_t base) { language_base = base; }

std::optional<std::string_view> FixedString(uint32_t id) { return StringResources().Find(id); }

std::optional<std::string_view> BlockString(uint32_t code) {
    return StringResources().Find(uint32_t{LanguageStringBase()} + code);
}

}  // namespace vardo
