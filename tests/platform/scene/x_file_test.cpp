// The model file reader over files written by the tests' model builder, in
// text and binary, with 32- and 64-bit floats: what a scene gets from them,
// and what a file cut short or malformed gets (nothing).

#include "platform/scene/x_file.h"
#include "platform/scene/x_file_tree.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/x_file_builder.h"

namespace vardo::platform::scene {
namespace {

using test_support::XFileBinary;
using test_support::XFileOptions;
using test_support::XFileText;
using test_support::XFrame;
using test_support::XHeader;
using test_support::XMaterial;
using test_support::XMaterialList;
using test_support::XMesh;
using test_support::XMeshNormals;
using test_support::XObject;
using test_support::XTextureCoords;
using test_support::XTransform;
using test_support::XVector;

// A view, not a copy: the string has to outlive it. A temporary written inside the call to
// LoadXFile does, as it lives to the end of the full expression.
std::span<const uint8_t> BytesOf(const std::string& file) {
    return {reinterpret_cast<const uint8_t*>(file.data()), file.size()};
}

// A quad (one face of four corners) and a triangle, with their normals,
// texture coordinates and two materials: one by reference to a material
// named at the top (with a texture), one inline.
XObject BodyMesh() {
    XObject mesh = XMesh("CF1", {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}, {3, 0, 0}}, {{0, 1, 2, 3}, {3, 2, 4}});
    // The first normal has length 2, so a reader that copies it without scaling fails the check
    // for (0, 0, -1). The index lists give the quad normal 0 at each corner and the triangle
    // normal 1.
    mesh.Add(XMeshNormals({{0, 0, -2}, {0, 1, 0}}, {{0, 0, 0, 0}, {1, 1, 1}}));
    mesh.Add(XTextureCoords({{0, 1}, {0, 0}, {1, 0}, {1, 1}, {0.5f, 0.5f}}));
    // Two materials, then one index per face: the quad takes 0, the triangle 1. Materials are
    // numbered in the order they are added, so the reference to Red has to come before Blue.
    XObject materials = XMaterialList(2, {0, 1});
    materials.Reference("Red");
    materials.Add(XMaterial("Blue", {0, 0, 1, 0.5f}));
    mesh.Add(std::move(materials));
    return mesh;
}

std::vector<XObject> SampleModel() {
    // Other tests edit this model by position: 0 is the header, 1 the material Red, 2 the frame
    // Body, 3 the mesh CB2. Inside Body, child 0 is the transform, 1 the mesh and 2 the wheel. A
    // change of order here has to be followed there.
    std::vector<XObject> model;
    model.push_back(XHeader());
    model.push_back(XMaterial("Red", {1, 0, 0, 1}, 5, {0.25f, 0.5f, 0.75f}, {0, 0, 0.25f}, "Decal.BMP"));
    XObject wheel = XFrame("Wheel", {XMesh("DX1", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{0, 1, 2}})});
    model.push_back(XFrame("Body", {XTransform({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}), BodyMesh(),
                                    std::move(wheel)}));
    model.push_back(XMesh("CB2", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}}));
    return model;
}

// The loader's texture requests, answered with a 1 × 1 texture.
struct TextureRequests {
    std::vector<std::string> names;
    bool answer = true;
    TextureLoader Loader() {
        // The returned function keeps a pointer to this object, which must outlive the load. It
        // notes the name before answering, so a refused request is recorded too.
        return [this](const std::string& name) -> Ref<Texture> {
            names.push_back(name);
            if (!answer) return nullptr;
            Ref<Texture> texture = Texture::FromTexels(1, 1, {0x123456});
            texture->SetName(name);
            return texture;
        };
    }
};

struct Encoding {
    const char* what;
    std::function<std::string(const std::vector<XObject>&)> write;
};

const Encoding kEncodings[] = {
    {"text", [](const auto& objects) { return XFileText(objects); }},
    {"text, 64-bit", [](const auto& objects) { return XFileText(objects, {"0303", true, true}); }},
    {"text 0302 without templates", [](const auto& objects) { return XFileText(objects, {"0302", false, false}); }},
    {"binary", [](const auto& objects) { return XFileBinary(objects); }},
    {"binary, 64-bit", [](const auto& objects) { return XFileBinary(objects, {"0303", true, true}); }},
    {"binary 0302 without templates", [](const auto& objects) { return XFileBinary(objects, {"0302", false, false}); }},
};

TEST(XFileTest, TextAndBinaryFilesGiveTheSameFramesAndMeshes) {
    for (const Encoding& encoding : kEncodings) {
        SCOPED_TRACE(encoding.what);
        TextureRequests textures;
        Frame into;
        ASSERT_TRUE(LoadXFile(BytesOf(encoding.write(SampleModel())), into, textures.Loader()));

        // Top level: the frame as a child, the mesh as a visual.
        ASSERT_EQ(into.Children().size(), 1u);
        ASSERT_EQ(into.Visuals().size(), 1u);
        EXPECT_EQ(into.Visuals()[0]->Name(), "CB2");
        const Frame& body = *into.Children()[0];
        EXPECT_EQ(body.Name(), "Body");
        EXPECT_EQ(body.Parent(), &into);
        // The last row of the transform's sixteen numbers, 1 2 3 1, holds the position.
        EXPECT_EQ(body.Transform().Position(), (Vector3{1, 2, 3}));
        ASSERT_EQ(body.Visuals().size(), 1u);
        ASSERT_EQ(body.Children().size(), 1u);
        EXPECT_EQ(body.Children()[0]->Name(), "Wheel");

        const Mesh& quad = *body.Visuals()[0];
        EXPECT_EQ(quad.Name(), "CF1");
        ASSERT_EQ(quad.positions.size(), 5u);
        EXPECT_EQ(quad.positions[2], (Vector3{2, 2, 0}));
        ASSERT_EQ(quad.faces.size(), 2u);
        EXPECT_EQ(quad.faces[0].vertices, (std::vector<uint32_t>{0, 1, 2, 3}));
        EXPECT_EQ(quad.faces[1].vertices, (std::vector<uint32_t>{3, 2, 4}));
        // Normals as given, made unit length.
        EXPECT_EQ(quad.normals, (std::vector<Vector3>{{0, 0, -1}, {0, 1, 0}}));
        EXPECT_EQ(quad.faces[1].normals, (std::vector<uint32_t>{1, 1, 1}));
        EXPECT_EQ(quad.texture_coordinates[4], (TextureCoordinate{0.5f, 0.5f}));
        // The referenced material, with its texture; the inline one.
        const Face& red = quad.faces[0];
        EXPECT_EQ(red.colour, (Colour{1, 0, 0, 1}));
        EXPECT_EQ(red.power, 5.0f);
        EXPECT_EQ(red.specular, (Vector3{0.25f, 0.5f, 0.75f}));
        EXPECT_EQ(red.emissive, (Vector3{0, 0, 0.25f}));
        ASSERT_TRUE(red.texture);
        EXPECT_EQ(red.texture->Name(), "Decal.BMP");
        EXPECT_EQ(quad.faces[1].colour, (Colour{0, 0, 1, 0.5f}));
        EXPECT_FALSE(quad.faces[1].texture);
        // Asked for once: only Red names a texture.
        EXPECT_EQ(textures.names, std::vector<std::string>{"Decal.BMP"});

        // Without normals in the file: worked out from the clockwise corners.
        const Mesh& wheel = *body.Children()[0]->Visuals()[0];
        EXPECT_EQ(wheel.Name(), "DX1");
        ASSERT_EQ(wheel.normals.size(), 3u);
        // The edges from the first corner are (0, 1, 0) and (1, 0, 0); their cross product is (0,
        // 0, -1), so the face looks toward -z. Each of the three vertices gets a normal of its
        // own.
        EXPECT_EQ(wheel.normals[0], (Vector3{0, 0, -1}));
        EXPECT_EQ(wheel.faces[0].normals, (std::vector<uint32_t>{0, 1, 2}));
        EXPECT_EQ(wheel.faces[0].colour, Colour{});
    }
}

TEST(XFileTest, ATextureThatDoesNotLoadLeavesItsFacesUntextured) {
    TextureRequests textures;
    textures.answer = false;
    Frame into;
    // The loader answers with null here, and the load as a whole must still succeed.
    ASSERT_TRUE(LoadXFile(BytesOf(XFileText(SampleModel())), into, textures.Loader()));
    EXPECT_FALSE(into.Children()[0]->Visuals()[0]->faces[0].texture);
}

TEST(XFileTest, ObjectsItDoesNotKnowAndReferencesToNothingArePassedOver) {
    std::vector<XObject> model = SampleModel();
    XObject unknown;
    unknown.type = "AnimationSet";
    unknown.name = "Spin";
    // The unknown object holds a string, floats and a frame of its own. Passing it over means
    // passing over all it holds; were Hidden taken up at the top level, the child count below
    // would be 2.
    unknown.String("text").Floats({1.5, 2.5}).Add(XFrame("Hidden"));
    model.push_back(unknown);
    XObject colours;
    colours.type = "MeshVertexColors";
    colours.Integers({1, 0}).Floats({1, 1, 1, 1});
    // Element 2 is Body and its child 1 the mesh, so this unknown object sits inside a known one.
    model[2].children[1].object->Add(colours);
    model[2].Reference("NoSuchMesh");
    for (const Encoding& encoding : kEncodings) {
        SCOPED_TRACE(encoding.what);
        Frame into;
        // No loader at all is given: Red's texture name must not stop the load.
        ASSERT_TRUE(LoadXFile(BytesOf(encoding.write(model)), into, nullptr));
        EXPECT_EQ(into.Children().size(), 1u);
        EXPECT_EQ(into.Children()[0]->Visuals().size(), 1u);
    }
}

TEST(XFileTest, AReferenceToAMeshPlacesItInTheFrameToo) {
    std::vector<XObject> model{XMesh("Shared", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{0, 1, 2}})};
    model.push_back(XFrame("Copy"));
    model.back().Reference("Shared");
    Frame into;
    ASSERT_TRUE(LoadXFile(BytesOf(XFileBinary(model)), into, nullptr));
    ASSERT_EQ(into.Children()[0]->Visuals().size(), 1u);
    // The frame and the top level hold the same mesh, not two copies of it.
    EXPECT_EQ(into.Children()[0]->Visuals()[0], into.Visuals()[0]);
}

TEST(XFileTest, AFileCutShortInsideAnObjectLoadsNothing) {
    std::vector<XObject> model = SampleModel();
    // The size of the file without its last object is where that object starts in the whole file,
    // since both begin with the same objects.
    std::vector<XObject> without_last(model.begin(), model.end() - 1);
    const struct {
        const char* what;
        std::string whole;
        size_t last_object;
        size_t trailing;  // bytes after the last object's closing brace
    } files[] = {
        {"text", XFileText(model), XFileText(without_last).size(), 1},
        {"binary", XFileBinary(model), XFileBinary(without_last).size(), 0},
    };
    for (const auto& file : files) {
        for (size_t length = 0; length < file.whole.size(); ++length) {
            Frame into;
            const bool loaded = LoadXFile(BytesOf(file.whole.substr(0, length)), into, nullptr);
            // Cuts strictly inside the last object must fail. A cut exactly at its start leaves a
            // whole, shorter file, and one that loses only the text's final byte leaves every
            // brace closed, so neither is required to fail. Earlier cuts are not judged here, as
            // some fall between objects.
            if (length > file.last_object && length < file.whole.size() - file.trailing) {
                ASSERT_FALSE(loaded) << file.what << " cut at " << length;
            }
            // Wherever the cut falls, a failed load must leave the caller's frame empty, even if
            // whole objects came before it.
            if (!loaded) {
                ASSERT_TRUE(into.Children().empty() && into.Visuals().empty()) << file.what << " cut at " << length;
            }
        }
    }
}

TEST(XFileTest, MalformedFilesLoadNothing) {
    // Builds a new sample for each case and applies one change, so that each refusal has a single
    // cause.
    const auto changed = [](const std::function<void(std::vector<XObject>&)>& change) {
        std::vector<XObject> model = SampleModel();
        change(model);
        return model;
    };
    XObject& (*body_mesh)(std::vector<XObject>&) = [](std::vector<XObject>& m) -> XObject& {
        return *m[2].children[1].object;
    };
    // The edits rely on how the numbers are laid out. A face list is the face count, then each
    // face's corner count and indices: the body mesh has 2, 4, 0, 1, 2, 3, 3, 3, 2, 4. Element 3
    // is thus an index, and 5 in its place is one past the last of five vertices (0 to 4). A
    // material list is its material count, its index count and the indices: 2, 2, 0, 1.
    const struct {
        const char* what;
        std::vector<XObject> model;
    } cases[] = {
        {"face index past the vertices",
         changed([&](auto& m) { body_mesh(m).data[2].integers[3] = 5; })},
        {"face index past the vertices of a mesh without normals",
         changed([](auto& m) { m[3].data[2].integers[2] = 7; })},
        {"more vertices than the data holds",
         changed([&](auto& m) { body_mesh(m).data[0].integers[0] = 6; })},
        {"a count that is not a whole number",
         changed([](auto& m) { m[3].data[0] = {XObject::Datum::kFloats, {}, {2.5}, {}}; })},
        {"normal index past the normals",
         changed([&](auto& m) { body_mesh(m).children[0].object->data[2].integers[3] = 2; })},
        {"fewer normal faces than faces",
         changed([&](auto& m) { body_mesh(m).children[0].object->data[2].integers = {1, 4, 0, 0, 0, 0}; })},
        {"texture coordinates for fewer vertices",
         changed([&](auto& m) {
             XObject& coordinates = *body_mesh(m).children[1].object;
             // Count and numbers agree with each other, four pairs making eight floats; what they
             // do not fit is the mesh, which has five vertices.
             coordinates.data[0].integers[0] = 4;
             coordinates.data[1].floats.resize(8);
         })},
        {"material index past the materials",
         changed([&](auto& m) { body_mesh(m).children[2].object->data[0].integers[3] = 2; })},
        {"more materials counted than given",
         changed([&](auto& m) { body_mesh(m).children[2].object->data[0].integers[0] = 3; })},
        {"material without its colours",
         changed([](auto& m) { m[1].data[0].floats.resize(10); })},
        {"transform of fifteen numbers",
         changed([](auto& m) { m[2].children[0].object->data[0].floats.resize(15); })},
    };
    for (const auto& c : cases) {
        for (const Encoding& encoding : kEncodings) {
            Frame into;
            EXPECT_FALSE(LoadXFile(BytesOf(encoding.write(c.model)), into, nullptr)) << c.what << ", " << encoding.what;
            EXPECT_TRUE(into.Children().empty() && into.Visuals().empty()) << c.what;
        }
    }
}

TEST(XFileTest, OnlyTheTextAndBinaryKindsOfVersions0302And0303Load) {
    const std::string text = XFileText(SampleModel());
    // Overwrites the first bytes of a good text file and leaves its body alone, so the header
    // decides. A full header is sixteen bytes, four each for the kind of file, version, syntax and
    // float width. 0032 and 0064 both go with the same text body, since numbers written as text
    // have no width.
    const auto with_header = [&text](const std::string& header) { return header + text.substr(header.size()); };
    const struct {
        std::string file;
        bool loads;
    } cases[] = {
        {with_header("xof 0303txt 0032"), true},
        {with_header("xof 0302txt 0064"), true},
        {with_header("xof 0301txt 0032"), false},
        {with_header("xof 0303tzip0032"), false},
        {with_header("xof 0303bzip0032"), false},
        {with_header("xof 0303txt 0016"), false},
        {with_header("xif 0303txt 0032"), false},
        {"xof 0303txt", false},
        {"", false},
    };
    for (const auto& c : cases) {
        Frame into;
        EXPECT_EQ(LoadXFile(BytesOf(c.file), into, nullptr), c.loads) << c.file.substr(0, 16);
    }
}

// A face costs a file one number and the scene far more, so what a file
// may make is bounded whatever its size: faces and vertices over all its
// meshes, and the numbers it holds at all.
TEST(XFileTest, AFileOverItsBoundsOfFacesVerticesOrNumbersLoadsNothing) {
    const std::vector<XVector> triangle = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    const auto empty_faces = [](uint32_t count) { return std::vector<test_support::XFace>(count); };
    const auto with_normals = [&](uint32_t normals) {
        // Positions and normals add up to kMaxXVertices + 1 whatever number of normals is asked
        // for: with 5, that is kMaxXVertices - 4 positions and 5 normals, each list within the
        // bound by itself.
        XObject mesh = XMesh("M", std::vector<XVector>(kMaxXVertices - normals + 1), {});
        mesh.Add(XMeshNormals(std::vector<XVector>(normals), {}));
        return mesh;
    };
    XObject junk;
    junk.type = "Junk";
    // The object's type is unknown and it is passed over, yet its numbers count: otherwise a file
    // could hold any amount of them.
    junk.Integers(std::vector<uint32_t>(kMaxXNumbers + 1));
    // In the case of two meshes each fits by itself, the second having one face more than half the
    // bound; only a total kept over the whole file refuses the pair.
    const struct {
        const char* what;
        std::vector<XObject> model;
        bool loads;
    } cases[] = {
        {"empty faces up to the bound", {XMesh("M", triangle, empty_faces(kMaxXFaces))}, true},
        {"one empty face more", {XMesh("M", triangle, empty_faces(kMaxXFaces + 1))}, false},
        {"two meshes over the bound together",
         {XMesh("A", triangle, empty_faces(kMaxXFaces / 2)), XMesh("B", triangle, empty_faces(kMaxXFaces / 2 + 1))},
         false},
        {"positions over the bound", {XMesh("M", std::vector<XVector>(kMaxXVertices + 1), {})}, false},
        {"positions and normals over the bound together", {with_normals(5)}, false},
        {"numbers over the bound in an object passed over", {junk}, false},
    };
    for (const auto& c : cases) {
        for (const std::string& file : {XFileText(c.model), XFileBinary(c.model)}) {
            Frame into;
            EXPECT_EQ(LoadXFile(BytesOf(file), into, nullptr), c.loads) << c.what;
        }
    }
}

TEST(XFileTest, FramesNestedTooDeepLoadNothing) {
    // Ten levels load and seventy do not; the exact limit between them is left open.
    for (const int depth : {10, 70}) {
        XObject frame = XFrame("Innermost", {XMesh("M", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{0, 1, 2}})});
        // Wraps the frame built so far in a new one, from the inside out. Starting at 1 counts the
        // innermost, so depth is the number of nested frames.
        for (int i = 1; i < depth; ++i) frame = XFrame("F" + std::to_string(i), {std::move(frame)});
        for (const std::string& file : {XFileText({frame}), XFileBinary({frame})}) {
            Frame into;
            EXPECT_EQ(LoadXFile(BytesOf(file), into, nullptr), depth == 10) << depth;
        }
    }
}

}  // namespace
}  // namespace vardo::platform::scene
