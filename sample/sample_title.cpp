/*
 * Lays out a whole sample title as files on disk, in three forms: a playable folder, a prebuilt
 * copy that later titles can start from, and a disc image folder. The screen and context lists
 * number every actor and stream first, and BuildSampleBody turns them into stream files and the
 * header tables that name them. Those parts are either written directly or saved with a text
 * layout and read back, so both routes meet in one title header. The boot stream is written
 * afterwards, because it alone depends on the version, the first screen and the damage option. The
 * lists are built once and shared, and their order decides every id, so moving an entry renumbers
 * those behind it.
 */
#include "sample/sample_title.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/runtime/io/file_system.h"
#include "platform/paths.h"
#include "sample/cars.h"
#include "sample/stock_tracks.h"
#include "tests/support/placeholder_screen.h"
#include "title/framework/screens/screen_factory.h"
#include "title/tracks/track_editor_screen.h"

namespace vardo::sample {
namespace {

// Each context's id; its actors follow it, below the next context's: the
// screens' in the screen factory's order, then the contexts beside them,
// each taking as many steps of ids as its screen actor, its rows and its
// font need (the race's four racers, the jungle's tile sets and the
// editor's terrains several). The shared actors of the boot stream lie
// below them all.
constexpr int16_t kFirstContextId = 200;
constexpr int16_t kContextIdStep = 100;
// Each screen's stream (and its file, of the same id), and its movies'
// streams from a hundred on.
constexpr int16_t kFirstContextStreamId = 3;
constexpr int16_t kMovieStreamStep = 100;

// Matched to the screen factory's names by index alone. The assertion below checks the count but
// not the order, so two swapped entries would compile and give each screen the other's assets.
std::vector<AssetRow> (*const kTables[])() = {
    PublisherBumperAssets, MakerBumperAssets, CreditsAssets, HubAssets,       TitleMovieAssets,
    SignInAssets,          RaceAssets,        LoadTrackAssets, RaceSetupAssets, TrackEditorAssets,
    GarageAssets,          TrophyRoomAssets,  PressRoomAssets, InterstitialAssets,
};
static_assert(std::size(kTables) == ScreenFactory::kScreenNames.size(), "a table for every screen");

// The ids a context's actors take, in whole steps.
int16_t IdSpanOf(std::vector<AssetRow> (*assets)()) {
    // The two extra ids are the screen actor's and the font's. The total is rounded up to whole
    // steps: 98 rows make 100 ids and a span of 100, while 99 rows make 101 ids and a span of 200.
    const size_t ids = assets().size() + 2;
    return static_cast<int16_t>(kContextIdStep * ((ids + kContextIdStep - 1) / kContextIdStep));
}

// One index runs through the screens and then the contexts beside them. Index 0 has stream 3 and
// movies from 100, index 14 has stream 17 and movies from 1500. Context streams must stay below
// 100, where the first movies begin, and a context has room for a hundred streams of its own
// before it meets the next one's.
int16_t StreamIdOf(size_t index) { return static_cast<int16_t>(kFirstContextStreamId + index); }
int16_t FirstMovieStreamIdOf(size_t index) { return static_cast<int16_t>(kMovieStreamStep * (index + 1)); }

// Writes one user file to its place on the host, replacing what was there. A path whose second
// character is a colon is taken as complete; another is appended to the title folder as it stands,
// so that folder's text has to end in a separator.
void WriteUserFile(const UserFile& file) {
    const bool has_drive = file.path.size() >= 2 && file.path[1] == ':';
    const std::string windows_path = has_drive ? file.path : TitleFolder().ToStdString() + file.path;
    const std::optional<std::string> host = platform::Paths().ToHost(windows_path);
    if (!host) throw std::runtime_error("no place on the host for " + file.path);
    const std::filesystem::path path(*host);
    std::error_code error;
    // The error is left unread here, since a folder that could not be made shows when the file
    // below fails to open.
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

// Built on the first call and unchanged after it, so references and pointers into the list stay
// valid for the rest of the run.
const std::vector<SampleScreen>& SampleScreens() {
    static const std::vector<SampleScreen> screens = [] {
        std::vector<SampleScreen> list;
        int16_t id = kFirstContextId;
        for (size_t i = 0; i < ScreenFactory::kScreenNames.size(); ++i) {
            const std::string_view name = ScreenFactory::kScreenNames[i];
            // The first screen's file has a fixed name because the install setting names it. The
            // others drop the four characters of their prefix: "scr_8x10" gives
            // "Vardo_Speedline_8x10.CXT".
            std::string file = i == 0 ? std::string(kContextFileName)
                                      : "Vardo_Speedline_" + std::string(name.substr(4)) + ".CXT";
            list.push_back({name, id, std::move(file), kTables[i], name == "scr_8x10" ? RaceColours : nullptr});
            // The next context starts where this one's rounded span ends, so a table that grows
            // past a multiple of the step moves the ids of every later context.
            id = static_cast<int16_t>(id + IdSpanOf(kTables[i]));
        }
        return list;
    }();
    return screens;
}

// Carries on the numbering where the last screen's ids end, which makes SampleScreens() the first
// list to be built.
const std::vector<SampleContext>& SampleContexts() {
    static const std::vector<SampleContext> contexts = [] {
        const SampleScreen& last_screen = SampleScreens().back();
        int16_t id = static_cast<int16_t>(last_screen.context_id + IdSpanOf(last_screen.assets));
        std::vector<SampleContext> list;
        // Each call takes the current id and moves it on by the table's span, so the order of the
        // calls below is the order of the ids.
        const auto add = [&](std::string_view name, std::string file, std::vector<AssetRow> (*assets)(),
                             std::vector<uint8_t> (*colours)() = nullptr) {
            list.push_back({name, id, std::move(file), assets, colours});
            id = static_cast<int16_t>(id + IdSpanOf(assets));
        };
        add("cxt_8x10_Jungle", "Vardo_Speedline_8x10_Jungle.CXT", JungleAssets, RaceColours);
        add(TrackEditorScreen::kLayoutContextName, "Vardo_Speedline_8x13_Layout.CXT", TrackEditorLayoutAssets);
        // A table is held as a plain function pointer, which a lambda converts to only without
        // captures. Each terrain's number is therefore written out in a lambda of its own, and
        // kTerrainCount may not exceed the entries here.
        std::vector<AssetRow> (*const terrains[])() = {
            [] { return TrackEditorTerrainAssets(0); }, [] { return TrackEditorTerrainAssets(1); },
            [] { return TrackEditorTerrainAssets(2); }, [] { return TrackEditorTerrainAssets(3); }};
        for (int terrain = 0; terrain < kTerrainCount; ++terrain) {
            const std::string_view name = TrackEditorScreen::kTerrainContextNames[static_cast<size_t>(terrain)];
            add(name, "Vardo_Speedline_" + std::string(name.substr(4)) + ".CXT", terrains[terrain]);
        }
        add(kRaceInterludeContextName, "Vardo_Speedline_8x10_50.CXT", RaceInterludeAssets, RaceColours);
        return list;
    }();
    return contexts;
}

namespace {

// One past the last context's ids.
int16_t DeclaredActorCount() {
    // The last context has the highest ids, so its start plus its span bounds them all: a start of
    // 3000 and a span of 200 give 3200. The sum has to fit in an int16_t.
    const SampleContext& last = SampleContexts().back();
    return static_cast<int16_t>(last.context_id + IdSpanOf(last.assets));
}

}  // namespace

// The pointer leads into the shared list, so the caller neither owns it nor has to copy from it.
const SampleScreen* FindSampleScreen(std::string_view name) {
    for (const SampleScreen& screen : SampleScreens()) {
        if (screen.name == name) return &screen;
    }
    return nullptr;
}

namespace {

// A prebuilt sample's parts: the title's files, the header's tables that
// name them, and the fingerprint of the lot.
constexpr const char* kPrebuiltTitleFolder = "title";
constexpr const char* kPrebuiltLayoutFile = "layout.txt";
constexpr const char* kPrebuiltFingerprintFile = "fingerprint";

// The title's files that no option changes, and what the title header says
// of them (all but the version).
struct SampleBody {
    titles::TitleHeaderSpec header;
    // File name and contents, to be written under that name in the title's folder. The boot and
    // profile streams, the tracks and the cars are not among them.
    std::vector<std::pair<std::string, StreamFileBuilder>> files;
};

// Assembles everything in memory and writes nothing. The header's tables and the file list grow
// together, so each context or movie file the header names has its stream in the body.
SampleBody BuildSampleBody() {
    SampleBody body;
    titles::TitleHeaderSpec& header = body.header;
    header.actor_count = DeclaredActorCount();
    header.files = {{titles::kBootFileId, kBootFileName}, {titles::kProfileFileId, kProfileFileName}};
    header.streams = {{titles::kBootStreamId, titles::kBootFileId, 0}, {titles::kProfileStreamId, titles::kProfileFileId, 0}};
    // A screen's context (with its screen's pair), or one beside the
    // screens'; index i numbers its stream and its chunks.
    const auto add_context = [&](const SampleScreen& screen, size_t i, bool is_screen) {
        // Every stream has a file to itself, which is why one number serves as both file id and
        // stream id and the offset is zero.
        const int16_t stream = StreamIdOf(i);
        header.files.push_back({stream, screen.file_name});
        header.streams.push_back({stream, stream, 0});
        header.contexts.push_back({screen.context_id, stream, std::string(screen.name), {}});
        // The screen and its context share an id, so the pair holds the same number twice. A
        // context beside the screens gets no pair, having no screen to open.
        if (is_screen) header.screen_pairs.push_back({screen.context_id, screen.context_id});
        test_support::PlaceholderScreenSpec spec{std::string(screen.name), screen.context_id, FirstMovieStreamIdOf(i),
                                                 screen.assets()};
        // Without a colour function the spec keeps the colours it starts with.
        if (screen.colours != nullptr) spec.colours = screen.colours();
        spec.screen = is_screen;
        spec.chunk_number = static_cast<int>(i);
        test_support::PlaceholderScreen built = test_support::BuildPlaceholderScreen(spec);
        body.files.emplace_back(screen.file_name, std::move(built.context));
        // The streams a context brings along, such as its movies, are entered right after it under
        // the ids the builder gave them. The name is copied into the header before the stream is
        // moved out.
        for (test_support::PlaceholderScreen::OwnStream& own : built.own_streams) {
            header.files.push_back({own.stream_id, own.file_name});
            header.streams.push_back({own.stream_id, own.stream_id, 0});
            body.files.emplace_back(own.file_name, std::move(own.stream));
        }
    };
    const std::vector<SampleScreen>& screens = SampleScreens();
    for (size_t i = 0; i < screens.size(); ++i) add_context(screens[i], i, true);
    const std::vector<SampleContext>& beside = SampleContexts();
    // The index continues after the last screen's. Starting again at zero would give these
    // contexts the stream ids and chunk numbers of the screens.
    for (size_t k = 0; k < beside.size(); ++k) add_context(beside[k], screens.size() + k, false);
    return body;
}

// A folder that already exists is no error and keeps its contents.
void MakeFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw std::runtime_error("cannot make " + folder.string() + ": " + error.message());
}

void WriteBodyFiles(const std::filesystem::path& folder, const SampleBody& body) {
    // The profile stream is a builder with nothing added to it. It is still written, because the
    // header's tables name it.
    StreamFileBuilder(titles::kTitleOrder).WriteTo(folder / kProfileFileName);
    for (const auto& [name, stream] : body.files) stream.WriteTo(folder / name);
    WriteStockTracks(folder);
    WriteSampleCars(folder);
}

// The header's tables, a record a line: "file <id> <name>",
// "stream <id> <file id> <offset>", "context <id> <stream id> <name>",
// "pair <screen> <context>", after "actors <count>"; a name is the rest of
// its line. No context of the sample needs another.
void WriteLayout(const std::filesystem::path& path, const titles::TitleHeaderSpec& header) {
    // Checked before the file is opened, so a header that the format cannot hold leaves no partial
    // layout behind.
    for (const ContextDeclarationEntry& context : header.contexts) {
        if (!context.needed.empty()) throw std::logic_error("the layout holds no needed contexts: " + context.name);
    }
    std::ofstream out(path, std::ios::trunc);
    out << "actors " << header.actor_count << '\n';
    for (const FileTableEntry& file : header.files) out << "file " << file.file_id << ' ' << file.name << '\n';
    for (const StreamDirectoryEntry& stream : header.streams) {
        out << "stream " << stream.stream_id << ' ' << stream.file_id << ' ' << stream.offset << '\n';
    }
    for (const ContextDeclarationEntry& context : header.contexts) {
        out << "context " << context.context_id << ' ' << context.stream_id << ' ' << context.name << '\n';
    }
    for (const auto& [screen, context] : header.screen_pairs) out << "pair " << screen << ' ' << context << '\n';
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Reads back what WriteLayout wrote, appending each record to its table in the order of the lines.
// The version is not in the layout, so the caller has to set it. An unknown kind, a blank line or
// a missing field throws with the line quoted.
titles::TitleHeaderSpec ReadLayout(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    titles::TitleHeaderSpec header;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        bool read = true;
        if (kind == "actors") {
            read = static_cast<bool>(fields >> header.actor_count);
        } else if (kind == "file") {
            FileTableEntry& file = header.files.emplace_back();
            // Skipping the space first keeps it out of the name, and reading to the end of the
            // line lets a name contain spaces. A record without a name fails here.
            read = static_cast<bool>(fields >> file.file_id >> std::ws && std::getline(fields, file.name));
        } else if (kind == "stream") {
            StreamDirectoryEntry& stream = header.streams.emplace_back();
            read = static_cast<bool>(fields >> stream.stream_id >> stream.file_id >> stream.offset);
        } else if (kind == "context") {
            ContextDeclarationEntry& context = header.contexts.emplace_back();
            read = static_cast<bool>(fields >> context.context_id >> context.stream_id >> std::ws &&
                                     std::getline(fields, context.name));
        } else if (kind == "pair") {
            auto& pair = header.screen_pairs.emplace_back();
            read = static_cast<bool>(fields >> pair.first >> pair.second);
        } else {
            read = false;
        }
        if (!read) throw std::runtime_error("a line of " + path.string() + " is not a layout's: " + line);
    }
    return header;
}

// FNV-1a over every file below the folder, each by its path from there
// and its bytes, in the order of their paths.
std::string FingerprintOf(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) paths.push_back(std::filesystem::relative(entry.path(), folder));
    }
    // A directory is walked in no specified order, so without the sort the same files could give
    // different fingerprints.
    std::sort(paths.begin(), paths.end());
    uint64_t hash = 0xcbf29ce484222325ull;
    const auto add = [&hash](std::string_view bytes) {
        for (const char byte : bytes) {
            hash ^= static_cast<uint8_t>(byte);
            hash *= 0x100000001b3ull;
        }
    };
    for (const std::filesystem::path& path : paths) {
        // The generic form has forward slashes on every platform, so the separator does not change
        // the hash.
        add(path.generic_string());
        // The zero byte ends the path. Without it a file "a" holding "bc" would hash like a file
        // "ab" holding "c". The length is given because a view made from the literal alone would
        // be empty.
        add(std::string_view("\0", 1));
        std::string bytes(std::filesystem::file_size(folder / path), '\0');
        std::ifstream in(folder / path, std::ios::binary);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        add(bytes);
    }
    // Sixteen hexadecimal digits, padded with zeros, and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace

void WriteSampleTitle(const std::filesystem::path& folder, const SampleTitleOptions& options) {
    // Looked up before anything is written, so an unknown name throws without touching the folder.
    const SampleScreen* first = FindSampleScreen(options.first_screen_name);
    if (first == nullptr) throw std::invalid_argument("no screen " + options.first_screen_name + " in the sample");
    MakeFolder(folder);

    titles::TitleHeaderSpec header;
    if (options.prebuilt.empty()) {
        SampleBody body = BuildSampleBody();
        WriteBodyFiles(folder, body);
        // The header is moved out only after the files are written, as WriteBodyFiles takes the
        // whole body.
        header = std::move(body.header);
    } else {
        header = ReadLayout(options.prebuilt / kPrebuiltLayoutFile);
        std::error_code error;
        // Copies the contents of the prebuilt title folder, not the folder itself. Files of the
        // same name are replaced; others already in the target stay.
        std::filesystem::copy(options.prebuilt / kPrebuiltTitleFolder, folder,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing,
                              error);
        if (error) throw std::runtime_error("cannot copy " + options.prebuilt.string() + ": " + error.message());
    }
    // Neither a built body nor a layout carries the version, so it is set here for both before the
    // boot stream takes in the header.
    header.version = options.version;
    // The hub's narrator speaks over its ambient sound.
    titles::BootStream(header, first->context_id, test_support::PlaceholderColours(), options.damaged_boot_header,
                       true)
        .WriteTo(folder / kBootFileName);
    // These go where their own paths lead, not into the folder given.
    for (const UserFile& file : options.user_files) WriteUserFile(file);
}

std::string WritePrebuiltSample(const std::filesystem::path& folder) {
    // Written beside, then put in the old one's place, so that no reader
    // meets half of one.
    std::filesystem::path writing = folder;
    // Appends to the last name and adds no separator: "out/sample" becomes "out/sample.writing".
    // As a sibling it can be moved into place by a rename.
    writing += ".writing";
    std::error_code error;
    // Clears what an interrupted run may have left, which would otherwise be hashed into the
    // fingerprint.
    std::filesystem::remove_all(writing, error);
    MakeFolder(writing / kPrebuiltTitleFolder);
    const SampleBody body = BuildSampleBody();
    WriteBodyFiles(writing / kPrebuiltTitleFolder, body);
    WriteLayout(writing / kPrebuiltLayoutFile, body.header);
    // Taken before the fingerprint file exists, since a hash cannot cover the file that holds it.
    // The layout is already written and so counts.
    const std::string fingerprint = FingerprintOf(writing);
    {
        // The enclosing block closes the file before the folder is renamed; Windows can refuse to
        // rename a folder while a file in it is open.
        std::ofstream out(writing / kPrebuiltFingerprintFile, std::ios::trunc);
        out << '"' << fingerprint << "\"\n";
        if (!out) throw std::runtime_error("cannot write " + (writing / kPrebuiltFingerprintFile).string());
    }
    // A rename does not replace a folder that has files in it, so the old one goes first. If it
    // cannot be removed, the rename fails and its error is the one reported.
    std::filesystem::remove_all(folder, error);
    std::filesystem::rename(writing, folder, error);
    if (error) throw std::runtime_error("cannot put " + writing.string() + " in place: " + error.message());
    return fingerprint;
}

std::optional<std::string> PrebuiltSampleFingerprint(const std::filesystem::path& folder) {
    std::ifstream in(folder / kPrebuiltFingerprintFile);
    std::string line;
    // The length check keeps a lone quote from passing as both the opening and the closing one. A
    // missing or empty file fails at the read and also answers none.
    if (!std::getline(in, line) || line.size() < 2 || line.front() != '"' || line.back() != '"') return std::nullopt;
    return line.substr(1, line.size() - 2);
}

namespace {

// Our own licence text, in Windows-1252 ("\xA9" is the copyright sign,
// "\x92" the closing quote) with CR LF line ends.
constexpr std::string_view kLicenceText =
    "VARDO SPEEDLINE SAMPLE TITLE\r\n"
    "\r\n"
    "\xA9 The Vardo Speedline player project.\r\n"
    "\r\n"
    "This sample title is made by the project\x92s own code, for playing and\r\n"
    "testing the player and its launcher. You may copy it, change it and give\r\n"
    "it away. It comes with no warranty of any kind.\r\n";

// Changes only the letters a to z, whatever the locale; digits, points and other bytes stay as
// they are.
std::string InCapitals(std::string name) {
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
}

// Renames everything below the folder to capitals, the deepest first.
void RenameToCapitals(const std::filesystem::path& folder) {
    // The paths are gathered before any rename, so the walk does not run over a tree that is
    // changing under it.
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) entries.push_back(entry.path());
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        // Counts the parts of each path. "DATA/Models/x" has three and comes before "DATA/Models"
        // with two, so a folder is renamed only after its contents, while their gathered paths
        // still hold. The folder passed in keeps its name.
        return std::distance(a.begin(), a.end()) > std::distance(b.begin(), b.end());
    });
    for (const std::filesystem::path& entry : entries) {
        const std::filesystem::path capitals = entry.parent_path() / InCapitals(entry.filename().string());
        if (capitals != entry) std::filesystem::rename(entry, capitals);
    }
}

}  // namespace

void WriteSampleDisc(const std::filesystem::path& folder, const SampleTitleOptions& options) {
    const std::filesystem::path data = folder / kDiscDataFolder;
    // A disc written before is written anew.
    std::error_code error;
    std::filesystem::remove_all(data, error);
    WriteSampleTitle(data, options);
    // Has to come before the renaming to capitals, after which the context would no longer have
    // the name looked for here.
    std::filesystem::rename(data / kContextFileName, data / kDiscInstallStream);
    RenameToCapitals(data);
    // The folder exists by now, made as the parent of the data folder. Binary mode keeps the
    // text's CR LF line ends from being translated again.
    std::ofstream licence(folder / kDiscLicenceFile, std::ios::binary | std::ios::trunc);
    licence.write(kLicenceText.data(), static_cast<std::streamsize>(kLicenceText.size()));
    if (!licence) throw std::runtime_error("cannot write " + (folder / kDiscLicenceFile).string());
}

}  // namespace vardo::sample
