#pragma once
// Each crop's content in the gameplay scene, one record per crop in scene data: what each of
// its five levels shows and the machine that works it, its field's guide arrows, the view
// from above its field, its load on the trolley and, for the grain crops, where the grain
// collect harvester stands and what streams into the trailer. Code never lists crops.
#include <vector>

#include "platform/SceneObject.h"

namespace fd {

class Machine;

struct CropLevel {
    int level = 0;                       // LevelManager::Level
    eng::Ref<eng::SceneObject> content;  // shown for the level
    eng::Ref<Machine> machine;           // switched by the engine switch; none at selling

    void fields(eng::FieldVisitor& v);
};

struct CropRecord {
    int mode = 0;  // LevelManager::Mode of the crop
    std::vector<CropLevel> levels;
    eng::Ref<eng::SceneObject> fieldArrow, ploughArrows, upperCam, load;
    // A grain crop is collected by the grain collect harvester: these are set for it only.
    eng::Ref<eng::SceneObject> grainCollectPosition, grainStream, grainLoading;

    bool isGrain() const { return static_cast<bool>(grainCollectPosition); }
    // The entry of a level, or null when the record has none.
    const CropLevel* level(int number) const;

    void fields(eng::FieldVisitor& v);
};

class CropContent : public eng::Component {
  public:
    std::vector<CropRecord> crops;

    // The record of a mode; null for a chore or a crop the scene gives none.
    const CropRecord* of(int mode) const;
    // The record of the mode being played.
    const CropRecord* current() const;

    void fields(eng::FieldVisitor& v) override;
};

}  // namespace fd
