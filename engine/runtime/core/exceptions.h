#pragma once
// The engine's failure family. Nothing inside the engine catches these: they
// unwind to the player's run step, which shows the one message the failure's
// class selects and ends the program. Thrown by value, caught by reference.

#include <cstdint>
#include <exception>

namespace vardo {

class YL_Exception : public std::exception {
public:
    explicit YL_Exception(uint16_t code = 0) : code_(code) {}
    uint16_t GetCode() const { return code_; }
    const char* what() const noexcept override { return "YL_Exception"; }

private:
    uint16_t code_;
};

#define VARDO_ENGINE_EXCEPTION(Name)                                        \
    class Name : public YL_Exception {                                      \
    public:                                                                 \
        explicit Name(uint16_t code = 0) : YL_Exception(code) {}            \
        const char* what() const noexcept override { return #Name; }        \
    }

VARDO_ENGINE_EXCEPTION(EX_FileIOFailure);
VARDO_ENGINE_EXCEPTION(EX_TitleDoesNotMatch);
VARDO_ENGINE_EXCEPTION(EX_VersionDoesNotMatch);
VARDO_ENGINE_EXCEPTION(EX_PreInstalledDataFailure);
VARDO_ENGINE_EXCEPTION(EX_CdRomStreamFailure);
VARDO_ENGINE_EXCEPTION(EX_StreamHeaderInvalidHeader);
VARDO_ENGINE_EXCEPTION(EX_ActorMapBadActorClassId);
VARDO_ENGINE_EXCEPTION(EX_Actor_BadDataInStream);
VARDO_ENGINE_EXCEPTION(EX_ChunkParserStateCantHappen);
VARDO_ENGINE_EXCEPTION(EX_StreamFeedStateCantHappen);
VARDO_ENGINE_EXCEPTION(EX_EventLoopStateCantHappen);  // no thrower yet; keeps its message
VARDO_ENGINE_EXCEPTION(EX_MemMngr_UnableToAlloc);
VARDO_ENGINE_EXCEPTION(EX_MemMngr_Error);  // no thrower yet; keeps its message
VARDO_ENGINE_EXCEPTION(EX_InternalSoundError);
VARDO_ENGINE_EXCEPTION(EX_GeneralFailure);  // no thrower yet; keeps its message
// Code 1: no buffer could be allocated; other codes are the wave device's results.
VARDO_ENGINE_EXCEPTION(YL_WavePlayerExcp);

#undef VARDO_ENGINE_EXCEPTION

// A malformed script. Deliberately outside YL_Exception: it is reported with
// the generic text, like any failure of the framework itself.
class EX_Script_BadScript : public std::exception {
public:
    const char* what() const noexcept override { return "EX_Script_BadScript"; }
};

}  // namespace vardo
