#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace fd {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = FD_ASSETS_DIR;

// The SoundManager fields that name a clip.
const char* const kSoundManagerClips[] = {
    "objectiveSound",   "win", "cock", "cow", "dance", "buttonClick", "selected", "cropDone",
    "grainCollectSound"};

struct ClipUse {
    std::string where;  // scene file, for the failure message
    bool loop = false;
};

void collect(const nlohmann::json& j, const std::string& scene,
             std::multimap<std::string, ClipUse>& out, int& audioSources, int& soundManagers) {
    if (j.is_object()) {
        const auto type = j.find("type");
        if (type != j.end() && type->is_string()) {
            if (*type == "AudioSource") {
                ++audioSources;
                const auto clip = j.find("clip");
                if (clip != j.end() && clip->is_string() && !clip->get<std::string>().empty())
                    out.emplace(clip->get<std::string>(), ClipUse{scene, j.value("loop", false)});
            } else if (*type == "SoundManager") {
                ++soundManagers;
                for (const char* field : kSoundManagerClips) {
                    const auto clip = j.find(field);
                    if (clip != j.end() && clip->is_string() && !clip->get<std::string>().empty())
                        out.emplace(clip->get<std::string>(), ClipUse{scene, false});
                }
            }
        }
        for (const auto& [key, value] : j.items())
            collect(value, scene, out, audioSources, soundManagers);
    } else if (j.is_array()) {
        for (const auto& value : j) collect(value, scene, out, audioSources, soundManagers);
    }
}

struct Refs {
    std::multimap<std::string, ClipUse> clips;
    int audioSources = 0, soundManagers = 0;
};

Refs sceneClipRefs() {
    Refs r;
    for (const auto& f : fs::directory_iterator(kAssets / "scenes")) {
        if (f.path().extension() != ".json") continue;
        std::ifstream in(f.path());
        collect(nlohmann::json::parse(in), f.path().filename().string(), r.clips, r.audioSources,
                r.soundManagers);
    }
    return r;
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}

struct Wav {
    std::string error;  // empty when the file is a usable clip
    uint32_t rate = 0;
    std::vector<int16_t> samples;
};

Wav bad(std::string why) {
    Wav w;
    w.error = std::move(why);
    return w;
}

// Walks the RIFF chunks the way a loader would; any inconsistency is an error.
Wav readWav(const fs::path& path) {
    Wav w;
    std::ifstream in(path, std::ios::binary);
    if (!in) return bad("cannot open " + path.string());
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto tag = [&](size_t at, const char* t) {
        return b.size() >= at + 4 && std::equal(t, t + 4, b.begin() + at);
    };
    if (!tag(0, "RIFF") || !tag(8, "WAVE")) return bad("not a RIFF/WAVE file");
    if (le32(b, 4) + 8 != b.size()) return bad("RIFF size disagrees with the file size");
    bool fmt = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = le32(b, at + 4);
        const size_t body = at + 8;
        if (body + size > b.size()) return bad("chunk runs past the end of the file");
        if (tag(at, "fmt ")) {
            if (size < 16) return bad("short fmt chunk");
            const uint16_t format = le16(b, body), channels = le16(b, body + 2),
                           bits = le16(b, body + 14);
            w.rate = le32(b, body + 4);
            if (format != 1) return bad("not PCM, format " + std::to_string(format));
            if (channels != 1) return bad("not mono: " + std::to_string(channels) + " channels");
            if (bits != 16) return bad("not 16 bit: " + std::to_string(bits));
            if (w.rate < 8000 || w.rate > 48000)
                return bad("odd sample rate " + std::to_string(w.rate));
            if (le16(b, body + 12) != 2 || le32(b, body + 8) != w.rate * 2)
                return bad("byte rate or block align wrong");
            fmt = true;
        } else if (tag(at, "data")) {
            if (!fmt) return bad("data before fmt");
            if (size == 0 || size % 2)
                return bad("data chunk of " + std::to_string(size) + " bytes");
            w.samples.resize(size / 2);
            for (size_t i = 0; i < w.samples.size(); ++i)
                w.samples[i] = int16_t(le16(b, body + 2 * i));
            return w;
        }
        at = body + size + (size & 1);
    }
    return bad("no data chunk");
}

// Every clip a scene asks for exists as a mono 16-bit PCM WAV that plays for a sane time and is
// not silent: the mixer would otherwise play nothing, without a word.
TEST(AudioAssets, EveryClipTheScenesNameIsAPlayableWav) {
    const Refs refs = sceneClipRefs();
    // Guards the walk itself: finding nothing would pass vacuously.
    ASSERT_GT(refs.audioSources, 0);
    ASSERT_GT(refs.soundManagers, 0);
    ASSERT_FALSE(refs.clips.empty());
    for (auto it = refs.clips.begin(); it != refs.clips.end();
         it = refs.clips.upper_bound(it->first)) {
        const std::string& name = it->first;
        SCOPED_TRACE(name + " (named in " + it->second.where + ")");
        const Wav w = readWav(kAssets / "audio" / (name + ".wav"));
        ASSERT_EQ(w.error, "");
        const double seconds = double(w.samples.size()) / w.rate;
        EXPECT_GT(seconds, 0.01);
        EXPECT_LT(seconds, 15.0);
        int peak = 0;
        for (int16_t s : w.samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 32767 / 20) << "practically silent";
    }
}

// A looping source wraps from the last sample straight to the first. If the clip wasn't built
// to loop, the wave breaks there: a click on every pass. The bend across the join (second
// difference, which also catches a kink where the values happen to match) must be no sharper
// than the sharpest one inside the clip.
TEST(AudioAssets, LoopedClipsJoinWithoutAClick) {
    const Refs refs = sceneClipRefs();
    int looped = 0;
    for (const auto& [name, use] : refs.clips) {
        if (!use.loop) continue;
        ++looped;
        SCOPED_TRACE(name);
        const Wav w = readWav(kAssets / "audio" / (name + ".wav"));
        ASSERT_EQ(w.error, "");
        const auto& s = w.samples;
        const size_t n = s.size();
        ASSERT_GT(n, 3u);
        auto bend = [&](size_t i) {  // at sample i, wrapping
            return std::abs(s[i % n] - 2 * s[(i + n - 1) % n] + s[(i + n - 2) % n]);
        };
        int inside = 0;
        for (size_t i = 2; i < n; ++i) inside = std::max(inside, bend(i));
        EXPECT_LE(std::max(bend(n), bend(n + 1)), inside);
    }
    EXPECT_GT(looped, 0);
}

}  // namespace
}  // namespace fd
