#pragma once
// Holds the player's progress record for the whole run and stores it in the file
// "GameData" in the persistent data folder.
#include <filesystem>
#include <optional>

#include "model/GameData.h"
#include "platform/Component.h"

namespace fd {

class SaveGameData : public eng::Component {
  public:
    using GameData = fd::GameData;

    static inline eng::Ref<SaveGameData> instance;
    static constexpr const char* fileName = "GameData";

    GameData gameData;

    // Writes gameData when no file exists yet; leaves an existing file alone.
    static void BinayDefaultData(const GameData& gameData);
    // The stored record, or nothing when there is no file or it is not a progress record
    // (that is logged once).
    static std::optional<GameData> BinaryLoadData();
    // Replaces the file with gameData, atomically.
    static void BinarySaveData(const GameData& gameData);

    std::filesystem::path filePath() const;

  protected:
    void onCreate() override;
};

}  // namespace fd
