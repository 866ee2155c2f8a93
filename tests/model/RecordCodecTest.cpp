/*
 * Checks the binary form of the save record in both directions, then its JSON and field-assignment
 * forms. The fixture files anchor the format: each is decoded and compared with a record built by
 * hand, and that record is encoded and compared with the file's bytes. Most refusal tests start
 * from progress.bin and change it at fixed offsets, so those offsets, that fixture and
 * progressValues() must change together. The JSON tests need no fixture and work on records built
 * in memory.
 */
#include "model/RecordCodec.h"

#include "model/GameDataJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace fd {
namespace {

using Bytes = std::vector<uint8_t>;

// A missing file fails the calling test here but still returns an empty vector, so the caller goes
// on and usually reports a second failure.
Bytes readFixture(const std::string& name) {
    std::ifstream in(std::string(FD_FIXTURES_DIR) + "/save/" + name, std::ios::binary);
    EXPECT_TRUE(in) << "missing fixture " << name;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The values stored in progress.bin. Several tests lean on particular ones: mode3_Level and
// mode5_Level differ (6 and 3) so that swapping them shows, coins is negative so that the sign is
// covered, and termsAccepted is true so that clearing it shows.
GameData progressValues() {
    GameData g;
    g.modeUnlocked = 4;
    g.mode1_Level = 2;
    g.mode3_Level = 6;
    g.mode5_Level = 3;
    g.mode7_Level = 1;
    g.mode9_Level = 1;
    g.rank = 5;
    g.coins = -250;
    g.control = 2;
    g.musicVolume = 0.25f;
    g.termsAccepted = true;
    return g;
}

// The values stored in finished.bin. The five levels are equal here, so this record cannot reveal
// two level fields being mixed up; progressValues() does that.
GameData finishedValues() {
    GameData g;
    g.modeUnlocked = 10;
    g.mode1_Level = g.mode3_Level = g.mode5_Level = g.mode7_Level = g.mode9_Level = 6;
    g.rank = 31;
    g.coins = 48250;
    g.control = 1;
    g.musicVolume = 1.0f;
    g.termsAccepted = true;
    return g;
}

// Field by field, floats by their bits, so NaN records compare equal to themselves.
void expectSameBits(const GameData& a, const GameData& b) {
    EXPECT_EQ(a.modeUnlocked, b.modeUnlocked);
    EXPECT_EQ(a.mode1_Level, b.mode1_Level);
    EXPECT_EQ(a.mode3_Level, b.mode3_Level);
    EXPECT_EQ(a.mode5_Level, b.mode5_Level);
    EXPECT_EQ(a.mode7_Level, b.mode7_Level);
    EXPECT_EQ(a.mode9_Level, b.mode9_Level);
    EXPECT_EQ(a.rank, b.rank);
    EXPECT_EQ(a.coins, b.coins);
    EXPECT_EQ(a.control, b.control);
    // Comparing bits also tells -0.0f from 0.0f, which compare equal as floats.
    EXPECT_EQ(std::bit_cast<uint32_t>(a.musicVolume), std::bit_cast<uint32_t>(b.musicVolume));
    EXPECT_EQ(a.termsAccepted, b.termsAccepted);
}

struct FixtureCase {
    const char* file;
    GameData values;
};

// Built on the first call and kept for the whole run, so the returned reference stays valid.
const std::vector<FixtureCase>& fixtureCases() {
    static const std::vector<FixtureCase> cases = {
        {"default.bin", GameData{}},
        {"progress.bin", progressValues()},
        {"finished.bin", finishedValues()},
    };
    return cases;
}

TEST(RecordCodec, FixturesReadAsTheirDocumentedValues) {
    for (const auto& c : fixtureCases()) {
        SCOPED_TRACE(c.file);
        std::string why;
        // The reason goes to why, which the assertion below prints if a fixture is refused.
        auto g = decodeGameData(readFixture(c.file), &why);
        ASSERT_TRUE(g) << why;
        EXPECT_EQ(*g, c.values);
    }
}

// The opposite direction of the test above. Checking against stored bytes catches an encoder and a
// decoder that share the same mistake, which a round trip alone would let through.
TEST(RecordCodec, WritingTheFixtureValuesGivesTheFixtureBytes) {
    for (const auto& c : fixtureCases()) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(encodeGameData(c.values), readFixture(c.file));
    }
}

TEST(RecordCodec, OddValuesRoundTripBitExactly) {
    // Starts from a default record and applies one change, so each case differs from the defaults
    // only in the fields its lambda sets.
    auto with = [](auto change) {
        GameData g;
        change(g);
        return g;
    };
    // The integers sit at both ends of the 32-bit range, and the floats include NaNs with
    // particular payload bits, negative zero and the smallest denormal. Any detour through text or
    // arithmetic could alter these bits.
    const std::vector<GameData> cases = {
        with([](GameData& g) {
            g.coins = std::numeric_limits<int32_t>::min();
            g.rank = std::numeric_limits<int32_t>::max();
            g.modeUnlocked = 0;
            g.control = -1;
        }),
        with([](GameData& g) { g.musicVolume = std::bit_cast<float>(0x7fc01234u); }),  // NaN
        with([](GameData& g) { g.musicVolume = std::bit_cast<float>(0xffa00001u); }),  // sNaN
        with([](GameData& g) { g.musicVolume = -0.0f; }),
        with([](GameData& g) { g.musicVolume = -std::numeric_limits<float>::infinity(); }),
        with([](GameData& g) { g.musicVolume = std::numeric_limits<float>::denorm_min(); }),
        with([](GameData& g) { g.musicVolume = 0.1f; }),
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        std::string why;
        auto g = decodeGameData(encodeGameData(cases[i]), &why);
        ASSERT_TRUE(g) << why;
        // GameData's own comparison would not do here, since a NaN is unequal to itself.
        expectSameBits(*g, cases[i]);
    }
}

TEST(RecordCodec, AnotherClassIsRefusedByName) {
    std::string why;
    EXPECT_FALSE(decodeGameData(readFixture("other-class.bin"), &why));
    // The full text is compared, so the message has to name both the class found and the class
    // expected.
    EXPECT_EQ(why, "holds an object of class OtherRecord, not SaveGameData+GameData");
}

TEST(RecordCodec, TruncatedFixtureIsRefused) {
    std::string why;
    EXPECT_FALSE(decodeGameData(readFixture("truncated.bin"), &why));
    // rfind with position 0 tests for a prefix: the message must start with this text, and may go
    // on.
    EXPECT_EQ(why.rfind("truncated at byte 150", 0), 0u) << why;
}

TEST(RecordCodec, EveryTruncationIsRefused) {
    const Bytes full = readFixture("progress.bin");
    // Covers cuts from the empty stream up to the one that lacks just the last byte. That last cut
    // still holds all the values, so the end marker itself is required.
    for (size_t n = 0; n < full.size(); ++n) {
        std::string why;
        Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(decodeGameData(cut, &why)) << "accepted the first " << n << " bytes";
        EXPECT_FALSE(why.empty()) << n;
    }
}

TEST(RecordCodec, BytesAfterTheMessageEndAreIgnored) {
    Bytes data = readFixture("progress.bin");
    // Two of these bytes, 0x05 and 0x0b, are also record types used in the stream, so a decoder
    // that went on past the message end would try to interpret them.
    const Bytes junk = {0x00, 0xff, 0x05, 0x0b, 0x42};
    data.insert(data.end(), junk.begin(), junk.end());
    std::string why;
    auto g = decodeGameData(data, &why);
    ASSERT_TRUE(g) << why;
    EXPECT_EQ(*g, progressValues());
}

// Offsets in progress.bin, from the record layout.
constexpr size_t kHeaderIdAt = 5;
// A four-byte little-endian number, like the header id before it and the minor version after it: 5
// + 4 = 9 and 9 + 4 = 13.
constexpr size_t kMajorAt = 9;
constexpr size_t kMinorAt = 13;
constexpr size_t kLibraryIdAt = 18;
constexpr size_t kLibraryNameAt = 23;  // 66 bytes after a one-byte length
// Follows the library name directly: 23 + 66 = 89, which is 0x59.
constexpr size_t kClassAt = 0x59;
// Skips the record type byte and the four-byte object id: 0x59 + 1 + 4 = 0x5e.
constexpr size_t kClassNameLengthAt = 0x5e;
// Skips the length byte and the 21-byte class name: 0x5e + 1 + 21 = 0x74. The count takes four
// bytes.
constexpr size_t kMemberCountAt = 0x74;
// One byte for each of the 11 members, in field order, so coins, the eighth field, is at +7. The
// table ends where the primitive types start: 0xee + 11 = 0xf9.
constexpr size_t kBinaryTypesAt = 0xee;
// Also 11 bytes in field order, as every member is primitive; musicVolume, the tenth, is at +9.
constexpr size_t kPrimitiveTypesAt = 0xf9;
constexpr size_t kClassLibraryIdAt = 0x104;
// Ten four-byte values (nine integers and the volume) come before the bool: 0x108 + 40 = 0x130.
constexpr size_t kValuesAt = 0x108;
constexpr size_t kBoolAt = 0x130;
constexpr size_t kEndAt = 0x131;

// Guards the constants above. If the fixture is regenerated with another layout, this fails with a
// clear cause, while the splicing tests would change the wrong bytes.
TEST(RecordCodec, LayoutOffsetsMatchTheFixture) {
    const Bytes d = readFixture("progress.bin");
    ASSERT_EQ(d.size(), kEndAt + 1);
    EXPECT_EQ(d[kLibraryIdAt - 1], 0x0c);
    EXPECT_EQ(d[kLibraryNameAt - 1], 66);
    EXPECT_EQ(d[kClassAt], 0x05);
    EXPECT_EQ(d[kClassNameLengthAt], 21);
    EXPECT_EQ(d[kMemberCountAt], 11);
    // The last entry of the binary type table, just before the primitive types; 0 marks a
    // primitive member.
    EXPECT_EQ(d[kPrimitiveTypesAt - 1], 0x00);
    EXPECT_EQ(d[kPrimitiveTypesAt], 0x08);
    EXPECT_EQ(d[kClassLibraryIdAt], 0x02);
    EXPECT_EQ(d[kValuesAt], 0x04);
    EXPECT_EQ(d[kBoolAt], 0x01);
    EXPECT_EQ(d[kEndAt], 0x0b);
}

// Every single-byte change of a valid stream is refused, except in the bytes the standard
// reader does not check: the header id, the minor version, a major version that stays at 1
// or below, the library name's text while it stays UTF-8 (ASCII here), and the values. A
// reader that skips a check, or reads out of bounds under the sanitizers, fails here.
TEST(RecordCodec, EverySingleByteChangeOutsideFreeBytesIsRefused) {
    const Bytes original = readFixture("progress.bin");
    // Says whether the decoder should accept the stream with the byte at this offset set to this
    // value. The rest of the stream is taken to be the unchanged fixture.
    auto isFree = [](size_t at, uint8_t value) {
        if (at >= kHeaderIdAt && at < kHeaderIdAt + 4) return true;
        if (at >= kMajorAt && at < kMajorAt + 4) {
            // Rebuilds the whole major version with the one changed byte and reads it as a signed
            // number. Setting its lowest byte to 0 gives 0, which is accepted; setting the second
            // byte to 1 gives 257, which is refused; setting the highest to 0xff gives a negative
            // number, which is accepted. The cast relies on a little-endian host.
            Bytes major = {1, 0, 0, 0};
            major[at - kMajorAt] = value;
            return std::bit_cast<int32_t>(std::array{major[0], major[1], major[2], major[3]}) <= 1;
        }
        if (at >= kMinorAt && at < kMinorAt + 4) return true;
        // A single byte of 0x80 or more among ASCII text can't form a complete UTF-8 sequence, so
        // it must be refused.
        if (at >= kLibraryNameAt && at < kLibraryNameAt + 66) return value < 0x80;
        if (at >= kValuesAt && at <= kBoolAt) return true;
        return false;
    };
    for (size_t at = 0; at < original.size(); ++at) {
        // A fresh copy for each offset, so the previous offset's change does not carry over.
        Bytes d = original;
        for (int v = 0; v < 256; ++v) {
            if (v == original[at]) continue;
            d[at] = static_cast<uint8_t>(v);
            std::string why;
            bool accepted = decodeGameData(d, &why).has_value();
            // Fails both ways: on a change that should be refused but is accepted, and on one that
            // should be accepted but is refused.
            if (accepted != isFree(at, d[at])) {
                ADD_FAILURE() << "byte " << at << " set to " << v << ": "
                              << (accepted ? "accepted" : "refused: " + why);
                // Stops at the first mismatch, since one missing check could otherwise report
                // hundreds of failures.
                return;
            }
            if (!accepted) {
                EXPECT_FALSE(why.empty());
            }
        }
    }
}

// Replaces erase bytes at the given offset with insert; an erase of 0 only inserts. The stream is
// taken by value, so the caller's base stays intact. When the two lengths differ, everything
// behind moves and the offset constants no longer fit the result. The erased range must lie inside
// the stream.
Bytes spliced(Bytes d, size_t at, size_t erase, const Bytes& insert) {
    d.erase(d.begin() + static_cast<std::ptrdiff_t>(at),
            d.begin() + static_cast<std::ptrdiff_t>(at + erase));
    d.insert(d.begin() + static_cast<std::ptrdiff_t>(at), insert.begin(), insert.end());
    return d;
}

// Builds a library declaration: the type byte, a four-byte id, a one-byte length and the text. The
// upper id bytes r[2] to r[4] stay 0 from the vector's initialisation. The name must be shorter
// than 128 bytes, because a longer one needs a length of more than one byte.
Bytes libraryRecord(uint8_t id, const std::string& name) {
    Bytes r(6 + name.size());
    r[0] = 0x0c;
    r[1] = id;
    r[5] = static_cast<uint8_t>(name.size());
    std::copy(name.begin(), name.end(), r.begin() + 6);
    return r;
}

TEST(RecordCodec, CorruptStreamsAreRefusedWithTheirReason) {
    const Bytes base = readFixture("progress.bin");
    struct Case {
        const char* name;
        Bytes data;
        const char* reason;  // expected part of why
    };
    // Lengths hold seven bits per byte, lowest first. Four 0xff bytes and 0x07 give 28 + 3 set
    // bits, or 2147483647, the largest allowed; 0x0f as the fifth byte sets a 32nd bit. The
    // six-byte case encodes 21, the correct length, so its encoding is the sole fault.
    const std::vector<Case> cases = {
        {"empty", {}, "truncated at byte 0"},
        {"not a header", spliced(base, 0, 1, {0x0c}), "not a serialisation header"},
        {"version 2.0", spliced(base, 9, 1, {0x02}), "format version 2.0, expected 1.0"},
        {"string at the root", spliced(base, kClassAt, 1, {0x06}), "BinaryObjectString"},
        {"system class", spliced(base, kClassAt, 1, {0x04}), "SystemClassWithMembersAndTypes"},
        {"class id is not the root", spliced(base, kClassAt + 1, 1, {0x02}), "root is 1"},
        {"huge class name length",
         spliced(base, kClassNameLengthAt, 1, {0xff, 0xff, 0xff, 0xff, 0x07}),
         "claims 2147483647 bytes"},
        {"class name length over 31 bits",
         spliced(base, kClassNameLengthAt, 1, {0xff, 0xff, 0xff, 0xff, 0x0f}),
         "bad length encoding"},
        {"six-byte length",
         spliced(base, kClassNameLengthAt, 1, {0x95, 0x80, 0x80, 0x80, 0x80, 0x00}),
         "bad length encoding"},
        {"ten members", spliced(base, kMemberCountAt, 1, {10}), "has 10 members, expected 11"},
        {"negative member count", spliced(base, kMemberCountAt, 4, {0xff, 0xff, 0xff, 0xff}),
         "has -1 members"},
        {"string member", spliced(base, kBinaryTypesAt + 7, 1, {0x01}),
         "member 'coins' has binary type 1 (String)"},
        {"Int64 member", spliced(base, kPrimitiveTypesAt, 1, {0x09}),
         "'modeUnlocked' has primitive type 9 (Int64), expected Int32"},
        {"double volume", spliced(base, kPrimitiveTypesAt + 9, 1, {0x06}), "expected Single"},
        {"undeclared library", spliced(base, kClassLibraryIdAt, 1, {0x03}), "library id 3"},
        {"library name not UTF-8", spliced(base, kLibraryNameAt, 1, {0xff}),
         "library name is not valid UTF-8"},
        {"no message end", spliced(base, kEndAt, 1, {0x0a}), "type 10 (ObjectNull)"},
        {"library declared twice", spliced(base, kClassAt, 0, libraryRecord(2, "Again")),
         "library id 2 is declared twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(decodeGameData(c.data, &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        // The reason must stay on a single line, even when it quotes something from a corrupt
        // stream.
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    }
}

// What the standard reader reads is read too, and what it refuses is refused: it takes any
// non-zero bool byte as true, ignores the minor version, refuses only a newer major version,
// and decodes strings as strict UTF-8.
TEST(RecordCodec, ReadsAndRefusesWhatTheStandardReaderDoes) {
    const Bytes base = readFixture("progress.bin");
    GameData cleared = progressValues();
    cleared.termsAccepted = false;
    // The encoder supplies the zero bool here, so this case also covers how false is written.
    const Bytes lastFalse = encodeGameData(cleared);
    struct Case {
        const char* name;
        Bytes data;
        bool read;
        // Checked only when read is true; refused cases set it to false as a filler.
        bool termsAccepted;
    };
    // The UTF-8 case replaces the whole library record, 72 bytes from its type byte up to the
    // class, with characters of two, three and four bytes. The refused names hold a slash spelt in
    // two bytes, the surrogate U+D800, the value U+110000, a three-byte sequence whose first byte
    // is the name's last, and a continuation byte with no start.
    const std::vector<Case> cases = {
        {"bool of 2", spliced(base, kBoolAt, 1, {0x02}), true, true},
        {"bool of 255", spliced(base, kBoolAt, 1, {0xff}), true, true},
        {"bool of 0", lastFalse, true, false},
        {"version 1.5", spliced(base, kMinorAt, 1, {0x05}), true, true},
        {"version 1.-1", spliced(base, kMinorAt, 4, {0xff, 0xff, 0xff, 0xff}), true, true},
        {"version 0.0", spliced(base, kMajorAt, 1, {0x00}), true, true},
        {"version 2.0", spliced(base, kMajorAt, 1, {0x02}), false, false},
        {"library name with UTF-8 text",
         spliced(base, kLibraryIdAt - 1, kClassAt - kLibraryIdAt + 1,
                 libraryRecord(2, "Sc\xc3\xa8ne \xe2\x82\xac \xf0\x9f\x8c\xbe")),
         true, true},
        {"overlong slash", spliced(base, kLibraryNameAt, 2, {0xc0, 0xaf}), false, false},
        {"surrogate", spliced(base, kLibraryNameAt, 3, {0xed, 0xa0, 0x80}), false, false},
        {"above U+10FFFF", spliced(base, kLibraryNameAt, 4, {0xf4, 0x90, 0x80, 0x80}), false,
         false},
        {"cut sequence at the end", spliced(base, kLibraryNameAt + 65, 1, {0xe2}), false, false},
        {"lone continuation byte", spliced(base, kLibraryNameAt, 1, {0x80}), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        auto g = decodeGameData(c.data, &why);
        ASSERT_EQ(g.has_value(), c.read) << why;
        if (!g) continue;
        EXPECT_EQ(g->termsAccepted, c.termsAccepted);
        // The coins value lies after the edited header and library bytes, so it shows that the
        // reader was still aligned when it reached the values.
        EXPECT_EQ(g->coins, -250);
        // What is read writes back as the standard form, which reads the same.
        EXPECT_EQ(decodeGameData(encodeGameData(*g), &why), g);
    }
}

TEST(RecordCodec, AcceptsAnyLibraryThatTheClassRefersTo) {
    const Bytes base = readFixture("progress.bin");
    // Copies the bytes from the first offset up to, but not including, the second.
    auto part = [&base](size_t from, size_t to) {
        return Bytes(base.begin() + static_cast<std::ptrdiff_t>(from),
                     base.begin() + static_cast<std::ptrdiff_t>(to));
    };
    // Our class in a library of another name and id, after an unrelated library, and one
    // more library between the object and the message end: all allowed by the format.
    Bytes d = part(0, kLibraryIdAt - 1);
    // The fixture's own library record is left out, so the class still refers to id 2, which
    // nothing declares until the reference is changed below.
    for (const Bytes& piece :
         {libraryRecord(5, "Unrelated, Version=1.2.3.4"), libraryRecord(7, "FieldDay"),
          part(kClassAt, kEndAt), libraryRecord(9, "Trailing"), Bytes{0x0b}}) {
        d.insert(d.end(), piece.begin(), piece.end());
    }
    // The reference's distance from the start of the class record, plus all that now precedes that
    // record: 171 + 17 + 32 + 14 = 234.
    const size_t classLibraryIdAt = kClassLibraryIdAt - kClassAt + (kLibraryIdAt - 1) +
                                    libraryRecord(5, "Unrelated, Version=1.2.3.4").size() +
                                    libraryRecord(7, "FieldDay").size();
    // Confirms that the computed offset hits the old reference before it is overwritten.
    ASSERT_EQ(d[classLibraryIdAt], 0x02);
    d[classLibraryIdAt] = 0x07;

    std::string why;
    auto g = decodeGameData(d, &why);
    ASSERT_TRUE(g) << why;
    EXPECT_EQ(*g, progressValues());

    d[classLibraryIdAt] = 0x09;  // declared, but only after the object
    EXPECT_FALSE(decodeGameData(d, &why));
}

TEST(RecordCodec, MembersAreMatchedByNameNotPosition) {
    Bytes d = readFixture("progress.bin");
    // Swap the names "mode3_Level" and "mode5_Level" (same length, same type): the values stay
    // in place, so they now belong to the other field.
    const std::string m3 = "mode3_Level";
    auto at3 = std::search(d.begin(), d.end(), m3.begin(), m3.end());
    ASSERT_NE(at3, d.end());
    // The 11 letters of the first name and the length byte of the second lie between the two
    // names' starts.
    auto at5 = at3 + 12;
    // Index 4 is the digit in both names, so exchanging the digits swaps the names.
    ASSERT_EQ(*(at5 + 4), '5');
    *(at3 + 4) = '5';
    *(at5 + 4) = '3';
    std::string why;
    auto g = decodeGameData(d, &why);
    ASSERT_TRUE(g) << why;
    GameData expected = progressValues();
    std::swap(expected.mode3_Level, expected.mode5_Level);
    EXPECT_EQ(*g, expected);
}

// The save tool's text forms of the record.

TEST(RecordJson, KeysComeInFieldOrderAndFloatsShowShortest) {
    GameData g = progressValues();
    g.musicVolume = 0.1f;
    // The ordered JSON type keeps insertion order; plain nlohmann::json would sort the keys by
    // name.
    nlohmann::ordered_json j = g;
    // The volume must print as 0.1. Widened to double, 0.1f would print as 0.10000000149011612.
    EXPECT_EQ(j.dump(), R"({"modeUnlocked":4,"mode1_Level":2,"mode3_Level":6,"mode5_Level":3,)"
                        R"("mode7_Level":1,"mode9_Level":1,"rank":5,"coins":-250,"control":2,)"
                        R"("musicVolume":0.1,"termsAccepted":true})");
    EXPECT_EQ(j.get<GameData>(), g);
}

// JSON has no number for these values and the library would write null for all of them, so they
// are stored as strings. NaNs with different bits share one text.
TEST(RecordJson, NaNAndBothInfinitiesShowApart) {
    struct Case {
        float volume;
        const char* shown;
    };
    const Case cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), R"("NaN")"},
        {std::bit_cast<float>(0xffa00001u), R"("NaN")"},
        {std::numeric_limits<float>::infinity(), R"("Infinity")"},
        {-std::numeric_limits<float>::infinity(), R"("-Infinity")"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
    };
    for (const auto& c : cases) {
        GameData g;
        g.musicVolume = c.volume;
        nlohmann::ordered_json j = g;
        // dump() returns JSON text, so the expected strings include their quotes while the largest
        // float appears as a bare number.
        EXPECT_EQ(j["musicVolume"].dump(), c.shown);
    }
}

TEST(RecordJson, MissingKeysKeepDefaultsAndBadOnesThrow) {
    EXPECT_EQ(nlohmann::json::parse(R"({"coins":5})").get<GameData>().coins, 5);
    EXPECT_EQ(nlohmann::json::parse(R"({"coins":5})").get<GameData>().modeUnlocked, 1);
    // Each text is valid JSON, so the exception comes from the conversion and not from the parser.
    // 2147483648 is one more than a 32-bit integer holds, and an unknown key is refused, not
    // ignored.
    for (const char* bad :
         {R"({"coins":"5"})", R"({"coins":1.5})", R"({"coins":2147483648})",
          R"({"termsAccepted":"true"})", R"({"musicVolume":null})", R"({"bogus":1})", "[]"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(nlohmann::json::parse(bad).get<GameData>(), std::invalid_argument);
    }
}

TEST(RecordJson, FieldAssignmentsParseStrictly) {
    struct Case {
        const char* field;
        const char* value;
        const char* stored;  // the field as JSON afterwards; null when refused
    };
    // The whole text must be a value: blanks, a leading plus, hex and trailing letters are
    // refused. 1e39 is beyond the largest float, about 3.4e38. Field names are case-sensitive, so
    // Coins is unknown.
    const std::vector<Case> cases = {
        {"coins", "-2147483648", "-2147483648"},
        {"coins", "2147483647", "2147483647"},
        {"coins", "2147483648", nullptr},
        {"coins", "12abc", nullptr},
        {"coins", " 12", nullptr},
        {"coins", "", nullptr},
        {"coins", "+5", nullptr},
        {"rank", "0x10", nullptr},
        {"rank", "3.0", nullptr},
        {"musicVolume", "1e-3", "0.001"},
        {"musicVolume", "-2", "-2.0"},
        {"musicVolume", "inf", nullptr},
        {"musicVolume", "nan", nullptr},
        {"musicVolume", "1e39", nullptr},
        {"termsAccepted", "1", "true"},
        {"termsAccepted", "true", "true"},
        {"termsAccepted", "0", "false"},
        {"termsAccepted", "TRUE", nullptr},
        {"termsAccepted", "2", nullptr},
        {"Coins", "5", nullptr},
        {"", "5", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.value);
        GameData g;
        // Starts as true just for the case that stores false; the cases that store true start from
        // false.
        g.termsAccepted = c.stored && std::string(c.stored) == "false";  // so a change shows
        const GameData before = g;
        std::string why;
        EXPECT_EQ(setGameDataField(g, c.field, c.value, &why), c.stored != nullptr);
        if (c.stored) {
            EXPECT_EQ(nlohmann::ordered_json(g)[c.field].dump(), c.stored);
        } else {
            // A refused assignment must leave the whole record as it was, not only the named
            // field.
            EXPECT_EQ(g, before);
            EXPECT_FALSE(why.empty());
        }
    }
}

}  // namespace
}  // namespace fd
