#pragma once
// The title's handle on one visual engine actor: an ActorLink with the
// operations every visual proxy shares. Each operation sends the numbered
// script method the interpreter would send (script_call.h); SetRect and SetZ
// are called on the spatial actor directly. An unbound proxy, or one whose
// actor has gone, sends nothing and answers 0 or false.
//
// Mouse events reach the proxy's mouse hooks, keys its key hook; an event no
// hook takes goes to the owner once. Proxy kinds override the hooks; a hook
// answers true when it took the event.

#include <cstdint>
#include <string_view>

#include "title/framework/base/actor_link.h"

namespace vardo {

class ContextHolder;
class CursorProxy;

class ActorProxy : public ActorLink {
public:
    // By name.
    ActorProxy(std::string_view name, EventTarget* owner);
    // By name or class: when no actor has the name, a new actor of the class
    // is made in the holder's loaded context and bound without its events
    // (they do not reach the proxy). Unbound when the holder's context is
    // not loaded.
    ActorProxy(std::string_view name, EventTarget* owner, const ContextHolder& holder, uint16_t class_id);
    // The same; without a holder, by name alone.
    ActorProxy(std::string_view name, EventTarget* owner, const ContextHolder* holder, uint16_t class_id);
    // Beside another link: bound by class (ActorLink), then placed: SetRect,
    // SetZ, SetScrollFactorX and SetScrollFactorY with the values given.
    ActorProxy(std::string_view name, EventTarget* owner, const ActorLink& beside, uint16_t class_id, int32_t x,
               int32_t y, int32_t width, int32_t height, int32_t z, double factor_x, double factor_y);

    // 21 and 22 to OnMouseDown and OnMouseUp, 23, 24 and 25 to OnMouseEnter,
    // OnMouseLeave and OnMouseMove, 28 and 29 to OnKey; what no hook takes
    // goes to the owner (EventTarget::HandleEvent).
    bool HandleEvent(TitleEvent event, const NameRecord* source, const EventArgument& argument) override;

    virtual void Show();
    virtual void Hide();
    virtual bool IsVisible();
    // Direct calls on the spatial actor: the requested rectangle (normalised)
    // and the z order (re-sorted in the stage).
    virtual void SetRect(int32_t x, int32_t y, int32_t width, int32_t height);
    virtual void SetZ(int32_t z);
    // The origin at (x − width / 2, y − height / 2) of the bounds.
    virtual void CentreOn(int32_t x, int32_t y);
    virtual void MoveTo(int32_t x, int32_t y);
    virtual void MoveBy(int32_t dx, int32_t dy);
    virtual void SetLayer(int32_t z);
    virtual int32_t GetX();
    virtual int32_t GetY();
    virtual int32_t GetLayer();
    virtual int32_t GetWidth();
    virtual int32_t GetHeight();
    virtual int32_t GetCentreX();
    virtual int32_t GetCentreY();
    // A hotspot takes the flag as the flag of its own hit test.
    virtual bool HitTestWith(int32_t x, int32_t y, bool flag);
    virtual bool HitTest(int32_t x, int32_t y);
    virtual void EnableMouse();
    virtual void DisableMouse();
    virtual bool IsMouseEnabled();
    virtual void ConvertPoint(int32_t x, int32_t y);
    // The mouse position relative to the actor's origin.
    virtual int32_t GetCursorX();
    virtual int32_t GetCursorY();
    // The last mouse point the hotspot recorded.
    virtual int32_t GetLastMouseX();
    virtual int32_t GetLastMouseY();
    // The hotspot shows the cursor of the cursor proxy (its cursor id is sent).
    virtual void SetCursor(const CursorProxy& cursor);
    virtual double GetScrollFactor();
    // Both factors.
    virtual void SetScrollFactor(double factor);
    virtual double GetScrollFactorX();
    virtual void SetScrollFactorX(double factor);
    virtual double GetScrollFactorY();
    virtual void SetScrollFactorY(double factor);
    virtual void SetColourMapEntry(int16_t index, int16_t colour);
    // Does nothing.
    virtual void SetColourMap(int32_t value);
    // The entry for the index; the index itself when the actor has no map.
    virtual int16_t MapColour(int16_t index);
    // Answers 0.
    virtual int32_t GetColourMap();
    virtual void ResetColourMap();

    // The hooks; each answers false here. The mouse hooks receive the
    // argument (the button code) split into its high and low 16 bits.
    virtual bool OnMouseDown(uint16_t high, uint16_t low, int32_t argument);
    virtual bool OnMouseUp(uint16_t high, uint16_t low, int32_t argument);
    virtual bool OnMouseEnter(uint16_t high, uint16_t low);
    virtual bool OnMouseLeave(uint16_t high, uint16_t low);
    virtual bool OnMouseMove(uint16_t high, uint16_t low);
    virtual bool OnKey(int32_t key);

protected:
    // The mouse and key events to their hooks, without passing anything on;
    // true when a hook took the event.
    bool TakeInputEvent(TitleEvent event, const EventArgument& argument);
    int32_t AskInteger(uint16_t method_id);
    bool AskBool(uint16_t method_id);
    double AskFloat(uint16_t method_id);
};

}  // namespace vardo
