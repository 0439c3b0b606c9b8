/*
 * Builds trees of .x file objects and writes them as text or as binary tokens. The XObject methods
 * append numbers, strings, children and references; the functions above the writers combine them
 * into meshes, materials, frames and a small car. XFileText() and XFileBinary() then walk the same
 * tree, parents before children. A number datum also carries a text layout, which sets the
 * separators in the text form and is ignored by the binary one. Nothing checks the layout against
 * the numbers, so the two have to be kept in step where an object is built.
 */
#include "tests/support/x_file_builder.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace vardo::test_support {

// With an empty layout, TextOf() puts a semicolon after each number.
XObject& XObject::Integers(std::vector<uint32_t> values, std::vector<XTextPart> text_layout) {
    data.push_back({Datum::kIntegers, std::move(values), {}, {}, std::move(text_layout)});
    return *this;
}

XObject& XObject::Floats(std::vector<double> values, std::vector<XTextPart> text_layout) {
    data.push_back({Datum::kFloats, {}, std::move(values), {}, std::move(text_layout)});
    return *this;
}

XObject& XObject::String(std::string text) {
    data.push_back({Datum::kString, {}, {}, std::move(text)});
    return *this;
}

// Children are kept apart from data, so the writers put an object's data ahead of its children
// whatever the order of the calls.
XObject& XObject::Add(XObject child) {
    children.push_back({std::move(child), {}});
    return *this;
}

XObject& XObject::Reference(std::string name) {
    // The missing object is what tells the writers that this child is a reference.
    children.push_back({std::nullopt, std::move(name)});
    return *this;
}

namespace {

constexpr XTextPart kMember{XTextPart::kMembers, 1};
constexpr XTextPart kFaceList{XTextPart::kFaces, 1};
constexpr XTextPart Members(size_t count) { return {XTextPart::kMembers, count}; }
constexpr XTextPart Struct(size_t size) { return {XTextPart::kStruct, size}; }
constexpr XTextPart Records(size_t size) { return {XTextPart::kRecords, size}; }
// `closing` counts the semicolons after the last element: one for the array, and one more for each
// struct that ends with it.
constexpr XTextPart Array(size_t closing = 1) { return {XTextPart::kArray, closing}; }

XObject Object(std::string type, std::string name = {}) {
    XObject object;
    object.type = std::move(type);
    object.name = std::move(name);
    return object;
}

std::vector<double> Flatten(const std::vector<XVector>& vectors) {
    std::vector<double> values;
    for (const XVector& v : vectors) values.insert(values.end(), v.begin(), v.end());
    return values;
}

// The list is flat, with the number of faces first and each face led by its own corner count:
// {0,1,2} and {2,1,3} become 2, 3,0,1,2, 3,2,1,3. TextOf() relies on those inner counts to find
// where a face ends.
void AddFaces(XObject& object, const std::vector<XFace>& faces) {
    std::vector<uint32_t> values{static_cast<uint32_t>(faces.size())};
    for (const XFace& face : faces) {
        values.push_back(static_cast<uint32_t>(face.size()));
        values.insert(values.end(), face.begin(), face.end());
    }
    object.Integers(std::move(values), {kMember, kFaceList});
}

}  // namespace

XObject XMesh(std::string name, const std::vector<XVector>& vertices, const std::vector<XFace>& faces) {
    XObject mesh = Object("Mesh", std::move(name));
    // The count and the coordinates are separate data because the binary form has different list
    // tokens for integers and floats.
    mesh.Integers({static_cast<uint32_t>(vertices.size())}, {kMember}).Floats(Flatten(vertices), {Records(3)});
    AddFaces(mesh, faces);
    return mesh;
}

XObject XMeshNormals(const std::vector<XVector>& normals, const std::vector<XFace>& faces) {
    XObject object = Object("MeshNormals");
    object.Integers({static_cast<uint32_t>(normals.size())}, {kMember}).Floats(Flatten(normals), {Records(3)});
    AddFaces(object, faces);
    return object;
}

XObject XTextureCoords(const std::vector<std::array<float, 2>>& coordinates) {
    XObject object = Object("MeshTextureCoords");
    std::vector<double> values;
    for (const auto& c : coordinates) values.insert(values.end(), c.begin(), c.end());
    object.Integers({static_cast<uint32_t>(coordinates.size())}, {kMember}).Floats(std::move(values), {Records(2)});
    return object;
}

// Expects one material index per face. The materials themselves are not added here: the caller
// adds them as children of the list, and material_count has to agree with their number.
XObject XMaterialList(uint32_t material_count, const std::vector<uint32_t>& face_materials) {
    XObject object = Object("MeshMaterialList");
    std::vector<uint32_t> values{material_count, static_cast<uint32_t>(face_materials.size())};
    values.insert(values.end(), face_materials.begin(), face_materials.end());
    object.Integers(std::move(values), {Members(2), Array()});
    return object;
}

XObject XMaterial(std::string name, std::array<float, 4> colour, float power, XVector specular, XVector emissive,
                  std::optional<std::string> texture_file) {
    XObject material = Object("Material", std::move(name));
    // Eleven numbers, which the layout splits as 4 + 1 + 3 + 3: colour, power, specular, emissive.
    // The power is a plain member, so it gets one semicolon where the structs end with two.
    material.Floats({colour[0], colour[1], colour[2], colour[3], power, specular[0], specular[1], specular[2],
                     emissive[0], emissive[1], emissive[2]},
                    {Struct(4), kMember, Struct(3), Struct(3)});
    if (texture_file) material.Add(std::move(Object("TextureFilename").String(*texture_file)));
    return material;
}

XObject XFrame(std::string name, std::vector<XObject> children) {
    XObject frame = Object("Frame", std::move(name));
    for (XObject& child : children) frame.Add(std::move(child));
    return frame;
}

XObject XTransform(const std::array<float, 16>& matrix) {
    XObject object = Object("FrameTransformMatrix");
    // A Matrix4x4 member holding the array of sixteen.
    object.Floats(std::vector<double>(matrix.begin(), matrix.end()), {Array(2)});
    return object;
}

XObject XHeader() {
    XObject header = Object("Header");
    header.Integers({1, 0, 1}, {Members(3)});
    return header;
}

namespace {

XVector Minus(XVector a, XVector b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
XVector CrossOf(XVector a, XVector b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
float DotOf(XVector a, XVector b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The four corners in the order whose (b - a) x (c - a) points along
// `outward`: clockwise seen from there, with left-handed axes.
XFace Clockwise(const std::vector<XVector>& vertices, XFace face, XVector outward) {
    const XVector normal =
        CrossOf(Minus(vertices[face[1]], vertices[face[0]]), Minus(vertices[face[2]], vertices[face[0]]));
    // Swapping corners 1 and 3 turns the winding round but keeps the outline and the first corner.
    // In XBox(), {0,2,6,4} has a normal along +x while its outward side is -x, so it becomes
    // {0,4,6,2}. The face must have four corners, the first three not in a line, or the normal is
    // zero and the order stays as given.
    if (DotOf(normal, outward) < 0) std::swap(face[1], face[3]);
    return face;
}

}  // namespace

XObject XBox(std::string name, XVector min, XVector max) {
    std::vector<XVector> v;
    // The bits of i choose the corner: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 has the
    // largest x and z and the smallest y.
    for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? max[0] : min[0], i & 2 ? max[1] : min[1], i & 4 ? max[2] : min[2]});
    // Each list must go round the edge of its face, since Clockwise() mends only the direction:
    // 0,2,4,6 would cross over itself. The outward directions are fixed, so min has to be below
    // max on each axis.
    const std::vector<XFace> faces = {
        Clockwise(v, {0, 2, 6, 4}, {-1, 0, 0}), Clockwise(v, {1, 3, 7, 5}, {1, 0, 0}),
        Clockwise(v, {0, 1, 5, 4}, {0, -1, 0}), Clockwise(v, {2, 3, 7, 6}, {0, 1, 0}),
        Clockwise(v, {0, 1, 3, 2}, {0, 0, -1}), Clockwise(v, {4, 5, 7, 6}, {0, 0, 1}),
    };
    return XMesh(std::move(name), v, faces);
}

XObject XPlane(std::string name, XVector min, XVector max, XVector facing) {
    // The two axes along which the plane spans.
    int flat = 0;
    // The plane is flat on the axis where min and max agree. If several agree the last one counts;
    // if none does, x is taken and the corners keep min's x.
    for (int axis = 0; axis < 3; ++axis) {
        if (min[axis] == max[axis]) flat = axis;
    }
    const int a = (flat + 1) % 3;
    const int b = (flat + 2) % 3;
    // The corners go round the rectangle: min, along a, along a and b, along b. For a plane flat
    // in x, a is y and b is z, so the car's decal runs (-1.2,-5), (1.2,-5), (1.2,5), (-1.2,5) in y
    // and z.
    std::vector<XVector> v(4, min);
    v[1][a] = max[a];
    v[2][a] = max[a];
    v[2][b] = max[b];
    v[3][b] = max[b];
    return XMesh(std::move(name), v, {Clockwise(v, {0, 1, 2, 3}, facing)});
}

std::vector<XObject> XSampleCar() {
    XObject body = XBox("CF1", {-3, -1.5f, -7}, {3, 1.5f, 7});
    body.Add(XMaterialList(1, {0}));
    // back() is the material list just added, so the material goes inside the list and not
    // straight into the mesh. A child made by Reference() would have no object to reach here.
    body.children.back().object->Add(XMaterial("BodyPaint", {0.1f, 0.3f, 0.9f, 1}, 8, {1, 1, 1}));
    XObject cabin = XBox("CM1", {-2.5f, 1.5f, -3}, {2.5f, 3, 3});
    cabin.Add(XMaterialList(1, {0}));
    cabin.children.back().object->Add(XMaterial("CabinPaint", {0.9f, 0.8f, 0.1f, 1}));
    // The body's side is at x = 3; the decal lies 0.01 outside it, so the two surfaces do not
    // coincide.
    XObject decal = XPlane("DFR1", {3.01f, -1.2f, -5}, {3.01f, 1.2f, 5}, {1, 0, 0});
    return {XHeader(), XFrame("Car", {std::move(body), std::move(cabin), std::move(decal)})};
}

namespace {

// `format` is "txt " or "bin ", with its space, as each part of the line is four characters wide:
// version "0302" gives "xof 0302txt 0032". In the text form `doubles` changes only this line, not
// the digits written.
std::string HeaderLine(const char* format, const XFileOptions& options) {
    return "xof " + options.version + format + (options.doubles ? "0064" : "0032");
}

// ---- Text ----

constexpr const char* kTextTemplates =
    "template Vector {\n <3d82ab5e-62da-11cf-ab39-0020af71e433>\n FLOAT x;\n FLOAT y;\n FLOAT z;\n}\n"
    "template MeshFace {\n <3d82ab5f-62da-11cf-ab39-0020af71e433>\n DWORD nFaceVertexIndices;\n"
    " array DWORD faceVertexIndices[nFaceVertexIndices];\n}\n"
    "template Mesh {\n <3d82ab44-62da-11cf-ab39-0020af71e433>\n DWORD nVertices;\n"
    " array Vector vertices[nVertices];\n DWORD nFaces;\n array MeshFace faces[nFaces];\n [...]\n}\n";

// The numbers of a datum with the separators of its text layout.
std::string TextOf(const XObject::Datum& datum) {
    const bool integers = datum.kind == XObject::Datum::kIntegers;
    const size_t count = integers ? datum.integers.size() : datum.floats.size();
    std::string out;
    out.reserve(count * 4);
    size_t at = 0;
    // The number at `at`, then `after`; `at` moves on.
    const auto number = [&](const char* after) {
        char text[40];
        if (integers) {
            std::snprintf(text, sizeof text, "%u", datum.integers[at]);
        } else {
            // Nine significant digits are enough to read the same float back; 0.1f is written as
            // 0.100000001.
            std::snprintf(text, sizeof text, "%.9g", datum.floats[at]);
        }
        ++at;
        out += text;
        out += after;
    };
    const auto members = [&](size_t members_count) {
        // The check against count keeps a layout that asks for too much from reading past the end.
        for (size_t i = 0; i < members_count && at < count; ++i) number(";");
    };
    for (const XTextPart& part : datum.text_layout) {
        switch (part.kind) {
            case XTextPart::kMembers:
                members(part.size);
                break;
            case XTextPart::kStruct:
                members(part.size);
                out += ";";
                break;
            case XTextPart::kRecords:
                // A comma stands only between records: two of size 3 give "1;2;3;,4;5;6;;". The
                // size must be at least 1 for `at` to move on. With no numbers at all, just the
                // closing semicolon is written.
                while (at < count) {
                    members(part.size);
                    if (at < count) out += ",";
                }
                out += ";";
                break;
            case XTextPart::kArray:
                while (at < count) number(at + 1 < count ? "," : "");
                out += std::string(part.size, ';');
                break;
            case XTextPart::kFaces:
                // Each round handles one face, reading its corner count first. The numbers
                // 3,0,1,2,3,2,1,3 give "3;0,1,2;,3;2,1,3;;". A corner count larger than what is
                // left stops at the end of the data.
                while (at < datum.integers.size()) {
                    const size_t corners = datum.integers[at];
                    number(";");
                    for (size_t c = 0; c < corners && at < count; ++c) number(c + 1 < corners ? "," : "");
                    out += at < count ? ";," : ";";
                }
                out += ";";
                break;
        }
    }
    // Writes whatever the layout did not cover, so no number is lost; nothing is left when the
    // layout fits.
    members(count - at);
    return out;
}

void WriteText(const XObject& object, std::string& out, int indent) {
    const std::string pad(static_cast<size_t>(indent) * 2, ' ');
    out += pad + object.type + (object.name.empty() ? "" : " " + object.name) + " {\n";
    for (const XObject::Datum& datum : object.data) {
        out += pad + "  ";
        // The string is put between the quotes unchanged, so a quote inside it would end it early.
        out += datum.kind == XObject::Datum::kString ? "\"" + datum.text + "\";" : TextOf(datum);
        out += "\n";
    }
    for (const XObject::Child& child : object.children) {
        if (child.object) {
            WriteText(*child.object, out, indent + 1);
        } else {
            out += pad + "  { " + child.reference + " }\n";
        }
    }
    out += pad + "}\n";
}

// ---- Binary ----

enum Token : uint16_t {
    // These values are part of the .x binary format and go into the file as 16-bit words, so they
    // cannot be renumbered.
    kName = 1,
    kString = 2,
    kGuid = 5,
    kIntegerList = 6,
    kFloatList = 7,
    kOpenBrace = 10,
    kCloseBrace = 11,
    kOpenBracket = 14,
    kCloseBracket = 15,
    kDot = 18,
    kSemicolon = 20,
    kTemplate = 31,
    kDword = 41,
    kFloat = 42,
    kArray = 52,
};

// Appends tokens and their payloads to one string. Numbers are copied as they lie in memory, which
// gives the format's little-endian order on a little-endian machine.
class BinaryWriter {
public:
    explicit BinaryWriter(bool doubles) : doubles_(doubles) {}

    void Word(uint16_t value) { Bytes(&value, 2); }
    void Dword(uint32_t value) { Bytes(&value, 4); }
    void Bytes(const void* data, size_t size) { out_.append(static_cast<const char*>(data), size); }
    // The length goes in front and no zero follows the characters.
    void Name(const std::string& name) {
        Word(kName);
        Dword(static_cast<uint32_t>(name.size()));
        out_ += name;
    }
    void Guid() {
        // No length follows this token, as a GUID always has sixteen bytes; here they count from 0
        // to 15.
        Word(kGuid);
        for (int i = 0; i < 16; ++i) out_ += static_cast<char>(i);
    }

    void Templates() {
        // template Vector { <guid> FLOAT x; array DWORD d[x]; [...] }
        Word(kTemplate);
        Name("Vector");
        Word(kOpenBrace);
        Guid();
        Word(kFloat);
        Name("x");
        Word(kSemicolon);
        Word(kArray);
        Word(kDword);
        Name("d");
        Word(kOpenBracket);
        Name("x");
        Word(kCloseBracket);
        Word(kSemicolon);
        Word(kOpenBracket);
        Word(kDot);
        Word(kDot);
        Word(kDot);
        Word(kCloseBracket);
        Word(kCloseBrace);
    }

    // Calls itself for nested objects. The text layouts are not used, because each list starts
    // with its own count.
    void Object(const XObject& object) {
        Name(object.type);
        // An empty name is left out altogether; the open brace then follows the type directly.
        if (!object.name.empty()) Name(object.name);
        Word(kOpenBrace);
        for (const XObject::Datum& datum : object.data) {
            if (datum.kind == XObject::Datum::kString) {
                Word(kString);
                Dword(static_cast<uint32_t>(datum.text.size()));
                out_ += datum.text;
                // The terminator after a string takes four bytes, unlike the two-byte tokens
                // elsewhere.
                Dword(kSemicolon);
            } else if (datum.kind == XObject::Datum::kIntegers) {
                Word(kIntegerList);
                Dword(static_cast<uint32_t>(datum.integers.size()));
                for (const uint32_t value : datum.integers) Dword(value);
            } else {
                Word(kFloatList);
                Dword(static_cast<uint32_t>(datum.floats.size()));
                for (const double value : datum.floats) {
                    // The width must match the 0064 or 0032 at the end of the header line; both
                    // come from the same option.
                    if (doubles_) {
                        Bytes(&value, 8);
                    } else {
                        const auto single = static_cast<float>(value);
                        Bytes(&single, 4);
                    }
                }
            }
        }
        for (const XObject::Child& child : object.children) {
            if (child.object) {
                Object(*child.object);
            } else {
                // A reference is a bare name in braces, with no type ahead of it, which sets it
                // apart from a nested object.
                Word(kOpenBrace);
                Name(child.reference);
                Word(kCloseBrace);
            }
        }
        Word(kCloseBrace);
    }

    std::string& Out() { return out_; }

private:
    bool doubles_;
    std::string out_;
};

}  // namespace

std::string XFileText(const std::vector<XObject>& objects, const XFileOptions& options) {
    // The header line has to be the very start of the file. The line after it is a comment in the
    // text format, which a reader must skip.
    std::string out = HeaderLine("txt ", options) + "\n// written by the tests\n";
    if (options.templates) out += kTextTemplates;
    for (const XObject& object : objects) WriteText(object, out, 0);
    return out;
}

std::string XFileBinary(const std::vector<XObject>& objects, const XFileOptions& options) {
    BinaryWriter writer(options.doubles);
    // This assignment replaces the whole buffer, so it has to come before anything else is
    // written.
    writer.Out() = HeaderLine("bin ", options);
    if (options.templates) writer.Templates();
    for (const XObject& object : objects) writer.Object(object);
    return writer.Out();
}

}  // namespace vardo::test_support
