// The player program. For now it only explains how it is started.
#include <cstdio>

int main(int argc, char** argv) {
    (void)argv;
    if (argc < 2) {
        std::printf("usage: Vardo_Speedline <path of the title's boot stream> | /INFO\n");
    }
    return 0;
}
