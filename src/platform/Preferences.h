#pragma once
// The preferences store: string keys to int, float or string values, kept as one JSON file
// in the data folder. A broken file is reported once and starts an empty store.
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace eng {

class Log;

class Preferences {
  public:
    Preferences(std::filesystem::path file, Log& log);
    ~Preferences();

    bool hasKey(const std::string& key) const;
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = {}) const;
    void setInt(const std::string& key, int v);
    void setFloat(const std::string& key, float v);
    void setString(const std::string& key, const std::string& v);
    void deleteKey(const std::string& key);
    bool save();  // atomically

  private:
    std::filesystem::path file_;
    Log& log_;
    std::unique_ptr<nlohmann::json> data_;  // an object; held apart to keep the header light
};

}  // namespace eng
