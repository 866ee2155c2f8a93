/*
 * Holds the preferences as one JSON object in memory, read once at construction and written back
 * only by save. The setters therefore change nothing on disk by themselves. Getters check the
 * stored type and give the fallback on a mismatch, so a value of the wrong kind in the file does
 * not throw.
 */
#include "platform/Preferences.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/storage/AtomicFile.h"

namespace eng {

Preferences::Preferences(std::filesystem::path file, Log& log)
    : file_(std::move(file)), log_(log), data_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {
    // An empty path makes a store that lives in memory only; save then returns false without
    // logging.
    if (file_.empty()) return;
    removeStaleTemporaries(file_);
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::string why;
    auto bytes = readFileBounded(file_, 1 << 20, &why);
    if (!bytes) {
        log_.error("preferences {} not read: {}", file_.string(), why);
        return;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which is_object rejects
    // along with valid JSON of another kind, such as a list.
    auto j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!j.is_object()) {
        log_.error("preferences {} are not a JSON object; starting empty", file_.string());
        return;
    }
    *data_ = std::move(j);
}

// Defined here because the header only forward-declares the JSON type, and unique_ptr needs it
// complete to delete it.
Preferences::~Preferences() = default;

bool Preferences::hasKey(const std::string& key) const {
    return data_->contains(key);
}

int Preferences::getInt(const std::string& key, int fallback) const {
    auto it = data_->find(key);
    // A stored 2.5 is no integer and gives the fallback, while getFloat takes both 2 and 2.5.
    return it != data_->end() && it->is_number_integer() ? it->get<int>() : fallback;
}

float Preferences::getFloat(const std::string& key, float fallback) const {
    auto it = data_->find(key);
    return it != data_->end() && it->is_number() ? it->get<float>() : fallback;
}

std::string Preferences::getString(const std::string& key, const std::string& fallback) const {
    auto it = data_->find(key);
    return it != data_->end() && it->is_string() ? it->get<std::string>() : fallback;
}

void Preferences::setInt(const std::string& key, int v) {
    (*data_)[key] = v;
}
void Preferences::setFloat(const std::string& key, float v) {
    (*data_)[key] = v;
}
void Preferences::setString(const std::string& key, const std::string& v) {
    (*data_)[key] = v;
}
void Preferences::deleteKey(const std::string& key) {
    data_->erase(key);
}

bool Preferences::save() {
    if (file_.empty()) return false;
    std::string text = data_->dump(2);
    std::string why;
    if (!writeFileAtomic(
            file_, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), &why)) {
        log_.error("preferences not saved: {}", why);
        return false;
    }
    return true;
}

}  // namespace eng
