/*
 * Reads the crop records from scene data and finds them by mode or level. The data names crops and
 * levels with words from two tables, and a word's place in its table fixes the number the code
 * uses, so reordering a table changes what existing numbers mean. Reading also refuses a crop with
 * a missing or repeated level, and two records for one crop. Lookups return pointers into the
 * vectors, valid only while these are unchanged.
 */
#include "fieldwork/CropContent.h"

#include <fmt/format.h>
#include <array>
#include <string_view>

#include "machines/Machine.h"
#include "model/LevelManager.h"

namespace fd {

namespace {

// By crop index: mode = 2 * index + 1.
constexpr std::array<std::string_view, LevelManager::totalCropMode> kCropNames{
    "Wheat", "Rice", "Corn", "Sunflower", "Cotton"};
// By level number - 1.
constexpr std::array<std::string_view, 5> kLevelNames{"Ploughing", "Seeding", "Watering",
                                                      "Harvesting", "Selling"};

}  // namespace

void CropLevel::fields(eng::FieldVisitor& v) {
    v.required("level");
    v.required("content");
    // The table counts from 0 and levels from 1: Ploughing at index 0 is level 1, Selling at index
    // 4 is level 5.
    int index = level - 1;
    v.choiceField("level", index, std::span<const std::string_view>(kLevelNames));
    level = index + 1;
    v.field("content", content);
    v.field("machine", machine);
}

void CropRecord::fields(eng::FieldVisitor& v) {
    for (const char* name : {"crop", "levels", "fieldArrow", "ploughArrows", "upperCam", "load"})
        v.required(name);
    int index = cropIndex(mode);
    v.choiceField("crop", index, std::span<const std::string_view>(kCropNames));
    // Crops take the odd modes only: Corn at index 2 becomes mode 5.
    mode = 2 * index + 1;
    v.field("levels", levels);
    v.field("fieldArrow", fieldArrow);
    v.field("ploughArrows", ploughArrows);
    v.field("upperCam", upperCam);
    v.field("load", load);
    v.field("grainCollectPosition", grainCollectPosition);
    v.field("grainStream", grainStream);
    v.field("grainLoading", grainLoading);
    // Every level is played, so each needs its one entry; the first fault is enough to say.
    for (int n = 1; n <= static_cast<int>(kLevelNames.size()); ++n) {
        int count = 0;
        // With levels 1, 2, 2, 4, 5 the count for 2 is two, so Seeding is refused and the missing
        // 3 goes unmentioned until that is mended.
        for (const CropLevel& l : levels) count += l.level == n;
        if (count == 1) continue;
        v.refuse("levels", fmt::format("{} entry for {}; a crop has one per level",
                                       count == 0 ? "no" : "more than one", kLevelNames[n - 1]));
        break;
    }
}

const CropLevel* CropRecord::level(int number) const {
    for (const CropLevel& l : levels)
        if (l.level == number) return &l;
    return nullptr;
}

void CropContent::fields(eng::FieldVisitor& v) {
    v.field("crops", crops);
    // Each record is compared with earlier ones only, so a pair is reported once, lower index
    // first.
    for (size_t i = 0; i < crops.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (crops[i].mode == crops[j].mode)
                v.refuse("crops", fmt::format("{} has two records ({} and {}); a crop has one",
                                              kCropNames[cropIndex(crops[i].mode)], j, i));
}

const CropRecord* CropContent::of(int mode) const {
    for (const CropRecord& c : crops)
        if (c.mode == mode) return &c;
    return nullptr;
}

const CropRecord* CropContent::current() const {
    return LevelManager::instance ? of(static_cast<int>(LevelManager::instance->mode)) : nullptr;
}

}  // namespace fd
