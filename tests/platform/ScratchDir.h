#pragma once
// A fresh folder for one test, removed with all in it when its owner goes: ctest runs the
// tests side by side, so no two may share one.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace enginetest {

class ScratchDir {
  public:
    explicit ScratchDir(const std::string& tag = "engine") {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / ("fd-" + tag + "-XXXXXX")).string();
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("no temporary folder for " + tag);
        path_ = tmpl;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace enginetest
