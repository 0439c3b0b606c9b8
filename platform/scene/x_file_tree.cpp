/*
 * Turns the bytes of a model file into a tree of XNode objects. ParseXFileTree checks the header
 * and picks one of two token sources, which reduce text and binary files to the same tokens.
 * Parser then pulls tokens one at a time and builds the tree by recursive descent. A source cannot
 * step back a token, so each Parser method leaves the next unread token to its caller. One bad
 * token or broken limit fails the whole parse, and the partly built tree is freed on the way out.
 */
#include "platform/scene/x_file_tree.h"

#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>

namespace vardo::platform::scene {

namespace {

// Four fields of four bytes: magic, version, format and float size. Both token sources start
// reading here, so they rely on ParseXFileTree having checked that the file is at least this long.
constexpr size_t kHeaderBytes = 16;
// No name or string of a model is anywhere near this long.
constexpr uint32_t kMaxTextBytes = 1 << 16;

// One number, or a list of them (binary files have both).
enum class TokenKind {
    kEnd, kError, kName, kString, kNumber, kNumbers, kOpenBrace, kCloseBrace, kGuid, kTemplate, kOther
};

// Which field counts depends on kind: text for names and strings, number for kNumber, numbers for
// kNumbers.
struct Token {
    TokenKind kind = TokenKind::kEnd;
    std::string text;
    std::vector<double> numbers;
    double number = 0.0;
};

Token NumberToken(double value) {
    Token token{TokenKind::kNumber, {}, {}};
    token.number = value;
    return token;
}

// Each call to Next consumes one token. kEnd is returned only between tokens; input that breaks
// off inside a token or cannot be read gives kError, on which the parser stops.
class TokenSource {
public:
    virtual ~TokenSource() = default;
    virtual Token Next() = 0;
};

// ---- Text: C-like tokens; commas and semicolons separate and mean nothing more here.

class TextTokens final : public TokenSource {
public:
    explicit TextTokens(std::span<const uint8_t> bytes) : bytes_(bytes), at_(kHeaderBytes) {}

    Token Next() override {
        SkipSpaceAndComments();
        if (at_ >= bytes_.size()) return {TokenKind::kEnd, {}, {}};
        const char c = static_cast<char>(bytes_[at_]);
        if (c == '{') return Single(TokenKind::kOpenBrace);
        if (c == '}') return Single(TokenKind::kCloseBrace);
        if (c == '<') return Guid();
        if (c == '"') return String();
        // Tested before the single characters below, so that ".5" is a number while a point with
        // no digit after it becomes kOther.
        if (StartsNumber(at_)) return Number();
        if (IsNameStart(c)) return Name();
        if (std::strchr("[].", c) != nullptr) return Single(TokenKind::kOther);
        return {TokenKind::kError, {}, {}};
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
    // A dash or point may continue a name but not start one: "Box-1.a" is one name, "-1" a number.
    static bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c) || c == '-' || c == '.'; }
    // A digit, or a sign or point before one ("-.5" too); "..." is no number.
    bool StartsNumber(size_t at) const {
        // Looking ahead is bounds-checked, since a sign or point may be the file's last byte.
        const auto digit_at = [this](size_t i) { return i < bytes_.size() && IsDigit(static_cast<char>(bytes_[i])); };
        const char c = static_cast<char>(bytes_[at]);
        if (IsDigit(c)) return true;
        if (c == '.') return digit_at(at + 1);
        if (c == '-' || c == '+') return digit_at(at + 1) || (at + 1 < bytes_.size() && bytes_[at + 1] == '.' && digit_at(at + 2));
        return false;
    }

    void SkipSpaceAndComments() {
        // Loops because comments and blanks may alternate. A comment stops at its newline, which
        // the next pass skips as space.
        while (at_ < bytes_.size()) {
            const char c = static_cast<char>(bytes_[at_]);
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';' || c == '\f' || c == '\v') {
                ++at_;
            } else if (c == '#' || (c == '/' && at_ + 1 < bytes_.size() && bytes_[at_ + 1] == '/')) {
                while (at_ < bytes_.size() && bytes_[at_] != '\n') ++at_;
            } else {
                return;
            }
        }
    }

    Token Single(TokenKind kind) {
        ++at_;
        return {kind, {}, {}};
    }

    // Takes everything up to the closing character as it stands: there are no escapes, and line
    // breaks are kept. An empty "" is a valid token with empty text.
    Token Until(char close, TokenKind kind) {
        const size_t start = ++at_;
        while (at_ < bytes_.size() && bytes_[at_] != close) ++at_;
        // Reaching the end of the file means the closing character is missing.
        if (at_ >= bytes_.size() || at_ - start > kMaxTextBytes) return {TokenKind::kError, {}, {}};
        Token token{kind, std::string(reinterpret_cast<const char*>(bytes_.data()) + start, at_ - start), {}};
        ++at_;
        return token;
    }
    Token Guid() { return Until('>', TokenKind::kGuid); }
    Token String() { return Until('"', TokenKind::kString); }

    Token Number() {
        const size_t start = at_;
        // Takes the longest run of characters a number could hold and leaves from_chars to judge
        // it. "1.5-2" is taken whole, parsing stops at the second sign, and the token is an error
        // rather than two numbers.
        while (at_ < bytes_.size()) {
            const char c = static_cast<char>(bytes_[at_]);
            if (!IsDigit(c) && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') break;
            ++at_;
        }
        const char* first = reinterpret_cast<const char*>(bytes_.data()) + start;
        const char* last = reinterpret_cast<const char*>(bytes_.data()) + at_;
        // from_chars takes no leading '+'.
        if (*first == '+') ++first;
        double value = 0.0;
        const auto [end, error] = std::from_chars(first, last, value);
        // The whole run must be used up. A value out of a double's range, such as 1e999, is an
        // error too.
        if (error != std::errc{} || end != last) return {TokenKind::kError, {}, {}};
        return NumberToken(value);
    }

    Token Name() {
        const size_t start = at_;
        while (at_ < bytes_.size() && IsNameChar(static_cast<char>(bytes_[at_])) && at_ - start <= kMaxTextBytes) {
            ++at_;
        }
        std::string name(reinterpret_cast<const char*>(bytes_.data()) + start, at_ - start);
        // The keyword is matched exactly, in lower case; any other spelling is an ordinary name.
        if (name == "template") return {TokenKind::kTemplate, {}, {}};
        return {TokenKind::kName, std::move(name), {}};
    }

    std::span<const uint8_t> bytes_;
    size_t at_;
};

// ---- Binary: 16-bit little-endian tokens, some followed by their records.

enum BinaryToken : uint16_t {
    // These values are the ones stored in the file, so they must not be renumbered. TokenKind is a
    // scoped enum, so the shared names do not clash: a bare kName here is the binary value.
    kName = 1,
    kString = 2,
    kInteger = 3,
    kGuid = 5,
    kIntegerList = 6,
    kFloatList = 7,
    kOpenBrace = 10,
    kCloseBrace = 11,
    kComma = 19,
    kSemicolon = 20,
    kTemplate = 31,
    kFirstTypeWord = 40,
    kLastTypeWord = 53,
};

class BinaryTokens final : public TokenSource {
public:
    BinaryTokens(std::span<const uint8_t> bytes, bool doubles) : bytes_(bytes), at_(kHeaderBytes), doubles_(doubles) {}

    Token Next() override {
        // The end counts only on a token boundary. A single byte left over fails the two-byte read
        // below and is an error.
        if (at_ == bytes_.size()) return {TokenKind::kEnd, {}, {}};
        uint32_t token = 0;
        if (!Read(2, token)) return Error();
        switch (token) {
            case kName:
            case kString: {
                Token text{token == kName ? TokenKind::kName : TokenKind::kString, {}, {}};
                uint32_t count = 0;
                // The count is checked against both the limit and the bytes left before anything
                // is copied.
                if (!Read(4, count) || count > kMaxTextBytes || count > Remaining()) return Error();
                text.text.assign(reinterpret_cast<const char*>(bytes_.data()) + at_, count);
                at_ += count;
                // Only strings carry a terminator; after a name the next token follows at once.
                if (token == kString) SkipStringTerminator();
                return text;
            }
            case kInteger: {
                uint32_t value = 0;
                if (!Read(4, value)) return Error();
                // Integers are read as unsigned, and a double holds every 32-bit value exactly.
                return NumberToken(static_cast<double>(value));
            }
            case kGuid:
                // The sixteen bytes are stepped over and not kept, as the parser ignores what a
                // GUID says.
                if (Remaining() < 16) return Error();
                at_ += 16;
                return {TokenKind::kGuid, {}, {}};
            case kIntegerList:
                return List(4, false);
            case kFloatList:
                // The header's float size sets the item width for float lists only; integers are
                // four bytes in either case.
                return List(doubles_ ? 8 : 4, true);
            case kOpenBrace:
                return {TokenKind::kOpenBrace, {}, {}};
            case kCloseBrace:
                return {TokenKind::kCloseBrace, {}, {}};
            case kTemplate:
                return {TokenKind::kTemplate, {}, {}};
            default:
                if ((token >= 12 && token <= kSemicolon) || (token >= kFirstTypeWord && token <= kLastTypeWord)) {
                    return {TokenKind::kOther, {}, {}};
                }
                return Error();
        }
    }

private:
    static Token Error() { return {TokenKind::kError, {}, {}}; }
    // Cannot wrap, because at_ is advanced only after a check that the bytes are there.
    size_t Remaining() const { return bytes_.size() - at_; }

    // Builds the value from its lowest byte up, so 1F 00 gives 31 on a host of any byte order. On
    // failure neither at_ nor value changes.
    bool Read(int count, uint32_t& value) {
        if (Remaining() < static_cast<size_t>(count)) return false;
        value = 0;
        for (int i = 0; i < count; ++i) value |= uint32_t{bytes_[at_ + static_cast<size_t>(i)]} << (8 * i);
        at_ += static_cast<size_t>(count);
        return true;
    }

    // A string ends with a comma or semicolon token, written by some as two
    // bytes and by others as four.
    void SkipStringTerminator() {
        uint32_t token = 0;
        const size_t before = at_;
        if (!Read(2, token) || (token != kComma && token != kSemicolon)) {
            // Not a separator, so step back and let Next read these bytes as a token of their own.
            at_ = before;
            return;
        }
        const size_t after = at_;
        // Zero is no token, so dropping it loses nothing. After 14 00, the bytes 00 00 are taken
        // as the rest of a four-byte terminator, while 0A 00 is put back and read as an open
        // brace.
        if (!Read(2, token) || token != 0) at_ = after;
    }

    Token List(size_t item_bytes, bool floats) {
        uint32_t count = 0;
        // Dividing the bytes left, instead of multiplying the count, cannot overflow: with 10
        // bytes left and 4-byte items, at most 2 pass. The limit also bounds the reserve below.
        if (!Read(4, count) || count > Remaining() / item_bytes || count > kMaxXNumbers) return Error();
        Token list{TokenKind::kNumbers, {}, {}};
        list.numbers.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* item = bytes_.data() + at_;
            if (!floats) {
                uint32_t value = 0;
                // Copied with memcpy because a list may start at any offset, where reading a wider
                // type directly could be misaligned.
                std::memcpy(&value, item, 4);
                list.numbers.push_back(static_cast<double>(value));
            } else if (item_bytes == 4) {
                float value = 0.0f;
                std::memcpy(&value, item, 4);
                list.numbers.push_back(static_cast<double>(value));
            } else {
                double value = 0.0;
                std::memcpy(&value, item, 8);
                list.numbers.push_back(value);
            }
            at_ += item_bytes;
        }
        return list;
    }

    std::span<const uint8_t> bytes_;
    size_t at_;
    bool doubles_;
};

// ---- The grammar, the same for both.

class Parser {
public:
    // Keeps only a reference, so the token source must outlive the parser.
    explicit Parser(TokenSource& tokens) : tokens_(tokens) {}

    // At the top level only objects, templates and kOther tokens may stand. A loose number, string
    // or brace rejects the file, while a file with nothing after its header gives an empty list.
    std::optional<std::vector<std::unique_ptr<XNode>>> File() {
        std::vector<std::unique_ptr<XNode>> objects;
        for (;;) {
            Token token = tokens_.Next();
            switch (token.kind) {
                case TokenKind::kEnd:
                    return objects;
                case TokenKind::kTemplate:
                    if (!SkipTemplate()) return std::nullopt;
                    break;
                case TokenKind::kName: {
                    std::unique_ptr<XNode> object = Object(std::move(token.text), 1);
                    if (object == nullptr) return std::nullopt;
                    objects.push_back(std::move(object));
                    break;
                }
                case TokenKind::kOther:
                    break;
                default:
                    return std::nullopt;
            }
        }
    }

private:
    // "template" name { ... }: passed over, braces balanced.
    bool SkipTemplate() {
        // The two calls run left to right, so this reads the name and then the brace.
        if (tokens_.Next().kind != TokenKind::kName || tokens_.Next().kind != TokenKind::kOpenBrace) return false;
        int depth = 1;
        while (depth > 0) {
            // Braces inside a quoted string arrive as part of a kString token and do not upset the
            // count.
            const TokenKind kind = tokens_.Next().kind;
            if (kind == TokenKind::kEnd || kind == TokenKind::kError) return false;
            if (kind == TokenKind::kOpenBrace) ++depth;
            if (kind == TokenKind::kCloseBrace) --depth;
        }
        return true;
    }

    // After the template's name: an optional object name, then the body.
    std::unique_ptr<XNode> Object(std::string type, int depth) {
        // Top-level objects have depth 1, so 64 levels pass and the 65th fails. This bounds the
        // recursion here and also that of destroying the nested nodes.
        if (depth > kMaxXNesting) return nullptr;
        auto node = std::make_unique<XNode>();
        node->type = std::move(type);
        Token token = tokens_.Next();
        if (token.kind == TokenKind::kName) {
            node->name = std::move(token.text);
            token = tokens_.Next();
        }
        if (token.kind != TokenKind::kOpenBrace) return nullptr;
        for (;;) {
            token = tokens_.Next();
            switch (token.kind) {
                case TokenKind::kCloseBrace:
                    return node;
                case TokenKind::kNumber:
                    // The allowance is shared by the whole file, so many small objects cannot
                    // together exceed it.
                    if (numbers_left_ == 0) return nullptr;
                    --numbers_left_;
                    node->numbers.push_back(token.number);
                    break;
                case TokenKind::kNumbers:
                    // Compared before subtracting, as the unsigned allowance would otherwise wrap.
                    if (token.numbers.size() > numbers_left_) return nullptr;
                    numbers_left_ -= token.numbers.size();
                    // Usually the first list can be moved in whole; later ones are appended, which
                    // keeps the file's order.
                    if (node->numbers.empty()) {
                        node->numbers = std::move(token.numbers);
                    } else {
                        node->numbers.insert(node->numbers.end(), token.numbers.begin(), token.numbers.end());
                    }
                    break;
                case TokenKind::kString:
                    node->strings.push_back(std::move(token.text));
                    break;
                case TokenKind::kGuid:
                case TokenKind::kOther:
                    break;
                case TokenKind::kOpenBrace: {
                    std::string reference;
                    if (!Reference(reference)) return nullptr;
                    // A reference has a null node, so readers of the tree must test node before
                    // using it. The name is not looked up here, and it is empty for a reference
                    // that names nothing.
                    node->children.push_back({nullptr, std::move(reference)});
                    break;
                }
                // Inside a body a name always opens a nested object; references come only in
                // braces.
                case TokenKind::kName: {
                    std::unique_ptr<XNode> child = Object(std::move(token.text), depth + 1);
                    if (child == nullptr) return nullptr;
                    node->children.push_back({std::move(child), {}});
                    break;
                }
                // Includes kEnd, so an object whose closing brace is missing rejects the file, as
                // does a template inside an object.
                default:
                    return nullptr;
            }
        }
    }

    // "{ name }", "{ name <guid> }" or "{ <guid> }" (which names nothing).
    bool Reference(std::string& name) {
        for (;;) {
            Token token = tokens_.Next();
            switch (token.kind) {
                case TokenKind::kCloseBrace:
                    return true;
                case TokenKind::kName:
                    // A second name is refused rather than replacing the first.
                    if (!name.empty()) return false;
                    name = std::move(token.text);
                    break;
                case TokenKind::kGuid:
                    break;
                default:
                    return false;
            }
        }
    }

    TokenSource& tokens_;
    // What the file may still hold, over all its objects.
    size_t numbers_left_ = kMaxXNumbers;
};

// Does no bounds check: at plus the text's length must lie within the bytes.
bool HeaderIs(std::span<const uint8_t> bytes, size_t at, std::string_view text) {
    return std::memcmp(bytes.data() + at, text.data(), text.size()) == 0;
}

}  // namespace

std::optional<std::vector<std::unique_ptr<XNode>>> ParseXFileTree(std::span<const uint8_t> bytes) {
    // The length test must come first, since it covers every header comparison below.
    if (bytes.size() < kHeaderBytes || !HeaderIs(bytes, 0, "xof ")) return std::nullopt;
    if (!HeaderIs(bytes, 4, "0302") && !HeaderIs(bytes, 4, "0303")) return std::nullopt;
    bool doubles = false;
    // The float size must be valid for text files too, though only the binary reader uses it.
    if (HeaderIs(bytes, 12, "0064")) {
        doubles = true;
    } else if (!HeaderIs(bytes, 12, "0032")) {
        return std::nullopt;
    }
    if (HeaderIs(bytes, 8, "txt ")) {
        TextTokens tokens(bytes);
        return Parser(tokens).File();
    }
    if (HeaderIs(bytes, 8, "bin ")) {
        BinaryTokens tokens(bytes, doubles);
        return Parser(tokens).File();
    }
    return std::nullopt;
}

}  // namespace vardo::platform::scene
