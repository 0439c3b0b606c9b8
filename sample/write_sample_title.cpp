// Writes the sample title into a folder, and with --install also the install
// setting that the setup launcher would write, saying what it wrote; with
// --disc, the title as its disc holds it (the launcher's `setup <folder>`);
// with --prebuilt, the files no option changes, which the build writes for
// the tests' titles to be copied from. With --from, a title or disc is
// copied from such a prebuilt sample, which must be this program's own:
//
//   write_sample_title <folder> [--install | --disc | --prebuilt] [--from <prebuilt sample>]
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>

#include "sample/sample_title.h"

int main(int argc, char** argv) {
    std::string_view option;
    vardo::sample::SampleTitleOptions options;
    bool understood = argc >= 2;
    for (int i = 2; understood && i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--from" && i + 1 < argc && options.prebuilt.empty()) {
            options.prebuilt = std::filesystem::absolute(argv[++i]);
        } else if ((argument == "--install" || argument == "--disc" || argument == "--prebuilt") && option.empty()) {
            option = argument;
        } else {
            understood = false;
        }
    }
    if (!understood || (option == "--prebuilt" && !options.prebuilt.empty())) {
        std::fprintf(stderr,
                     "usage: write_sample_title <folder> [--install | --disc | --prebuilt] [--from <prebuilt sample>]\n");
        return 2;
    }
    try {
        const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
        if (option == "--prebuilt") {
            const std::string fingerprint = vardo::sample::WritePrebuiltSample(folder);
            std::printf("Prebuilt sample %s written to %s\n", fingerprint.c_str(), folder.c_str());
            return 0;
        }
        if (option == "--disc") {
            vardo::sample::WriteSampleDisc(folder, options);
            std::printf("Sample disc written to %s\n", folder.c_str());
            return 0;
        }
        vardo::sample::WriteSampleTitle(folder, options);
        std::printf("Sample title written to %s\n", folder.c_str());
        if (option == "--install") {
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
