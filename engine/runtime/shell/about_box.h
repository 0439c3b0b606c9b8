#pragma once
// The About box: the title's name, the product version, the title's credit
// lines and the engine's lines, shown in a message box when the title allows
// it (fixed string 35 begins with "Y" or "y").

#include <cstdint>
#include <string>
#include <string_view>

namespace vardo {

// Offsets in the language block.
inline constexpr uint32_t kAboutCaptionOffset = 177;
inline constexpr uint32_t kAboutDeveloperOffset = 178;
inline constexpr uint32_t kAboutEngineCreditOffset = 179;
inline constexpr uint32_t kAboutVersionOffset = 180;  // "%T" stands for the product version
inline constexpr uint32_t kAboutFirstCreditOffset = 182;  // further credit lines follow it
// Fixed id: the box is offered when its first letter, in upper case, is "Y".
inline constexpr uint32_t kAboutOfferedId = 35;

// The product version of the program.
std::string_view ProductVersion();

bool AboutBoxOffered();

struct AboutBox {
    std::string caption;
    // One line each, top to bottom: the title's name, the version line, the
    // credit lines, the developer line, the engine's credit line.
    std::string text;

    friend bool operator==(const AboutBox&, const AboutBox&) = default;
};

// The box's texts from the language block in use. The first credit line is
// always shown; the following ones up to the first missing or empty one.
AboutBox MakeAboutBox(std::string_view product_version);

// Shows the box (with the program's product version) through the process's
// message boxes and waits until it is closed.
void ShowAboutBox();

}  // namespace vardo
