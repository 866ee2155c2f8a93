#pragma once
// Quality level, v-sync, target frame rate, device memory and quitting, as the game sees
// them. The backend is told of every change.
namespace eng {

class Backend;

class PlatformServices {
  public:
    explicit PlatformServices(Backend& backend);

    int qualityLevel() const { return quality_; }
    // applyExpensiveChanges is accepted for parity with engines that defer some changes.
    void setQualityLevel(int level, bool applyExpensiveChanges = true);
    // A level chosen by the player (--quality) wins over every later setQualityLevel.
    void forceQualityLevel(int level);
    bool qualityForced() const { return forcedQuality_ >= 0; }
    // The highest level this machine holds (lowered when its frames were too slow); caps
    // every later setQualityLevel but not a forced one. Lowers the current level to it.
    void setQualityCeiling(int level);
    int qualityCeiling() const { return ceiling_; }
    int vSyncCount() const { return vsync_; }
    void setVSyncCount(int count);
    int targetFrameRate() const { return targetFrameRate_; }  // -1: the platform default
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Device memory in MB; a test or --memory-mb may override what the device reports.
    int systemMemorySize() const;
    void overrideSystemMemory(int mb) { memoryOverride_ = mb; }

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    static constexpr int kDefaultQuality = 1;

  private:
    Backend& backend_;
    int quality_ = kDefaultQuality;
    int vsync_ = 1;
    int targetFrameRate_ = -1;
    int memoryOverride_ = 0;
    int forcedQuality_ = -1;
    int ceiling_ = 2;
    bool quitRequested_ = false;
};

}  // namespace eng
