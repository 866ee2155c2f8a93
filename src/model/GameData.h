#pragma once
// The player's whole saved progress: one small record, loaded at start-up, changed in place
// by the game and written back whole at the save points. It enforces no ranges; each writer
// keeps its own field in range.
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace fd {

struct GameData {
    int32_t modeUnlocked = 1;  // modes 1..modeUnlocked are playable
    int32_t mode1_Level = 1;   // next level of each crop mode; 6 once all five are done
    int32_t mode3_Level = 1;
    int32_t mode5_Level = 1;
    int32_t mode7_Level = 1;
    int32_t mode9_Level = 1;
    int32_t rank = 1;
    int32_t coins = 1000;
    int32_t control = 1;  // 1 = left and right buttons, anything else = steering wheel
    float musicVolume = 0.5f;
    bool termsAccepted = false;

    // Compares floats as floats: a record holding NaN differs from itself.
    bool operator==(const GameData&) const = default;
};

// Calls visit(name, field) for every field in declaration order, which is also their order in
// the save file. Works on const and mutable records.
template <class Record, class Visitor>
requires std::same_as<std::remove_const_t<Record>, GameData>
void forEachField(Record& g, Visitor&& visit) {
    visit("modeUnlocked", g.modeUnlocked);
    visit("mode1_Level", g.mode1_Level);
    visit("mode3_Level", g.mode3_Level);
    visit("mode5_Level", g.mode5_Level);
    visit("mode7_Level", g.mode7_Level);
    visit("mode9_Level", g.mode9_Level);
    visit("rank", g.rank);
    visit("coins", g.coins);
    visit("control", g.control);
    visit("musicVolume", g.musicVolume);
    visit("termsAccepted", g.termsAccepted);
}

inline constexpr int kGameDataFieldCount = 11;

}  // namespace fd
