// The model builder's text: members end with ";", the items of an array are
// separated by ",", and a struct member or an array inside one closes with a
// second ";", as model files are written.

#include "tests/support/x_file_builder.h"

#include <gtest/gtest.h>

#include <string>

namespace vardo::test_support {
namespace {

TEST(XFileBuilderTest, TextSeparatesMembersAndArrayItemsAsTheFormatDoes) {
    XObject mesh = XMesh("M", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {1, 3, 2}});
    mesh.Add(XTextureCoords({{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    mesh.Add(XMaterialList(1, {0, 0}));
    mesh.children.back().object->Add(XMaterial("Paint", {0.5, 0.25, 1, 1}, 8, {1, 1, 1}, {0, 0, 0}, "decal.bmp"));
    const std::string text = XFileText({XFrame("F", {XTransform({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
                                                     std::move(mesh)})},
                                       {"0303", false, false});
    const char* const expected_lines[] = {
        "1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;;\n",
        "4;\n",
        "0;0;0;,1;0;0;,0;1;0;,1;1;0;;\n",
        "2;3;0,1,2;,3;1,3,2;;\n",
        "0;0;,1;0;,0;1;,1;1;;\n",
        "1;2;0,0;\n",
        "0.5;0.25;1;1;;8;1;1;1;;0;0;0;;\n",
        "\"decal.bmp\";\n",
    };
    for (const char* line : expected_lines) EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;
}

}  // namespace
}  // namespace vardo::test_support
