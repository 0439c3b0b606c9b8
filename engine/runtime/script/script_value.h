#pragma once
// The one value type of the script world: variables, arguments and results of
// functions and methods, event arguments, globals and persistent values.
//
// A value carries a type tag and the payload of that type. Getters never
// convert: asked for another type they answer a neutral value (0, an empty
// string, an empty list). A value owns its list; copying a list value copies
// the list deeply, while texts are shared (copy on write).
//
// The rules of comparison and arithmetic are the scripts' own and are kept
// exactly, surprising ones included: values of different types compare as
// floats (a value that is not a float counting as 0.0), and only a bool whose
// payload is exactly 1 is true.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/runtime/core/engine_string.h"
#include "engine/runtime/core/geometry.h"

namespace vardo {

class Collection;
class TypedStream;

enum class ScriptValueType : uint32_t {
    kNone = 0,
    kFloat = 1,  // double
    kBool = 2,   // 32-bit integer; true is exactly 1
    kTime = 3,   // Time, in seconds
    kPtok = 4,   // 16-bit token of the engine's vocabulary
    kAid = 5,    // 16-bit actor id
    kStr = 6,    // String
    kColl = 7,   // owned Collection
    kFid = 8,    // 16-bit function id
    kMid = 9,    // 16-bit method id of an actor or a list
};

// The relations of ScriptValue::Compare.
enum ScriptRelation : int {
    kRelationEqual = 0,
    kRelationNotEqual = 1,
    kRelationLess = 2,
    kRelationGreater = 3,
    kRelationLessEqual = 4,
    kRelationGreaterEqual = 5,
};

// The arithmetic operations of scripts.
enum class ScriptArithmetic { kSum, kDifference, kProduct, kQuotient, kRemainder };

// The result of an operation on two numbers; a quotient or remainder by 0 is 0.
inline double NumberArithmetic(ScriptArithmetic op, double x, double y) {
    switch (op) {
        case ScriptArithmetic::kSum: return x + y;
        case ScriptArithmetic::kDifference: return x - y;
        case ScriptArithmetic::kProduct: return x * y;
        case ScriptArithmetic::kQuotient: return y == 0.0 ? 0.0 : x / y;
        case ScriptArithmetic::kRemainder: return y == 0.0 ? 0.0 : std::fmod(x, y);
    }
    return 0.0;
}

// Relation 0..5 (ScriptRelation) of two values of an ordered kind (numbers,
// texts): 1 or 0; any other relation 0.
template <typename Ordered>
int RelateOrdered(int relation, const Ordered& a, const Ordered& b) {
    switch (relation) {
        case kRelationEqual: return a == b;
        case kRelationNotEqual: return a != b;
        case kRelationLess: return a < b;
        case kRelationGreater: return a > b;
        case kRelationLessEqual: return a <= b;
        case kRelationGreaterEqual: return a >= b;
        default: return 0;
    }
}

class ScriptValue {
public:
    ScriptValue() {}
    ScriptValue(const ScriptValue& other);
    // A moved-from value is none.
    ScriptValue(ScriptValue&& other) noexcept;
    ~ScriptValue() { DropPayload(); }

    // Takes the other value's type and payload (a list deeply, a text shared).
    // Safe when the other value lives inside this value's own list.
    ScriptValue& operator=(const ScriptValue& other) {
        // Values without a text or a list, the interpreter's everyday case,
        // copy field by field.
        if (!HoldsTextOrList() && !other.HoldsTextOrList()) {
            type_ = other.type_;
            time_ = other.time_;
            number_ = other.number_;
            return *this;
        }
        return AssignTextOrList(other);
    }
    ScriptValue& operator=(ScriptValue&& other) noexcept;

    // Values made in one step, for callers that build arguments and results.
    static ScriptValue OfFloat(double value);
    static ScriptValue OfBool(int32_t value);
    static ScriptValue OfTime(Time value);
    static ScriptValue OfPtok(uint16_t token);
    static ScriptValue OfActorId(uint16_t id);
    static ScriptValue OfString(const String& text);
    static ScriptValue OfCollection(const Collection& list);
    static ScriptValue OfFileId(uint16_t id);
    static ScriptValue OfMid(uint16_t id);

    // ---- Setters: each sets the type and the payload. ----
    void SetFloat(double value) {
        TakeType(ScriptValueType::kFloat);
        number_.real = value;
    }
    // Stored unchanged; only 1 is true.
    void SetBool(int32_t value) {
        TakeType(ScriptValueType::kBool);
        number_.integer = value;
    }
    void SetTime(Time value);
    void SetPtok(uint16_t token);
    void SetActorId(uint16_t id);
    void SetFileId(uint16_t id);  // the fid setter
    void SetMid(uint16_t id);
    // Copied; null gives a string without text.
    void SetString(const char* text);
    // Shared.
    void SetString(const String& text);
    // Owns a deep copy of the list; none gives an empty list.
    void SetCollection(const Collection* list);

    // ---- Getters: the payload when the type matches, else a neutral value. ----
    ScriptValueType GetType() const { return type_; }
    double GetFloat() const { return type_ == ScriptValueType::kFloat ? number_.real : 0.0; }
    int32_t GetBool() const;
    const Time& GetTime() const;
    uint16_t GetPtok() const;
    uint16_t GetActorId() const;
    uint16_t GetFileId() const;
    uint16_t GetMid() const;
    const String& GetString() const;
    const Collection& GetCollection() const;

    // This value's own list, to change in place; none unless it holds a list.
    Collection* MutableCollection();
    // True only for a bool whose payload is exactly 1.
    bool IsTrue() const { return type_ == ScriptValueType::kBool && number_.integer == 1; }

    // ---- Comparison ----
    // Relation 0..5 (ScriptRelation) of a and b: 1 or 0. Values of different
    // types compare as floats; a relation outside 0..5 answers 0.
    static int Compare(int relation, const ScriptValue& a, const ScriptValue& b);
    // False when the types differ; otherwise the type's equality.
    bool operator==(const ScriptValue& other) const;
    bool operator!=(const ScriptValue& other) const { return !(*this == other); }
    bool operator<(const ScriptValue& other) const { return Compare(kRelationLess, *this, other) != 0; }
    bool operator>(const ScriptValue& other) const { return Compare(kRelationGreater, *this, other) != 0; }

    // ---- Operators of the interpreter: each sets this value, the result. ----
    // Logical: a bool 1 or 0.
    void SetOr(const ScriptValue& a, const ScriptValue& b);
    void SetXor(const ScriptValue& a, const ScriptValue& b);
    void SetAnd(const ScriptValue& a, const ScriptValue& b);
    // A bool: Compare (relation, a, b).
    void SetRelation(int relation, const ScriptValue& a, const ScriptValue& b) {
        // Two numbers, the everyday case, inline.
        if (a.type_ == ScriptValueType::kFloat && b.type_ == ScriptValueType::kFloat) {
            SetBool(RelateOrdered(relation, a.number_.real, b.number_.real));
            return;
        }
        SetBool(Compare(relation, a, b));
    }
    // Arithmetic by the types of a and b; unsupported types leave the result
    // as it was.
    void SetSum(const ScriptValue& a, const ScriptValue& b) { Apply(ScriptArithmetic::kSum, a, b); }
    void SetDifference(const ScriptValue& a, const ScriptValue& b) { Apply(ScriptArithmetic::kDifference, a, b); }
    void SetProduct(const ScriptValue& a, const ScriptValue& b) { Apply(ScriptArithmetic::kProduct, a, b); }
    void SetQuotient(const ScriptValue& a, const ScriptValue& b) { Apply(ScriptArithmetic::kQuotient, a, b); }
    void SetRemainder(const ScriptValue& a, const ScriptValue& b) { Apply(ScriptArithmetic::kRemainder, a, b); }
    // A float or a time negated; any other type leaves the result as it was.
    void SetMinus(const ScriptValue& a);

private:
    void Apply(ScriptArithmetic op, const ScriptValue& a, const ScriptValue& b) {
        // Two numbers, the scripts' everyday case, need no value made on the way.
        if (a.type_ == ScriptValueType::kFloat && b.type_ == ScriptValueType::kFloat) {
            SetFloat(NumberArithmetic(op, a.number_.real, b.number_.real));
            return;
        }
        ApplyInGeneral(op, a, b);
    }
    void ApplyInGeneral(ScriptArithmetic op, const ScriptValue& a, const ScriptValue& b);
    bool HoldsTextOrList() const { return type_ == ScriptValueType::kStr || type_ == ScriptValueType::kColl; }
    ScriptValue& AssignTextOrList(const ScriptValue& other);
    // Ends the life of the text or the list the value holds, if any; the type
    // is left for the caller to set.
    void DropPayload() {
        if (type_ == ScriptValueType::kStr) {
            text_.~String();
        } else if (type_ == ScriptValueType::kColl) {
            list_.~shared_ptr();
        }
    }
    // Takes a type whose payload needs no text and no list.
    void TakeType(ScriptValueType type) {
        DropPayload();
        type_ = type;
    }
    // Takes the other's type and payload; this value holds no list.
    void CopyWithoutList(const ScriptValue& other);
    // Becomes a text value holding `text`.
    void HoldText(const String& text);
    // Hands the text or list over to `target`, which holds neither; types stay.
    void MovePayloadInto(ScriptValue& target) noexcept;
    void Swap(ScriptValue& other) noexcept;

    ScriptValueType type_ = ScriptValueType::kNone;
    Time time_;
    // The payload of floats (real), bools (integer) and the 16-bit ids (id).
    union Number {
        double real;
        int32_t integer;
        uint16_t id;
    } number_{};
    // The payloads with a life of their own, alive exactly while the type is
    // theirs: values are made, copied and dropped all the time by the
    // interpreter, and only texts and lists need more than a few stores.
    union {
        String text_;  // kStr
        // kColl; shared only for the length of a list method that runs
        // scripts, which keeps its list alive so.
        std::shared_ptr<Collection> list_;
    };
};

// ---- Stream form ----
// Every item is a typed field in the stream's order: the type as a typed byte,
// then the payload (a double, the bool's low byte, a time, a 16-bit word for
// the ids; a text as a word length and its raw bytes; a list as a word count
// and its elements in this same form).

// A text or a list longer than 65535 cannot be stored: the writer sets the
// stream's error flag and writes nothing of that value.
void WriteScriptValue(TypedStream& writer, const ScriptValue& value);

// Fills `value` (a fresh none value) through the setters; type 0 and a type
// outside 0..9 read nothing more. A text reads back as a present text, an
// empty one included. Lists nested deeper than kMaxStoredListNesting are
// refused with the error flag. The caller checks the flag after the read; a
// value read with the flag set may be partly filled and is to be discarded.
void ReadScriptValue(TypedStream& reader, ScriptValue& value);

inline constexpr int kMaxStoredListNesting = 64;
inline constexpr uint32_t kMaxStoredLength = 65535;

// ---- Debug text ----
// "(No Value)", "(float) 1.000000", "(bool) YES", "(time) ...", "(ptok) 5.000000",
// "(str) text", "(coll) 2.000000" followed by every element's text.
std::string ScriptValueDebugText(const ScriptValue& value);
// Prints the debug text to the standard output.
void DumpScriptValue(const ScriptValue& value);

}  // namespace vardo
