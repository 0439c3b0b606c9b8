/*
 * Implements the value that scripts compute with: one type tag and a payload, where text and list
 * objects are built and destroyed by hand as the tag changes. Copying a value copies its list, so
 * two values do not share one, while moves go through Swap and copy no list. Setters replace tag
 * and payload together, and getters of the wrong type answer zero or a shared empty object.
 * Arithmetic builds its result apart from the operands and stores it last. The stream form is a
 * tag followed by its payload, and lists recurse through the same write and read functions.
 */
#include "engine/runtime/script/script_value.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/runtime/script/collection.h"
#include "engine/runtime/io/typed_stream.h"

namespace vardo {

namespace {

using Type = ScriptValueType;

// GetTime answers by reference, so a value of another type needs an object that outlives the call;
// the two functions below serve GetString and GetCollection the same way.
const Time& ZeroTime() {
    static const Time zero;
    return zero;
}

const String& EmptyString() {
    static const String empty;
    return empty;
}

const Collection& EmptyCollection() {
    static const Collection empty;
    return empty;
}

// Answers a list even for null, because GetCollection and Compare dereference the pointer of a
// list value without testing it.
std::shared_ptr<Collection> CopyList(const Collection* list) {
    return list != nullptr ? std::make_shared<Collection>(*list) : std::make_shared<Collection>();
}

// For the types that only know equality.
template <typename Payload>
int RelateEquality(int relation, const Payload& a, const Payload& b) {
    // Relations other than these two answer 0, so "less" between two bools is false whichever way
    // round they stand.
    if (relation == kRelationEqual) return a == b;
    if (relation == kRelationNotEqual) return a != b;
    return 0;
}

using Arithmetic = ScriptArithmetic;

// The result of one arithmetic operation, or nothing when the result is to be
// left as it was.
std::optional<ScriptValue> Calculate(Arithmetic op, const ScriptValue& a, const ScriptValue& b) {
    // The left operand's type picks the rule and the right one is read to suit it. A left operand
    // that is none, a bool, an id or a list gives nothing, and ApplyInGeneral then leaves its
    // target alone.
    switch (a.GetType()) {
        case Type::kFloat: {
            const double x = a.GetFloat();
            if (b.GetType() == Type::kTime) {
                // A number scales a time; it cannot be added to one.
                const double t = b.GetTime().seconds;
                // 2 times a time of 3 seconds is a time of 6 seconds; 2 plus that time is a
                // default Time, still of time type.
                return ScriptValue::OfTime(op == Arithmetic::kProduct ? Time(t * x) : Time());
            }
            return ScriptValue::OfFloat(NumberArithmetic(op, x, b.GetFloat()));
        }
        case Type::kTime: {
            const double t = a.GetTime().seconds;
            // A time of 6 seconds times 2 gives 12 seconds and divided by 2 gives 3 seconds. Sum,
            // difference and remainder with a number give a default Time.
            if (b.GetType() == Type::kFloat) {
                const double y = b.GetFloat();
                switch (op) {
                    case Arithmetic::kProduct: return ScriptValue::OfTime(Time(t * y));
                    case Arithmetic::kQuotient: return ScriptValue::OfTime(y == 0.0 ? Time() : Time(t / y));
                    default: return ScriptValue::OfTime(Time());
                }
            }
            // A right operand that is neither number nor time arrives here as ZeroTime, through
            // GetTime.
            const double u = b.GetTime().seconds;
            switch (op) {
                case Arithmetic::kSum: return ScriptValue::OfTime(Time(t + u));
                case Arithmetic::kDifference: return ScriptValue::OfTime(Time(t - u));
                case Arithmetic::kProduct: return ScriptValue::OfTime(Time());
                // A ratio of two times is a plain number.
                case Arithmetic::kQuotient:
                    // The result's type depends on the divisor: 6 seconds by 2 seconds is the
                    // number 3, but a zero divisor answers a time.
                    return u == 0.0 ? ScriptValue::OfTime(Time()) : ScriptValue::OfFloat(t / u);
                // fmod keeps the sign of the left operand: 7 and 3 leave 1, -7 and 3 leave -1.
                case Arithmetic::kRemainder: return ScriptValue::OfTime(u == 0.0 ? Time() : Time(std::fmod(t, u)));
            }
            break;
        }
        case Type::kStr: {
            // Text joins only with text. Adding a number to it answers nothing, so the target
            // keeps what it held.
            if (b.GetType() != Type::kStr) return std::nullopt;
            ScriptValue result;
            if (op == Arithmetic::kSum) {
                String joined = a.GetString();
                joined.Append(b.GetString());
                result.SetString(joined);
            } else {
                // Unlike the mismatch above, this answers a value, so the target is overwritten
                // with a string made from a null pointer.
                result.SetString(static_cast<const char*>(nullptr));
            }
            return result;
        }
        default: break;
    }
    return std::nullopt;
}

// ---- Stream form ----

void WriteValue(TypedStream& writer, const ScriptValue& value) {
    if (writer.HasError()) return;
    const Type type = value.GetType();
    // Lengths are stored in 16 bits: refuse what does not fit rather than
    // store a wrapped length.
    if (type == Type::kStr && static_cast<uint32_t>(value.GetString().Length()) > kMaxStoredLength) {
        // Refused before the tag is written, so no part of this value reaches the stream. If it is
        // a list element, the list's own tag and count are already out.
        writer.Stream().SetError();
        return;
    }
    // (A list never holds more than 65535 elements, so its count always fits.)
    writer.WriteByte(static_cast<uint8_t>(type));
    // Ids, lengths and counts pass through a signed 16-bit field with their bits unchanged: 40000
    // is written as -25536, and ReadUnsignedWord turns it back into 40000.
    switch (type) {
        case Type::kFloat: writer.WriteDouble(value.GetFloat()); break;
        case Type::kBool: writer.WriteByte(static_cast<uint8_t>(value.GetBool())); break;
        case Type::kTime: writer.WriteTime(value.GetTime()); break;
        case Type::kPtok: writer.WriteInt16(static_cast<int16_t>(value.GetPtok())); break;
        case Type::kAid: writer.WriteInt16(static_cast<int16_t>(value.GetActorId())); break;
        case Type::kFid: writer.WriteInt16(static_cast<int16_t>(value.GetFileId())); break;
        case Type::kMid: writer.WriteInt16(static_cast<int16_t>(value.GetMid())); break;
        case Type::kStr: {
            const std::string_view text = value.GetString().View();
            writer.WriteInt16(static_cast<int16_t>(static_cast<uint16_t>(text.size())));
            if (!text.empty()) writer.Stream().Write(text.data(), static_cast<uint32_t>(text.size()));
            break;
        }
        case Type::kColl: {
            const Collection& list = value.GetCollection();
            writer.WriteInt16(static_cast<int16_t>(list.Count()));
            // Each element carries its own tag, so a list may mix types. The error test ends the
            // loop once an element fails.
            for (int32_t i = 0; i < list.Count() && !writer.HasError(); ++i) WriteValue(writer, list.At(i));
            break;
        }
        default: break;
    }
}

// A 16-bit word read as unsigned: lengths and counts of up to 65535.
bool ReadUnsignedWord(TypedStream& reader, uint16_t& value) {
    int16_t word = 0;
    reader.ReadInt16(word);
    // On failure `value` is not touched; callers leave at once and do not use it.
    if (reader.HasError()) return false;
    value = static_cast<uint16_t>(word);
    return true;
}

// Reads a tag, then the payload that tag calls for. A none tag leaves `value` as it was, so a
// caller that expects none passes a fresh value, as the element loop below does.
void ReadValue(TypedStream& reader, ScriptValue& value, int list_nesting) {
    uint8_t type = 0;
    reader.ReadByte(type);
    if (reader.HasError()) return;
    switch (static_cast<Type>(type)) {
        case Type::kFloat: {
            double number = 0.0;
            if (!reader.ReadDouble(number).HasError()) value.SetFloat(number);
            break;
        }
        case Type::kBool: {
            uint8_t byte = 0;
            if (!reader.ReadByte(byte).HasError()) value.SetBool(byte);
            break;
        }
        case Type::kTime: {
            Time time;
            if (!reader.ReadTime(time).HasError()) value.SetTime(time);
            break;
        }
        case Type::kPtok:
        case Type::kAid:
        case Type::kFid:
        case Type::kMid: {
            uint16_t id = 0;
            if (!ReadUnsignedWord(reader, id)) break;
            // The outer labels admit just four types here, so the default can only be kMid.
            switch (static_cast<Type>(type)) {
                case Type::kPtok: value.SetPtok(id); break;
                case Type::kAid: value.SetActorId(id); break;
                case Type::kFid: value.SetFileId(id); break;
                default: value.SetMid(id); break;
            }
            break;
        }
        case Type::kStr: {
            uint16_t length = 0;
            if (!ReadUnsignedWord(reader, length)) break;
            // The length comes from the data, so it is checked against the stream before memory is
            // set aside for it. Setting the error keeps a list being read from taking the text's
            // bytes for its next element.
            if (!reader.Stream().CanRead(length)) {
                reader.Stream().SetError();
                break;
            }
            std::string text(length, '\0');
            if (reader.Stream().Read(text.data(), length)) value.SetString(String(std::string_view(text)));
            break;
        }
        case Type::kColl: {
            // The data decides how deep lists nest; the reader does not follow it
            // further than any stored value needs.
            if (list_nesting >= kMaxStoredListNesting) {
                reader.Stream().SetError();
                break;
            }
            uint16_t count = 0;
            if (!ReadUnsignedWord(reader, count)) break;
            Collection list;
            // A count larger than the data costs little, since the loop ends at the first failed
            // read. The shortened list is still stored below, and only the stream's error tells it
            // from a whole one.
            for (uint32_t i = 0; i < count && !reader.HasError(); ++i) {
                ScriptValue element;
                // The outermost value is read at nesting 0, so a list inside a list inside a list
                // is checked at 2. The limit bounds the recursion, and with it the stack used.
                ReadValue(reader, element, list_nesting + 1);
                list.AppendCopy(element);
            }
            value.SetCollection(&list);
            break;
        }
        default:
            // None and unknown tags carry nothing more.
            break;
    }
}

void AppendDebugText(std::string& out, const ScriptValue& value) {
    char number[64];
    auto append_number = [&](double n) {
        // Ids and counts are printed this way too, so token 7 reads "(ptok) 7.000000". A number
        // too long for the buffer, such as 1e300, is cut to 63 characters.
        std::snprintf(number, sizeof number, "%f", n);
        out += number;
    };
    switch (value.GetType()) {
        case Type::kNone: out += "(No Value)"; break;
        case Type::kFloat:
            out += "(float) ";
            append_number(value.GetFloat());
            break;
        case Type::kBool:
            out += "(bool) ";
            out += value.GetBool() != 0 ? "YES" : "NO";
            break;
        case Type::kTime:
            out += "(time) ";
            out += value.GetTime().DebugText();
            break;
        case Type::kPtok:
            out += "(ptok) ";
            append_number(value.GetPtok());
            break;
        case Type::kAid:
            out += "(aid) ";
            append_number(value.GetActorId());
            break;
        case Type::kStr:
            out += "(str) ";
            out += value.GetString().View();
            break;
        case Type::kColl: {
            const Collection& list = value.GetCollection();
            out += "(coll) ";
            append_number(list.Count());
            // Elements follow the count with no separator: a list of the number 1 and a true bool
            // gives "(coll) 2.000000(float) 1.000000(bool) YES".
            for (int32_t i = 0; i < list.Count(); ++i) AppendDebugText(out, list.At(i));
            break;
        }
        case Type::kFid:
            out += "(fid) ";
            append_number(value.GetFileId());
            break;
        case Type::kMid:
            out += "(mid) ";
            append_number(value.GetMid());
            break;
        default: out += "** Unknown Value Type **"; break;
    }
}

}  // namespace

// ---- Construction and assignment ----

ScriptValue::ScriptValue(const ScriptValue& other)
    : type_(other.type_), time_(other.time_), number_(other.number_) {
    // Neither text_ nor list_ is alive yet, so the one the tag names is built in place; assigning
    // to it would use an object that does not exist. The list is copied rather than its pointer,
    // or a change made through MutableCollection would show in both values.
    if (type_ == Type::kStr) {
        new (&text_) String(other.text_);
    } else if (type_ == Type::kColl) {
        new (&list_) std::shared_ptr<Collection>(CopyList(other.list_.get()));
    }
}

// Being noexcept, this lets a std::vector of values move them when it grows instead of copying
// each list.
ScriptValue::ScriptValue(ScriptValue&& other) noexcept { Swap(other); }

ScriptValue& ScriptValue::AssignTextOrList(const ScriptValue& other) {
    if (this == &other) return *this;
    if (type_ == Type::kColl) {
        // Copy first: the other value may live inside the list this value frees.
        ScriptValue copy(other);
        Swap(copy);
    } else {
        // With no list held here, `other` cannot lie inside anything this value frees, so the copy
        // may be made in place.
        CopyWithoutList(other);
    }
    return *this;
}

ScriptValue& ScriptValue::operator=(ScriptValue&& other) noexcept {
    if (this == &other) return *this;
    // Taking `other` out first matters when it is an element of this value's own list: a direct
    // swap would put the list inside itself, where nothing frees it. The old payload goes when
    // `taken` leaves scope.
    ScriptValue taken(std::move(other));
    Swap(taken);
    return *this;
}

// Expects that this value holds no list, which AssignTextOrList checks before calling.
void ScriptValue::CopyWithoutList(const ScriptValue& other) {
    if (other.type_ == Type::kStr) {
        HoldText(other.text_);
    } else if (other.type_ == Type::kColl) {
        // Copied before the old payload is dropped, so a failed allocation leaves this value as it
        // was.
        std::shared_ptr<Collection> copy = CopyList(other.list_.get());
        DropPayload();
        new (&list_) std::shared_ptr<Collection>(std::move(copy));
    } else {
        DropPayload();
    }
    type_ = other.type_;
    time_ = other.time_;
    number_ = other.number_;
}

// `text` must not lie inside a list this value holds, since DropPayload comes before the copy;
// SetString passes a local for that reason.
void ScriptValue::HoldText(const String& text) {
    if (type_ == Type::kStr) {
        text_ = text;
        return;
    }
    DropPayload();
    new (&text_) String(text);
    type_ = Type::kStr;
}

// `target` must hold no live text or list. Afterwards this value's storage is empty while type_
// still names the old payload, so the caller has to exchange the types before either value is used
// or destroyed.
void ScriptValue::MovePayloadInto(ScriptValue& target) noexcept {
    // A text moves by a share and a release, a list by its pointer: nothing is copied.
    if (type_ == Type::kStr) {
        new (&target.text_) String(text_);
        text_.~String();
    } else if (type_ == Type::kColl) {
        new (&target.list_) std::shared_ptr<Collection>(std::move(list_));
        list_.~shared_ptr();
    }
}

// Payloads move first, because the branches read the types to know which objects are alive; the
// tags follow at the end. Swapping the text "ab" with the number 2 moves the text across, and then
// the tags and numbers trade places.
void ScriptValue::Swap(ScriptValue& other) noexcept {
    if (type_ == Type::kStr && other.type_ == Type::kStr) {
        text_.Swap(other.text_);
    } else if (type_ == Type::kColl && other.type_ == Type::kColl) {
        list_.swap(other.list_);
    } else if (HoldsTextOrList() && other.HoldsTextOrList()) {
        // A text for a list: the text waits in a local while the list moves.
        ScriptValue& text_side = type_ == Type::kStr ? *this : other;
        ScriptValue& list_side = type_ == Type::kStr ? other : *this;
        const String text(text_side.text_);
        // Each storage is emptied before the other kind is built in it: the text is destroyed, the
        // list moves into its place, and the text is rebuilt where the list was.
        text_side.text_.~String();
        list_side.MovePayloadInto(text_side);
        new (&list_side.text_) String(text);
    } else if (HoldsTextOrList()) {
        MovePayloadInto(other);
    } else if (other.HoldsTextOrList()) {
        other.MovePayloadInto(*this);
    }
    std::swap(type_, other.type_);
    std::swap(time_, other.time_);
    std::swap(number_, other.number_);
}

ScriptValue ScriptValue::OfFloat(double value) {
    ScriptValue v;
    v.SetFloat(value);
    return v;
}
ScriptValue ScriptValue::OfBool(int32_t value) {
    ScriptValue v;
    v.SetBool(value);
    return v;
}
ScriptValue ScriptValue::OfTime(Time value) {
    ScriptValue v;
    v.SetTime(value);
    return v;
}
ScriptValue ScriptValue::OfPtok(uint16_t token) {
    ScriptValue v;
    v.SetPtok(token);
    return v;
}
ScriptValue ScriptValue::OfActorId(uint16_t id) {
    ScriptValue v;
    v.SetActorId(id);
    return v;
}
ScriptValue ScriptValue::OfString(const String& text) {
    ScriptValue v;
    v.SetString(text);
    return v;
}
ScriptValue ScriptValue::OfCollection(const Collection& list) {
    ScriptValue v;
    v.SetCollection(&list);
    return v;
}
ScriptValue ScriptValue::OfFileId(uint16_t id) {
    ScriptValue v;
    v.SetFileId(id);
    return v;
}
ScriptValue ScriptValue::OfMid(uint16_t id) {
    ScriptValue v;
    v.SetMid(id);
    return v;
}

// ---- Setters ----

void ScriptValue::SetTime(Time value) {
    // The time was passed by value, so it stays good whatever happens to the old payload here,
    // even if it was read from this value's own list.
    TakeType(Type::kTime);
    time_ = value;
}

void ScriptValue::SetPtok(uint16_t token) {
    TakeType(Type::kPtok);
    // The four id types share this field and only the tag tells them apart: after SetPtok(7),
    // GetPtok answers 7 and GetActorId answers 0.
    number_.id = token;
}

void ScriptValue::SetActorId(uint16_t id) {
    TakeType(Type::kAid);
    number_.id = id;
}

void ScriptValue::SetFileId(uint16_t id) {
    TakeType(Type::kFid);
    number_.id = id;
}

void ScriptValue::SetMid(uint16_t id) {
    TakeType(Type::kMid);
    number_.id = id;
}

void ScriptValue::SetString(const char* text) { SetString(String(text)); }

void ScriptValue::SetString(const String& text) {
    // Shared before the old payload goes: the text may belong to this value's list.
    const String kept(text);
    HoldText(kept);
}

void ScriptValue::SetCollection(const Collection* list) {
    // Copy before letting the old list go: the new one may be the old one or
    // lie inside it.
    std::shared_ptr<Collection> copy = CopyList(list);
    // A live list_ can be assigned to. For other types the pointer has to be built in place once
    // the old payload is gone.
    if (type_ == Type::kColl) {
        list_ = std::move(copy);
        return;
    }
    DropPayload();
    new (&list_) std::shared_ptr<Collection>(std::move(copy));
    type_ = Type::kColl;
}

// ---- Getters ----

int32_t ScriptValue::GetBool() const { return type_ == Type::kBool ? number_.integer : 0; }
const Time& ScriptValue::GetTime() const { return type_ == Type::kTime ? time_ : ZeroTime(); }
uint16_t ScriptValue::GetPtok() const { return type_ == Type::kPtok ? number_.id : 0; }
uint16_t ScriptValue::GetActorId() const { return type_ == Type::kAid ? number_.id : 0; }
uint16_t ScriptValue::GetFileId() const { return type_ == Type::kFid ? number_.id : 0; }
uint16_t ScriptValue::GetMid() const { return type_ == Type::kMid ? number_.id : 0; }
// The reference points into this value, so it does not outlast the value or a change of its type.
const String& ScriptValue::GetString() const { return type_ == Type::kStr ? text_ : EmptyString(); }
const Collection& ScriptValue::GetCollection() const {
    return type_ == Type::kColl ? *list_ : EmptyCollection();
}

// Answers null for other types, where GetCollection answers the shared empty list, which must not
// be changed.
Collection* ScriptValue::MutableCollection() { return type_ == Type::kColl ? list_.get() : nullptr; }

// ---- Comparison ----

int ScriptValue::Compare(int relation, const ScriptValue& a, const ScriptValue& b) {
    // Mixed types are related by what GetFloat answers for each, not refused.
    if (a.type_ != b.type_) return RelateOrdered(relation, a.GetFloat(), b.GetFloat());
    switch (a.type_) {
        // Two nones are equal, and any other relation between them answers 0.
        case Type::kNone: return relation == kRelationEqual;
        case Type::kFloat: return RelateOrdered(relation, a.number_.real, b.number_.real);
        case Type::kBool: return RelateEquality(relation, a.number_.integer, b.number_.integer);
        case Type::kTime: return RelateOrdered(relation, a.time_.seconds, b.time_.seconds);
        case Type::kPtok:
            // Tokens know equality and "less" only.
            if (relation == kRelationLess) return a.number_.id < b.number_.id;
            return RelateEquality(relation, a.number_.id, b.number_.id);
        case Type::kAid: return RelateOrdered(relation, a.number_.id, b.number_.id);
        case Type::kStr: return RelateOrdered(relation, a.text_, b.text_);
        // Dereferenced so that the lists are related, not their addresses; two values hold
        // separate lists even when one was copied from the other.
        case Type::kColl: return RelateEquality(relation, *a.list_, *b.list_);
        case Type::kFid:
        case Type::kMid: return RelateEquality(relation, a.number_.id, b.number_.id);
    }
    return 0;
}

bool ScriptValue::operator==(const ScriptValue& other) const {
    // The types are tested first because Compare would turn values of different types into numbers
    // and might find those equal.
    return type_ == other.type_ && Compare(kRelationEqual, *this, other) != 0;
}

// ---- Operators ----

void ScriptValue::SetOr(const ScriptValue& a, const ScriptValue& b) { SetBool(a.IsTrue() || b.IsTrue()); }
void ScriptValue::SetXor(const ScriptValue& a, const ScriptValue& b) { SetBool(a.IsTrue() != b.IsTrue()); }
void ScriptValue::SetAnd(const ScriptValue& a, const ScriptValue& b) { SetBool(a.IsTrue() && b.IsTrue()); }

void ScriptValue::ApplyInGeneral(ScriptArithmetic op, const ScriptValue& a, const ScriptValue& b) {
    // The result is complete before it is moved in, so `a` or `b` may be this value. With no
    // result, the value stays as it was.
    if (auto r = Calculate(op, a, b)) *this = std::move(*r);
}

// Negates numbers and times only; with an operand of another type this value keeps what it held.
void ScriptValue::SetMinus(const ScriptValue& a) {
    if (a.type_ == Type::kFloat) {
        SetFloat(-a.number_.real);
    } else if (a.type_ == Type::kTime) {
        SetTime(Time(-a.time_.seconds));
    }
}

// ---- Stream form and debug text ----

void WriteScriptValue(TypedStream& writer, const ScriptValue& value) { WriteValue(writer, value); }

void ReadScriptValue(TypedStream& reader, ScriptValue& value) { ReadValue(reader, value, 0); }

std::string ScriptValueDebugText(const ScriptValue& value) {
    std::string text;
    AppendDebugText(text, value);
    return text;
}

void DumpScriptValue(const ScriptValue& value) {
    const std::string text = ScriptValueDebugText(value);
    // No line end is added, and the output stops at the first zero byte a text may contain.
    std::fputs(text.c_str(), stdout);
}

}  // namespace vardo
