#pragma once
// A race's playback list written by hand, as runs of one word: the words
// the recording keeps a tick (8 left, 4 right, 2 accelerate, 1 brake).

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vardo::test_support {

inline constexpr int32_t kNoKeyWord = 0;
inline constexpr int32_t kAccelerateWord = 2;
inline constexpr int32_t kRightWord = 4;
inline constexpr int32_t kLeftWord = 8;

struct WordRun {
    int count;
    int32_t word;
};

inline std::vector<int32_t> PlaybackWords(std::initializer_list<WordRun> runs) {
    std::vector<int32_t> words;
    for (const WordRun& run : runs) words.insert(words.end(), run.count, run.word);
    return words;
}

}  // namespace vardo::test_support
