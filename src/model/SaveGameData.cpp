#include "model/SaveGameData.h"

#include "model/RecordStore.h"
#include "platform/Engine.h"

namespace fd {

std::filesystem::path SaveGameData::filePath() const {
    return engine().dataDir() / fileName;
}

void SaveGameData::onCreate() {
    if (instance && instance.get() != this) {
        object().destroy();
        return;
    }
    instance = eng::Ref<SaveGameData>(this);
    object().markPersistent();
    gameData = GameData{};
    BinayDefaultData(gameData);
    if (auto loaded = BinaryLoadData()) gameData = *loaded;
}

void SaveGameData::BinayDefaultData(const GameData& g) {
    if (!instance) return;
    auto path = instance->filePath();
    if (fileExists(path)) return;
    std::string why;
    if (!saveRecordFile(path, g, &why)) instance->engine().log().error("GameData: {}", why);
}

std::optional<GameData> SaveGameData::BinaryLoadData() {
    if (!instance) return std::nullopt;
    std::string why;
    auto g = loadRecordFile(instance->filePath(), &why);
    if (!g && !why.empty())
        instance->engine().log().error("GameData: {}; playing on the defaults", why);
    return g;
}

void SaveGameData::BinarySaveData(const GameData& g) {
    if (!instance) return;
    std::string why;
    if (!saveRecordFile(instance->filePath(), g, &why))
        instance->engine().log().error("GameData: not saved: {}", why);
}

}  // namespace fd
