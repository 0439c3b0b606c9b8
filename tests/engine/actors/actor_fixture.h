#pragma once
// The actors' tests: a title dictionary with the actor classes and a class
// of painted actors of the tests' own, context 5 loaded, globals 1 to 4 at
// 0 for handlers to set, the mouse router with its root stage, a fake
// pointer and cursor; with FrameFixture, the display over the headless
// screen and the stage refresher too.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/actors/actor_classes.h"
#include "engine/actors/stage/hotspot_actor.h"
#include "engine/actors/stage/mouse_router.h"
#include "engine/actors/stage/stage_actor.h"
#include "engine/actors/stage/stage_refresher.h"
#include "engine/actors/stage/visual_actor.h"
#include "engine/devices/pictures/bitmap.h"
#include "engine/devices/pictures/blit.h"
#include "engine/devices/display/dib_display.h"
#include "engine/devices/display/palette_manager.h"
#include "engine/runtime/io/typed_stream.h"
#include "engine/runtime/script/script_handler.h"
#include "engine/runtime/title/engine_script_services.h"
#include "engine/runtime/title/function_table.h"
#include "engine/runtime/title/title_dictionary.h"
#include "platform/headless_stage_screen.h"
#include "tests/support/bytecode_builder.h"
#include "tests/support/fake_cursor_control.h"
#include "tests/support/fake_pointer_control.h"
#include "tests/support/field_writer.h"
#include "tests/support/title_records.h"

namespace vardo::test_support {

inline constexpr ByteOrder kOrder = ByteOrder::LittleEndian;

// A visual actor of the tests that fills its bounds with one colour
// (parameter 31) and logs "draw <id>" when drawn. Given a picture, it fills
// that instead, placed as an image places its picture: at an offset from
// the bounds' origin, with a size of its own, which are the bounds it shows.
class PaintedActor final : public VisualActor {
public:
    static constexpr uint16_t kClassId = 90;
    static constexpr uint16_t kColourParameter = 31;

    PaintedActor(uint16_t id, LoadedContext* context, std::vector<std::string>* log)
        : VisualActor(id, context), log_(log) {}
    // Leaves its stage while it can still say what it covers.
    ~PaintedActor() override { LeaveStage(); }

    uint16_t TypeId() const override { return kClassId; }
    void ReadParameter(DataReader& reader, uint16_t parameter_id) override {
        if (parameter_id != kColourParameter) {
            VisualActor::ReadParameter(reader, parameter_id);
            return;
        }
        int16_t colour = 0;
        reader.ReadInt16(colour);
        if (!reader.HasError()) colour_ = static_cast<uint8_t>(colour);
    }
    bool IsVisible() const override { return shown_; }
    Rect GetBounds() const override {
        if (!has_picture_) return Bounds();
        return Rect(Bounds().x + picture_offset_.x, Bounds().y + picture_offset_.y, picture_size_.width,
                    picture_size_.height);
    }
    void Draw(DrawContext& context, bool) override {
        if (log_ != nullptr) log_->push_back("draw " + std::to_string(Id()));
        const Rect bounds = GetBounds();
        if (bounds.IsEmpty()) return;
        BitmapInfo info;
        info.width = bounds.width;
        info.height = bounds.height;
        info.stride = static_cast<int16_t>(bounds.width);
        info.remap = Remap() != nullptr ? Remap()->data() : nullptr;
        const MemoryBitmap picture(info, std::make_unique<PixelBuffer>(size_t(bounds.width) * bounds.height, colour_));
        DrawBitmap(bounds.Origin(), picture, 1.0, &context, nullptr);
    }

    void SetColour(uint8_t colour) { colour_ = colour; }
    void SetShown(bool shown) { shown_ = shown; }
    void SetPicture(Point offset, Size size) {
        has_picture_ = true;
        picture_offset_ = offset;
        picture_size_ = size;
    }

private:
    std::vector<std::string>* log_;
    uint8_t colour_ = 1;
    bool shown_ = true;
    bool has_picture_ = false;
    Point picture_offset_;
    Size picture_size_;
};

// Reads a parameter list (ended here) into the actor, as the dictionary does.
inline void ReadParameterList(Actor& actor, FieldWriter& list) {
    WriteEndOfParameters(list);
    const std::vector<uint8_t> bytes = list.Bytes();
    DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), OrderCode(list.Order()));
    actor.ReadParameters(reader);
}

// A script handler of the actor for (event, value) running the block.
inline void AddHandler(Actor& actor, int event_id, const bytecode::ValueForm& match, const bytecode::Block& block) {
    FieldWriter list(kOrder);
    WriteHandlerParameter(list, event_id, match, block);
    ReadParameterList(actor, list);
}

class ActorsFixture : public ::testing::Test {
protected:
    static constexpr int16_t kContext = 5;
    static constexpr int16_t kDeclaredActors = 100;
    static constexpr int kGlobals = 4;

    ActorsFixture() {
        BindEngineScriptServices(functions, dictionary);
        RegisterActorClasses(dictionary);
        dictionary.RegisterActorClass(PaintedActor::kClassId, [this](uint16_t id, LoadedContext* context) {
            return std::make_unique<PaintedActor>(id, context, &draws);
        });
        FieldWriter header(kOrder);
        BeginTitleHeader(header);
        WriteTitleRecord(header, "Vardo Speedline", 3, 7, 0);
        const std::vector<ContextDeclarationEntry> contexts = {{kContext, 105, "scr_8xn1", {}}};
        WriteContextDeclarations(header, contexts);
        WriteActorTableSize(header, kDeclaredActors);
        WriteFunctionTableSize(header, 10);
        WriteGlobalCount(header, kGlobals + 1);
        EndRecords(header);
        Deliver(header);
        FieldWriter list = Declarations();
        WriteLoadContext(list, kContext);
        for (int i = 1; i <= kGlobals; ++i) WriteGlobalValue(list, int16_t(i), kContext, bytecode::ValueForm::Float(0));
        EndRecords(list);
        Deliver(list);
        router = std::make_unique<MouseRouter>();
    }

    static FieldWriter Declarations() {
        FieldWriter list(kOrder);
        BeginDeclarationList(list);
        return list;
    }
    void Deliver(const FieldWriter& body) {
        const std::vector<uint8_t> bytes = body.Bytes();
        DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()), OrderCode(body.Order()));
        dictionary.ReadChunkBody(reader);
    }

    RootStage& Root() { return router->Root(); }
    LoadedContext* Context() { return dictionary.GetLoadedContext(kContext); }
    double Global(uint16_t index) const {
        const ScriptValue* value = dictionary.GetGlobal(index);
        return value != nullptr ? value->GetFloat() : -1.0;
    }

    template <class ActorClass>
    ActorClass* Make(uint16_t class_id) {
        auto* actor = dynamic_cast<ActorClass*>(dictionary.CreateActor(class_id, Context()));
        EXPECT_NE(actor, nullptr);
        return actor;
    }
    // Actors made, placed on the stage (the root without one) and active.
    StageActor* AddStage(const Rect& rect, int z = 0, StageActor* parent = nullptr) {
        StageActor* stage = Make<StageActor>(StageActor::kTypeId);
        Place(*stage, rect, z, parent);
        return stage;
    }
    PaintedActor* AddPainted(const Rect& rect, uint8_t colour, int z = 0, StageActor* parent = nullptr) {
        PaintedActor* painted = Make<PaintedActor>(PaintedActor::kClassId);
        painted->SetColour(colour);
        Place(*painted, rect, z, parent);
        return painted;
    }
    HotspotActor* AddHotspot(const Rect& rect, int z = 0, StageActor* parent = nullptr) {
        HotspotActor* hotspot = Make<HotspotActor>(HotspotActor::kTypeId);
        hotspot->SetMouseFlag(true);
        Place(*hotspot, rect, z, parent);
        return hotspot;
    }
    void Place(SpatialActor& actor, const Rect& rect, int z, StageActor* parent) {
        actor.SetRect(rect);
        actor.SetZ(z);
        actor.Activate();
        (parent != nullptr ? parent : &Root())->AddChild(&actor);
    }

    // A script method call on the actor.
    static ScriptValue Call(Actor& actor, uint16_t method_id, std::vector<ScriptValue> arguments = {}) {
        ScriptValue result;
        arguments.emplace_back();  // the caller's spare none value
        actor.HandleMethod(method_id, result, static_cast<uint16_t>(arguments.size() - 1), arguments.data());
        return result;
    }
    static ScriptValue Number(double value) { return ScriptValue::OfFloat(value); }

    ScopedScriptServices restore{ScriptServices{}};
    FakePointerControl pointer;
    FakeCursorControl cursor;
    std::vector<std::string> draws;  // outlives the actors
    FunctionTable functions;
    TitleDictionary dictionary;
    std::unique_ptr<MouseRouter> router;
};

// A display that counts its frames.
class CountingDisplay final : public DibDisplay {
public:
    using DibDisplay::DibDisplay;
    void BeginFrame() override {
        ++frames;
        DibDisplay::BeginFrame();
    }
    uint8_t PixelAt(int x, int y) { return FrameBitmap()->Pixels()[y * FrameBitmap()->Info().stride + x]; }

    int frames = 0;
};

class FrameFixture : public ActorsFixture {
protected:
    FrameFixture() {
        display.SetStage(&refresher);
        // A palette of colours far apart: entry i is (i * 40, 255 - i * 20, i * 90) modulo 256.
        PaletteBytes palette{};
        for (int i = 0; i < kPaletteEntries; ++i) {
            palette[3 * i] = uint8_t(i * 40);
            palette[3 * i + 1] = uint8_t(255 - i * 20);
            palette[3 * i + 2] = uint8_t(i * 90);
        }
        display.SetNow(palette, 0, kPaletteEntries);
    }
    ~FrameFixture() override { display.SetStage(nullptr); }

    // The loop's idle pass, which the refresher takes.
    void IdlePass() { refresher.HandleEvent(IntEvent(kIdlePass, 0)); }

    platform::HeadlessStageScreen screen{true};
    PaletteManager palettes{&screen};
    CountingDisplay display{&screen, 4};
    StageRefresher refresher;
};

}  // namespace vardo::test_support
