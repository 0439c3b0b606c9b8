#include "sample/sample_title.h"

#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/runtime/shell/install_check.h"
#include "engine/runtime/core/string_resources.h"
#include "platform/profile.h"
#include "tests/support/field_writer.h"
#include "tests/support/stream_table_records.h"

namespace vardo::sample {
namespace {

using namespace title_data;

constexpr ByteOrder kOrder = ByteOrder::LittleEndian;

FieldWriter Fields() { return FieldWriter(kOrder); }

// Record 2: one declaration, the first screen's context, with its name.
void WriteContextDeclarations(FieldWriter& out) {
    out.Int16(1);  // count marker: declarations follow
    out.Int16(kSkippedTableField).Int16(kFirstScreenContextId);
    out.Int16(kSkippedTableField).Int16(kFirstScreenStreamId);
    out.Int16(kContextName).String(kFirstScreenContextName);
    out.Int16(kEnd);  // the last item code: the list ends
}

// Record 7: the first screen's actor shows the first screen's context.
void WriteScreenContextPairs(FieldWriter& out) {
    out.Int16(1).Int16(kSkippedTableField).Int16(kFirstScreenActorId);
    out.Int16(kSkippedTableField).Int16(kFirstScreenContextId);
    out.Int16(kEnd);
}

FieldWriter TitleHeader(const TitleVersion& version) {
    FieldWriter header = Fields();
    header.Int16(kTitleHeader);
    header.Int16(kTitleRecord)
        .String(kTitleName)
        .Version(version.major, version.minor, version.patch)
        .String("Sample title of the Vardo Speedline player")
        .String("Made by the project's sample writer");
    header.Int16(kActorTable).Int16(kDeclaredActorCount);
    header.Int16(kFunctionTable).Int16(kFunctionCount);
    header.Int16(kGlobals).Int16(kGlobalCount);

    const std::vector<FileTableEntry> files = {
        {kBootFileId, kBootFileName}, {kProfileFileId, kProfileFileName}, {kContextFileId, kContextFileName}};
    header.Int16(kFileTable);
    WriteFileTable(header, files);

    const std::vector<StreamDirectoryEntry> streams = {
        {kBootStreamId, kBootFileId, 0}, {kProfileStreamId, kProfileFileId, 0}, {kFirstScreenStreamId, kContextFileId, 0}};
    header.Int16(kStreamDirectory);
    WriteStreamDirectory(header, streams);

    header.Int16(kContextDeclarations);
    WriteContextDeclarations(header);
    header.Int16(kScreenContextPairs);
    WriteScreenContextPairs(header);
    header.Int16(kEnd);
    return header;
}

}  // namespace

StreamFileBuilder BootStream(const SampleTitleOptions& options) {
    StreamFileBuilder boot(kOrder);
    boot.Chunk(kChunkId, TitleHeader(options.version));
    // The first screen; the first field is not read.
    FieldWriter first_screen = Fields();
    first_screen.Int16(kDeclarations).Int16(kFirstScreen).Int16(0).Int16(kFirstScreenActorId).Int16(kEnd);
    boot.Chunk(kChunkId, first_screen);
    if (options.damaged_boot_header) boot.OverrideFormType("XXXX");
    return boot;
}

StreamFileBuilder ProfileStream() { return StreamFileBuilder(kOrder); }

StreamFileBuilder FirstScreenContextStream() {
    StreamFileBuilder context(kOrder);
    FieldWriter opening = Fields();
    opening.Int16(kDeclarations);
    opening.Int16(kLoadContext).Int16(kFirstScreenContextId);
    opening.Int16(kNameLoadedContext).Int16(kFirstScreenContextId).String(kFirstScreenContextName);
    opening.Int16(kEnd);
    context.Chunk(kChunkId, opening);
    // The context's declarations are complete.
    FieldWriter closing = Fields();
    closing.Int16(kDeclarations).Int16(kContextComplete).Int16(kFirstScreenContextId).Int16(kEnd);
    context.Chunk(kChunkId, closing);
    return context;
}

void WriteSampleTitle(const std::filesystem::path& folder, const SampleTitleOptions& options) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw std::runtime_error("cannot make " + folder.string() + ": " + error.message());
    BootStream(options).WriteTo(folder / kBootFileName);
    ProfileStream().WriteTo(folder / kProfileFileName);
    FirstScreenContextStream().WriteTo(folder / kContextFileName);
}

std::string WriteInstallSetting(const std::string& installed_file) {
    const std::string file(BlockString(PreInstalledDataCheck::kSettingsFileCode).value_or(std::string_view()));
    const std::string section(BlockString(PreInstalledDataCheck::kSettingsSectionCode).value_or(std::string_view()));
    // A fresh user has no Windows folder yet.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(platform::ProfileHostPath(file)).parent_path(), error);
    if (!platform::WriteProfileString(file, section, PreInstalledDataCheck::kInstallKey, installed_file)) {
        throw std::runtime_error("cannot write " + platform::ProfileHostPath(file));
    }
    return platform::ProfileHostPath(file);
}

}  // namespace vardo::sample
