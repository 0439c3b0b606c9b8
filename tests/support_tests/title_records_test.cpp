/*
 * Writes declaration records through a field writer and compares them with sequences of tagged
 * words. The helpers below shorten the expected lists, in which only strings and typed values are
 * spelled out in bytes. The list and parameter calls must come in nesting order, since the
 * functions simply append to the same writer.
 */
#include "tests/support/title_records.h"

#include <gtest/gtest.h>

#include <vector>

namespace vardo {
namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian int16 fields, one per value.
Bytes Words(std::initializer_list<int> values) {
    Bytes bytes;
    for (const int value : values) {
        // Puts the int16 tag 3 before the value, low byte first: 3000 is 0x0BB8 and becomes 03 00
        // B8 0B.
        bytes.insert(bytes.end(), {0x03, 0x00, static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF)});
    }
    return bytes;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(TitleRecordsTest, ContextDeclarationsWithTheirItemCodes) {
    // The second context has an empty name and needs no others, so neither the 3000 with its
    // string nor the 6 appears for it.
    const std::vector<ContextDeclarationEntry> contexts = {{5, 105, "ab", {7}}, {7, 107, "", {}}};
    FieldWriter writer(ByteOrder::LittleEndian);
    WriteContextDeclarations(writer, contexts);
    const Bytes expected = Join({
        Words({2, 1}),                          // the tag, the count marker
        Words({0x5A5A, 5, 0x5A5A, 105}),        // skipped, context, skipped, stream
        Words({3000}), {0x12, 0x00, 0x04, 0x00, 0x02, 0x00, 0x00, 0x00, 'a', 'b'},
        Words({6, 7}),                          // a needed context
        Words({1}),                             // stands for the next marker
        Words({0x5A5A, 7, 0x5A5A, 107}),
        Words({0}),                             // the end of the list
    });
    EXPECT_EQ(writer.Bytes(), expected);

    // An empty list still has its tag, followed directly by the end marker 0.
    FieldWriter none(ByteOrder::LittleEndian);
    WriteContextDeclarations(none, {});
    EXPECT_EQ(none.Bytes(), Words({2, 0}));
}

TEST(TitleRecordsTest, ActorDeclarationWithParameters) {
    FieldWriter writer(ByteOrder::LittleEndian);
    // The first 0 closes the actor's parameters and the last closes the list. The global value 20,
    // 3, 5 lies between them, so leaving out WriteEndOfParameters would put it among the
    // parameters.
    BeginDeclarationList(writer);
    WriteCreateActor(writer, 5, 13, 40);
    WriteNameParameter(writer, "x");
    WriteEndOfParameters(writer);
    WriteGlobalValue(writer, 3, 5, bytecode::ValueForm::Float(0));
    EndRecords(writer);
    const Bytes expected = Join({
        Words({13, 17, 5, 13, 40, 3000}),
        {0x12, 0x00, 0x04, 0x00, 0x01, 0x00, 0x00, 0x00, 'x'},
        Words({0, 20, 3, 5}),
        {0x02, 0x00, 0x01, 0x09, 0x00, 0, 0, 0, 0, 0, 0, 0, 0},  // typed byte 1 (float), typed double 0.0
        Words({0}),
    });
    EXPECT_EQ(writer.Bytes(), expected);
}

}  // namespace
}  // namespace vardo
