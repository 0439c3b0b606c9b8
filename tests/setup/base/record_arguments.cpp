// record_arguments <file> [arguments...]
//
// Writes its session id on the first line of <file>, then each further
// argument ended by a NUL byte. The file appears whole (written beside it,
// then renamed), so a test can wait for it.
#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::string text = std::to_string(::getsid(0)) + "\n";
    for (int i = 2; i < argc; ++i) {
        text += argv[i];
        text.push_back('\0');
    }
    const std::string file = argv[1];
    const std::string partial = file + ".partial";
    std::FILE* out = std::fopen(partial.c_str(), "wb");
    if (out == nullptr) return 1;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (std::fclose(out) != 0 || !written) return 1;
    return std::rename(partial.c_str(), file.c_str()) == 0 ? 0 : 1;
}
