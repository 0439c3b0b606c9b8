// Writes the sample title into a folder, and with --install also the install
// setting that the setup launcher would write, saying what it wrote:
//
//   write_sample_title <folder> [--install]
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>

#include "sample/sample_title.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::string_view(argv[2]) != "--install")) {
        std::fprintf(stderr, "usage: write_sample_title <folder> [--install]\n");
        return 2;
    }
    try {
        const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
        vardo::sample::WriteSampleTitle(folder);
        std::printf("Sample title written to %s\n", folder.c_str());
        if (argc == 3) {
            const std::string installed = (folder / vardo::sample::kContextFileName).string();
            const std::string settings = vardo::sample::WriteInstallSetting(installed);
            std::printf("Until the setup launcher exists, the install setting it would write was written for it:\n"
                        "  [Vardo Speedline] INSTALL=%s\n  in %s\n",
                        installed.c_str(), settings.c_str());
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "write_sample_title: %s\n", failure.what());
        return 1;
    }
    return 0;
}
