#include "model/SaveGameData.h"

#include "model/RecordCodec.h"
#include "model/RecordStore.h"
#include "platform/Engine.h"
#include "platform/FirstInstance.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileAside.h"

namespace fd {
namespace {

// The player gets the cause without the paths: the text after the last ": ".
std::string shortReason(const std::string& why) {
    size_t at = why.rfind(": ");
    std::string s = at == std::string::npos ? why : why.substr(at + 2);
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

}  // namespace

std::filesystem::path SaveGameData::filePath() const {
    return engine().dataDir() / fileName;
}

void SaveGameData::onCreate() {
    if (!eng::keepFirstInstance(*this, instance)) return;
    // What a save killed half-way left behind; a save in progress elsewhere is left alone.
    for (const auto& stale : eng::removeStaleTemporaries(filePath()))
        engine().log().debug("GameData: removed {}, left by an interrupted save", stale.string());
    gameData = GameData{};
    BinaryDefaultData(gameData);
    if (auto loaded = BinaryLoadData()) gameData = *loaded;
    // A phone's system kills a background app without notice: what is in memory goes to disk
    // on the way out.
    backgroundSave_ = engine().appLifecycle().subscribe([this](bool background) {
        if (background) engine().guarded(*this, "background save", [this] { write(gameData); });
    });
}

void SaveGameData::BinaryDefaultData(const GameData& g) {
    if (!instance) return;
    if (fileExists(instance->filePath())) return;
    instance->write(g);
}

std::optional<GameData> SaveGameData::BinaryLoadData() {
    if (!instance) return std::nullopt;
    std::string why;
    auto g = loadRecordFile(instance->filePath(), &why);
    if (!g && !why.empty()) {
        instance->unreadable_ = true;
        instance->engine().log().error("GameData: {}; playing on the defaults", why);
    }
    return g;
}

void SaveGameData::BinarySaveData(const GameData& g) {
    if (instance) instance->write(g);
}

bool SaveGameData::write(const GameData& g) {
    const auto path = filePath();
    // Our own file, synced when we wrote it, with these very bytes: nothing to do. One that
    // was replaced or removed has another stamp; one edited in place, other bytes.
    if (written_ && !unreadable_ && eng::fileStamp(path) == written_ &&
        eng::readFileBounded(path, kMaxRecordFileBytes, nullptr) == encodeGameData(g))
        return true;
    written_.reset();
    // The player's bytes are never replaced by the defaults: the file goes aside first.
    if (unreadable_ && fileExists(path)) {
        std::filesystem::path keptAs;
        std::string why;
        if (!eng::moveAside(path, unreadableTag, &keptAs, &why)) {
            failed(why);
            return false;
        }
        engine().log().info("GameData: the file that could not be read is kept as {}",
                            keptAs.string());
    }
    unreadable_ = false;
    std::string why;
    eng::FileStamp stamp;
    if (!saveRecordFile(path, g, &why, &stamp)) {
        failed(why);
        return false;
    }
    written_ = stamp;
    return true;
}

void SaveGameData::failed(const std::string& why) {
    engine().log().error("GameData: not saved: {}", why);
    if (firstFailure_.empty()) firstFailure_ = why;
    eng::invokeBindings(onSaveFailed, eng::Value(shortReason(why)));
}

}  // namespace fd
