#pragma once
// Holds the player's progress record for the whole run and stores it in the file
// "GameData" in the persistent data folder.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/GameData.h"
#include "platform/AppLifecycle.h"
#include "platform/Binding.h"
#include "platform/Component.h"
#include "platform/storage/AtomicFile.h"

namespace fd {

class SaveGameData : public eng::Component {
  public:
    using GameData = fd::GameData;

    static inline eng::Ref<SaveGameData> instance;
    static constexpr const char* fileName = "GameData";
    // What a save the game could not read is renamed to (with the time), before the first
    // save would replace it.
    static constexpr const char* unreadableTag = "unreadable";

    GameData gameData;
    // Announced with the reason, in a few words for the player, whenever a save fails.
    std::vector<eng::Binding> onSaveFailed;

    // Writes gameData when no file exists yet; leaves an existing file alone.
    static void BinaryDefaultData(const GameData& gameData);
    // The stored record, or nothing when there is no file or it is not a progress record
    // (that is logged once, and the file is kept aside at the next save).
    static std::optional<GameData> BinaryLoadData();
    // Replaces the file with gameData, atomically. A failure is logged and announced
    // (onSaveFailed); the file keeps the record it had. When the file is still the one this
    // run last wrote and holds gameData already, it is left as it is.
    static void BinarySaveData(const GameData& gameData);

    std::filesystem::path filePath() const;
    // Whether a save failed during this run, and why the first one did.
    bool saveFailed() const { return !firstFailure_.empty(); }
    const std::string& firstFailure() const { return firstFailure_; }

    void fields(eng::FieldVisitor& v) override { v.field("onSaveFailed", onSaveFailed); }

  protected:
    void onCreate() override;

  private:
    bool write(const GameData& g);
    void failed(const std::string& why);

    bool unreadable_ = false;  // the file holds something that is not a record we can read
    // The file this run last wrote: every scene change saves, mostly the record the
    // completion saved already, and each write waits for the disk twice.
    std::optional<eng::FileStamp> written_;
    eng::AppLifecycle::Subscription backgroundSave_;
    std::string firstFailure_;
};

}  // namespace fd
