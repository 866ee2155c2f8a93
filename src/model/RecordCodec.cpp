#include "model/RecordCodec.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <string_view>
#include <variant>

namespace fd {
namespace {

// Record types of the stream, as numbered by the format.
enum RecordType : uint8_t {
    kHeader = 0,
    kClassWithMembersAndTypes = 5,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
};
constexpr uint8_t kBinaryTypePrimitive = 0;
constexpr uint8_t kPrimitiveBoolean = 1;
constexpr uint8_t kPrimitiveInt32 = 8;
constexpr uint8_t kPrimitiveSingle = 11;

constexpr std::string_view kClassName = "SaveGameData+GameData";
// What the game's scripts were always saved with; readers accept any library.
constexpr std::string_view kLibraryName =
    "GameScripts, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr int32_t kLibraryId = 2;
constexpr int32_t kRootId = 1;

// A real stream names one library; the cap only keeps a hostile file from growing the list.
constexpr size_t kMaxLibraries = 64;

std::string_view recordTypeName(uint8_t t) {
    static constexpr std::array<std::string_view, 23> names = {
        "serialisation header",
        "ClassWithId",
        "SystemClassWithMembers",
        "ClassWithMembers",
        "SystemClassWithMembersAndTypes",
        "ClassWithMembersAndTypes",
        "BinaryObjectString",
        "BinaryArray",
        "MemberPrimitiveTyped",
        "MemberReference",
        "ObjectNull",
        "MessageEnd",
        "BinaryLibrary",
        "ObjectNullMultiple256",
        "ObjectNullMultiple",
        "ArraySinglePrimitive",
        "ArraySingleObject",
        "ArraySingleString",
        "",
        "",
        "",
        "MethodCall",
        "MethodReturn",
    };
    if (t < names.size() && !names[t].empty()) return names[t];
    return "unknown";
}

std::string_view binaryTypeName(uint8_t t) {
    static constexpr std::array<std::string_view, 8> names = {
        "Primitive", "String",      "Object",      "SystemClass",
        "Class",     "ObjectArray", "StringArray", "PrimitiveArray",
    };
    return t < names.size() ? names[t] : "unknown";
}

std::string_view primitiveTypeName(uint8_t t) {
    static constexpr std::array<std::string_view, 19> names = {
        "",       "Boolean", "Byte",   "Char",  "",       "Decimal",  "Double",
        "Int16",  "Int32",   "Int64",  "SByte", "Single", "TimeSpan", "DateTime",
        "UInt16", "UInt32",  "UInt64", "Null",  "String",
    };
    if (t < names.size() && !names[t].empty()) return names[t];
    return "unknown";
}

template <class T>
constexpr uint8_t primitiveTypeOf() {
    if constexpr (std::is_same_v<T, int32_t>) return kPrimitiveInt32;
    if constexpr (std::is_same_v<T, float>) return kPrimitiveSingle;
    if constexpr (std::is_same_v<T, bool>) return kPrimitiveBoolean;
}

// Names from a file go into one-line messages, so keep them printable and short.
std::string printable(std::string_view s) {
    constexpr size_t kMax = 80;
    std::string out;
    for (char c : s.substr(0, kMax)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (s.size() > kMax) out += "...";
    return out;
}

class Writer {
  public:
    explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
    void u8(uint8_t v) { out_.push_back(v); }
    void i32(int32_t v) {
        auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    void f32(float v) { i32(std::bit_cast<int32_t>(v)); }
    void string(std::string_view s) {
        auto n = static_cast<uint32_t>(s.size());
        do {
            uint8_t b = n & 0x7f;
            n >>= 7;
            u8(n ? (b | 0x80) : b);
        } while (n);
        out_.insert(out_.end(), s.begin(), s.end());
    }

  private:
    std::vector<uint8_t>& out_;
};

// What a read is for, spelled out only when it fails: decoding a good stream formats nothing.
struct Label {
    Label(const char* what) : what(what) {}  // implicit: most labels are plain text
    Label(const char* what, const char* member) : what(what), member(member) {}
    Label(const char* what, size_t index) : what(what), index(index) {}

    std::string text() const {
        if (member) return fmt::format("{} of '{}'", what, member);
        if (index) return fmt::format("{} {}", what, index);
        return what;
    }

    const char* what;
    const char* member = nullptr;
    size_t index = 0;
};

// Reads little-endian values; the first failure sticks and later reads return zeros, so a
// parse step can read a few values and check once.
class Reader {
  public:
    explicit Reader(std::span<const uint8_t> data) : data_(data) {}

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    size_t pos() const { return pos_; }

    void fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
    }

    uint8_t u8(const Label& what) {
        if (!need(1, what)) return 0;
        return data_[pos_++];
    }
    int32_t i32(const Label& what) {
        if (!need(4, what)) return 0;
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= uint32_t{data_[pos_ + i]} << (8 * i);
        pos_ += 4;
        return static_cast<int32_t>(u);
    }
    float f32(const Label& what) { return std::bit_cast<float>(i32(what)); }

    // A length-prefixed string: a 7-bit length of at most five bytes that fits an int32, then
    // that many bytes. The view points into the data; nothing is copied.
    std::string_view string(const Label& what) {
        const size_t start = pos_;
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            uint8_t b = u8(what);
            if (failed()) return {};
            if (i == 4 && b > 0x07) {
                fail(fmt::format("bad length encoding of the {} at byte {}", what.text(), start));
                return {};
            }
            length |= uint32_t{b & 0x7fu} << (7 * i);
            if (!(b & 0x80)) break;
        }
        if (length > data_.size() - pos_) {
            fail(fmt::format("truncated at byte {} (the {} at byte {} claims {} bytes)",
                             data_.size(), what.text(), start, length));
            return {};
        }
        std::string_view s(reinterpret_cast<const char*>(data_.data() + pos_), length);
        pos_ += length;
        return s;
    }

  private:
    bool need(size_t n, const Label& what) {
        if (failed()) return false;
        if (n > data_.size() - pos_) {
            fail(fmt::format("truncated at byte {} (reading the {})", data_.size(), what.text()));
            return false;
        }
        return true;
    }

    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    std::string error_;
};

// One field of the record being filled, found by its member name in the stream.
struct Slot {
    const char* name = nullptr;
    uint8_t primitiveType = 0;
    std::variant<int32_t*, float*, bool*> target;
};

std::array<Slot, kGameDataFieldCount> slotsOf(GameData& g) {
    std::array<Slot, kGameDataFieldCount> slots{};
    size_t i = 0;
    forEachField(g, [&](const char* name, auto& field) {
        using T = std::decay_t<decltype(field)>;
        slots[i++] = Slot{name, primitiveTypeOf<T>(), &field};
    });
    return slots;
}

// Whether `s` is well-formed UTF-8: no overlong forms, no surrogates, nothing above
// U+10FFFF. The standard reader decodes strictly and refuses a stream that is not.
bool isUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<uint8_t>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t n = 0;
        uint32_t cp = 0, min = 0;
        if ((b & 0xe0) == 0xc0) {
            n = 1, cp = b & 0x1fu, min = 0x80;
        } else if ((b & 0xf0) == 0xe0) {
            n = 2, cp = b & 0x0fu, min = 0x800;
        } else if ((b & 0xf8) == 0xf0) {
            n = 3, cp = b & 0x07u, min = 0x10000;
        } else {
            return false;
        }
        if (n >= s.size() - i) return false;
        for (size_t k = 1; k <= n; ++k) {
            const auto c = static_cast<uint8_t>(s[i + k]);
            if ((c & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3fu);
        }
        if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += n + 1;
    }
    return true;
}

void checkText(Reader& r, std::string_view s, const char* what) {
    if (!r.failed() && !isUtf8(s)) r.fail(fmt::format("the {} is not valid UTF-8", what));
}

// Everything up to the class name of the root object's class record.
struct Preamble {
    int32_t rootId = 0;
    int32_t objectId = 0;
    std::vector<int32_t> libraries;
};

// The header, then any number of library records, then the start of the class record.
Preamble readPreamble(Reader& r) {
    Preamble p;
    if (uint8_t t = r.u8("serialisation header"); !r.failed() && t != kHeader) {
        r.fail(fmt::format("starts with record type {} ({}), not a serialisation header", t,
                           recordTypeName(t)));
    }
    p.rootId = r.i32("root id of the header");
    r.i32("header id of the header");
    // The standard reader refuses only a major version above its own and ignores the minor.
    int32_t major = r.i32("major version of the header");
    int32_t minor = r.i32("minor version of the header");
    if (!r.failed() && major > 1) {
        r.fail(fmt::format("format version {}.{}, expected 1.0", major, minor));
    }
    while (!r.failed()) {
        const size_t at = r.pos();
        uint8_t t = r.u8("record type of the root object");
        if (r.failed()) break;
        if (t == kBinaryLibrary) {
            int32_t id = r.i32("library id");
            checkText(r, r.string("library name"), "library name");
            if (r.failed()) break;
            if (std::find(p.libraries.begin(), p.libraries.end(), id) != p.libraries.end()) {
                r.fail(fmt::format("library id {} is declared twice", id));
            } else if (p.libraries.size() >= kMaxLibraries) {
                r.fail(fmt::format("more than {} library records", kMaxLibraries));
            } else {
                p.libraries.push_back(id);
            }
            continue;
        }
        // Every class record starts with the object id and the class name, so a wrong class
        // is named whatever kind of class record it came in.
        if (t >= 2 && t <= 5) {
            p.objectId = r.i32("object id of the class record");
            std::string_view name = r.string("class name");
            if (r.failed()) break;
            if (name != kClassName) {
                r.fail(fmt::format("holds an object of class {}, not {}", printable(name),
                                   kClassName));
            } else if (t != kClassWithMembersAndTypes) {
                r.fail(fmt::format("class {} comes in a {} record, expected {}", kClassName,
                                   recordTypeName(t), recordTypeName(kClassWithMembersAndTypes)));
            } else if (p.objectId != p.rootId) {
                r.fail(fmt::format("the class record has object id {}, but the root is {}",
                                   p.objectId, p.rootId));
            }
            break;
        }
        r.fail(fmt::format("holds record type {} ({}) at byte {} where the {} object should be", t,
                           recordTypeName(t), at, kClassName));
    }
    return p;
}

// Member names and types of the class record; fills order[i] with the slot of stream member i.
// The standard reader matches members by name, so their order in the stream is free.
void readMembers(Reader& r, const std::array<Slot, kGameDataFieldCount>& slots,
                 std::array<size_t, kGameDataFieldCount>& order) {
    int32_t count = r.i32("member count");
    if (r.failed()) return;
    if (count != kGameDataFieldCount) {
        r.fail(fmt::format("class {} has {} members, expected {}", kClassName, count,
                           kGameDataFieldCount));
        return;
    }
    std::array<bool, kGameDataFieldCount> seen{};
    for (size_t i = 0; i < order.size(); ++i) {
        std::string_view name = r.string({"name of member", i + 1});
        if (r.failed()) return;
        auto it = std::find_if(slots.begin(), slots.end(),
                               [name](const Slot& s) { return name == s.name; });
        if (it == slots.end()) {
            r.fail(fmt::format("class {} has a member '{}' that the record lacks", kClassName,
                               printable(name)));
            return;
        }
        size_t k = static_cast<size_t>(it - slots.begin());
        if (seen[k]) {
            r.fail(fmt::format("member '{}' appears twice", it->name));
            return;
        }
        seen[k] = true;
        order[i] = k;
    }
    for (size_t k : order) {
        uint8_t t = r.u8({"binary type", slots[k].name});
        if (!r.failed() && t != kBinaryTypePrimitive) {
            r.fail(fmt::format("member '{}' has binary type {} ({}), expected Primitive",
                               slots[k].name, t, binaryTypeName(t)));
        }
    }
    for (size_t k : order) {
        uint8_t t = r.u8({"primitive type", slots[k].name});
        if (!r.failed() && t != slots[k].primitiveType) {
            r.fail(fmt::format("member '{}' has primitive type {} ({}), expected {}", slots[k].name,
                               t, primitiveTypeName(t), primitiveTypeName(slots[k].primitiveType)));
        }
    }
}

void readValue(Reader& r, const Slot& slot) {
    const Label what("value", slot.name);
    std::visit(
        [&](auto* target) {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_same_v<T, int32_t>) *target = r.i32(what);
            if constexpr (std::is_same_v<T, float>) *target = r.f32(what);
            // Like the standard reader: any byte but 0 is true.
            if constexpr (std::is_same_v<T, bool>) *target = r.u8(what) != 0;
        },
        slot.target);
}

// After the object: the message end, possibly after more library records, which the standard
// reader allows. Whatever follows the message end is not read.
void readEnd(Reader& r) {
    while (!r.failed()) {
        const size_t at = r.pos();
        uint8_t t = r.u8("message end");
        if (r.failed() || t == kMessageEnd) return;
        if (t == kBinaryLibrary) {
            r.i32("library id");
            checkText(r, r.string("library name"), "library name");
            continue;
        }
        r.fail(
            fmt::format("record type {} ({}) at byte {} follows the object, expected the "
                        "message end",
                        t, recordTypeName(t), at));
    }
}

}  // namespace

std::vector<uint8_t> encodeGameData(const GameData& g) {
    std::vector<uint8_t> out;
    out.reserve(320);
    Writer w(out);

    w.u8(kHeader);
    w.i32(kRootId);
    w.i32(-1);  // header id: no remoting headers
    w.i32(1);
    w.i32(0);

    w.u8(kBinaryLibrary);
    w.i32(kLibraryId);
    w.string(kLibraryName);

    w.u8(kClassWithMembersAndTypes);
    w.i32(kRootId);
    w.string(kClassName);
    w.i32(kGameDataFieldCount);
    forEachField(g, [&w](const char* name, const auto&) { w.string(name); });
    forEachField(g, [&w](const char*, const auto&) { w.u8(kBinaryTypePrimitive); });
    forEachField(g, [&w](const char*, const auto& field) {
        w.u8(primitiveTypeOf<std::decay_t<decltype(field)>>());
    });
    w.i32(kLibraryId);

    forEachField(g, [&w](const char*, const auto& field) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, int32_t>) w.i32(field);
        if constexpr (std::is_same_v<T, float>) w.f32(field);
        if constexpr (std::is_same_v<T, bool>) w.u8(field ? 1 : 0);
    });

    w.u8(kMessageEnd);
    return out;
}

std::optional<GameData> decodeGameData(std::span<const uint8_t> data, std::string* why) {
    Reader r(data);
    Preamble p = readPreamble(r);

    GameData g;
    const std::array<Slot, kGameDataFieldCount> slots = slotsOf(g);
    std::array<size_t, kGameDataFieldCount> order{};
    readMembers(r, slots, order);

    int32_t libraryId = r.i32("library id of the class record");
    if (!r.failed() &&
        std::find(p.libraries.begin(), p.libraries.end(), libraryId) == p.libraries.end()) {
        r.fail(
            fmt::format("the class record refers to library id {}, which no library record "
                        "declares",
                        libraryId));
    }
    for (size_t k : order) readValue(r, slots[k]);
    readEnd(r);

    if (r.failed()) {
        if (why) *why = r.error();
        return std::nullopt;
    }
    return g;
}

}  // namespace fd
