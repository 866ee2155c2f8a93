#pragma once
// A recording of every input of a run, with the frame it arrived at: enough to play the run
// again and end in the same saved record. The file is JSON lines (docs/recording.md): a header
// with what the run started from (options, seeds, screen, clock, the data folder's files),
// then one line per frame that had input, then an end line.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backend.h"

namespace fd {

struct RecordingHeader {
    // The options that shape the game.
    std::string scene;
    int mode = 0, level = 0;
    std::string ads;
    uint64_t seed = 1;
    float fixedDt = 0;  // 0: each frame has its own time (a window)
    bool autoplay = false;
    std::optional<uint64_t> chaos;
    int width = 1280, height = 720;
    double clockStart = 0;  // the time of day the run began, seconds since the epoch
    // The data folder's files at the start (GameData, preferences.json), by name.
    std::map<std::string, std::string> files;
};

// The driving inputs of the bot, held until changed.
struct BotAxes {
    bool active = false;
    float throttle = 0, brake = 0, steer = 0;
    bool operator==(const BotAxes&) const = default;
};

struct FrameRecord {
    long long frame = 0;
    double dt = 0;  // real seconds of this frame (runs without a fixed frame time)
    eng::InputFrame input;  // what the platform gave, after its poll
    std::vector<eng::PointerEvent> botPointers;
    BotAxes bot;
    double away = 0;  // the clock's total time away so far
    int width = 0, height = 0;
};

class RecordingWriter {
  public:
    // Opens the file; false with *why when it cannot.
    bool open(const std::filesystem::path& file, const RecordingHeader& header, std::string* why);
    bool isOpen() const { return out_.is_open(); }
    // Writes what changed since the last frame written (nothing when nothing did).
    void frame(const FrameRecord& f);
    void end(long long frames, int status);
    const std::filesystem::path& path() const { return path_; }

  private:
    std::ofstream out_;
    std::filesystem::path path_;
    FrameRecord last_;
    bool variableDt_ = false;
};

struct Recording {
    RecordingHeader header;
    std::vector<FrameRecord> frames;  // one per frame, 0 to endFrame - 1
    long long endFrame = 0;
    int status = 0;  // the exit status of the recorded run
};

// Reads a whole recording; nothing with *why (file, line and what is wrong) when it is not one.
std::optional<Recording> readRecording(const std::filesystem::path& file, std::string* why);

// The data folder's files a recording starts from.
std::map<std::string, std::string> readStartFiles(const std::filesystem::path& dataDir);

}  // namespace fd
