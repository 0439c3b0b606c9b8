/*
 * Exposes maze generation, the compass index and path finding as script functions. Each one checks
 * its argument count, converts the script values, calls the maze code and writes the answer into
 * result. The path function chooses its action by argument count and shares one process-wide graph
 * between calls: a call with two lists builds it, calls with four numbers query it, and a call
 * without arguments frees it. The search with five arguments works on the list it is given and
 * leaves the graph alone.
 */
#include "engine/runtime/script/maze_builtins.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/runtime/script/collection.h"
#include "engine/runtime/script/maze.h"
#include "engine/runtime/core/numeric.h"
#include "engine/runtime/core/random_generator.h"
#include "engine/runtime/script/script_function.h"
#include "engine/runtime/script/script_services.h"
#include "engine/runtime/script/script_value.h"

namespace vardo {

namespace {

// The graph lives until the next build or until 33 frees it; it belongs to
// no context.
std::unique_ptr<MazeGraph>& Graph() {
    static std::unique_ptr<MazeGraph> graph;
    return graph;
}

// The engine's generator, for when no script services are bound.
class EngineRandom : public RandomSource {
public:
    uint32_t Next() override { return RandomGenerator::Next(); }
    uint32_t Largest() const override { return RandomGenerator::Largest(); }
};

// Looks up the bound services on each call, so the source follows whatever is bound at that
// moment. The fallback is static because a reference to it is returned.
RandomSource& MazeRandom() {
    static EngineRandom engine_random;
    RandomSource* bound = CurrentScriptServices().random;
    return bound != nullptr ? *bound : engine_random;
}

// Serves both mazes, which are doubles, and paths, which are integers; scripts get floats in
// either case.
template <typename Number>
void SetList(ScriptValue& result, const std::vector<Number>& numbers) {
    Collection list(static_cast<int32_t>(numbers.size()));
    for (const Number number : numbers) list.AppendCopy(ScriptValue::OfFloat(static_cast<double>(number)));
    result.SetCollection(&list);
}

void SetEmptyList(ScriptValue& result) { result.SetCollection(nullptr); }

// The path function calls this before it reads coordinates, so a value of another type leads to an
// empty path instead of a conversion.
bool AreFloats(const ScriptValue* arguments, uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) {
        if (arguments[i].GetType() != ScriptValueType::kFloat) return false;
    }
    return true;
}

int32_t MazeCoordinate(const ScriptValue& value) { return SaturatingCast<int32_t>(value.GetFloat()); }

}  // namespace

void BuiltinGenerateMaze(ScriptValue& result, uint16_t argument_count, const ScriptValue* arguments) {
    if (argument_count < 2 || argument_count > 3) {
        SetEmptyList(result);
        return;
    }
    const int32_t width = SaturatingCast<uint16_t>(arguments[0].GetFloat());
    const int32_t height = SaturatingCast<uint16_t>(arguments[1].GetFloat());
    // GenerateMaze relies on this check and does not repeat it. A size of 0 ends here as well.
    if (!IsValidMazeSize(width, height)) {
        SetEmptyList(result);
        return;
    }
    SetList(result, GenerateMaze(width, height, MazeRandom()));
}

// A wrong argument count gives 0, which CompassIndex itself never returns, so scripts can tell it
// from the -1 for no matching opening.
void BuiltinMazeCompassIndex(ScriptValue& result, uint16_t argument_count, const ScriptValue* arguments) {
    if (argument_count != 3) {
        result.SetFloat(0.0);
        return;
    }
    result.SetFloat(CompassIndex(SaturatingCast<int32_t>(arguments[0].GetFloat()),
                                 SaturatingCast<int32_t>(arguments[1].GetFloat()),
                                 SaturatingCast<int32_t>(arguments[2].GetFloat())));
}

void BuiltinMazePath(ScriptValue& result, uint16_t argument_count, const ScriptValue* arguments) {
    switch (argument_count) {
        case 0:
            Graph().reset();
            return;
        case 2:
            // Arguments of the wrong type leave an existing graph in place, whereas lists that
            // Build rejects leave no graph at all.
            if (arguments[0].GetType() != ScriptValueType::kColl || arguments[1].GetType() != ScriptValueType::kColl) {
                return;
            }
            // Frees the old graph before the new one is built, so the two never take up memory
            // together.
            Graph().reset();
            Graph() = MazeGraph::Build(arguments[0].GetCollection(), arguments[1].GetCollection());
            return;
        case 4: {
            std::vector<int32_t> path;
            // Without a graph the path stays empty, and the script gets a list without elements.
            if (Graph() != nullptr && AreFloats(arguments, 4)) {
                path = Graph()->Path(MazeCoordinate(arguments[0]), MazeCoordinate(arguments[1]),
                                     MazeCoordinate(arguments[2]), MazeCoordinate(arguments[3]));
            }
            SetList(result, path);
            return;
        }
        case 5: {
            std::vector<int32_t> path;
            if (arguments[0].GetType() == ScriptValueType::kColl && AreFloats(arguments + 1, 4)) {
                // The view refers to the list argument and is used only within this call. A list
                // without the maze layout gives none, and so an empty path.
                if (const std::optional<MazeList> maze = MazeList::From(arguments[0].GetCollection())) {
                    path = SearchMazePath(*maze, MazeCoordinate(arguments[1]), MazeCoordinate(arguments[2]),
                                          MazeCoordinate(arguments[3]), MazeCoordinate(arguments[4]));
                }
            }
            SetList(result, path);
            return;
        }
        default:
            result.SetFloat(0.0);
            return;
    }
}

// Null while no graph is built. The pointer is borrowed and becomes invalid when a script builds
// the next graph or frees this one.
const MazeGraph* CurrentMazeGraph() { return Graph().get(); }

void RegisterMazeBuiltins(FunctionSlots& table) {
    const std::pair<uint16_t, BuiltinFunction> builtins[] = {
        {kGenerateMazeFunction, &BuiltinGenerateMaze},
        {kMazeCompassIndexFunction, &BuiltinMazeCompassIndex},
        {kMazePathFunction, &BuiltinMazePath},
    };
    for (const auto& [id, builtin] : builtins) {
        // A slot that is already taken keeps its function, so what was registered earlier wins,
        // and registering twice changes nothing.
        if (table.IsFreeSlot(id)) table.Store(id, std::make_unique<NativeFunction>(id, builtin));
    }
}

}  // namespace vardo
