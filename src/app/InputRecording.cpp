/*
 * Writes a run's input to a text file and reads it back as a full list of frames. The first line
 * is a JSON header with the run's settings and the starting data files; after it come lines for
 * the frames where something changed, then an end line. The writer compares each frame with the
 * previous one, and the reader rebuilds the skipped frames by carrying held values forward. Both
 * sides must therefore start from the same state and agree on which values are held and which last
 * one frame. On the writer, open comes first, then frame for each frame in order, then end.
 */
#include "app/InputRecording.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace fd {

namespace {
// The reader accepts this number only, and a header without a version counts as 0 and is refused.
// Raise it when the meaning of a line changes, or old files would be replayed wrongly.
constexpr int kVersion = 1;
constexpr const char* kMagic = "fieldday recording";
// Paths relative to the data folder. Their contents travel in the header, so a replay can begin
// from the same saved state.
constexpr const char* kStartFiles[] = {"GameData", "preferences.json"};

using nlohmann::json;

// File contents may be any bytes, while JSON strings must be valid UTF-8, so they are stored as
// two lower-case digits per byte. The loop variable is unsigned on purpose: a negative char would
// give a negative index after the shift. Byte 175 gives 10 and 15, written "af".
std::string toHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Undoes toHex and accepts just what it produces: an odd length or an upper-case digit gives
// nullopt. "4a" becomes 4 * 16 + 10 = 74. An empty string is valid and yields an empty file.
std::optional<std::string> fromHex(const std::string& hex) {
    if (hex.size() % 2) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

json pointersJson(const std::vector<eng::PointerEvent>& ps) {
    json a = json::array();
    for (const auto& p : ps) a.push_back({static_cast<int>(p.type), p.id, p.x, p.y});
    return a;
}

// Throws on a type out of range, a short entry or a wrong JSON type; readRecording catches it and
// reports the line. The range is checked before the cast so that no undefined enum value gets
// through.
std::vector<eng::PointerEvent> pointersFrom(const json& a) {
    std::vector<eng::PointerEvent> out;
    for (const auto& p : a) {
        int type = p.at(0).get<int>();
        if (type < 0 || type > 2) throw std::runtime_error("a pointer's type is 0, 1 or 2");
        out.push_back({static_cast<eng::PointerEvent::Type>(type), p.at(1).get<int>(),
                       p.at(2).get<float>(), p.at(3).get<float>()});
    }
    return out;
}

// Ties a JSON key to a member of InputFrame. The writer and reader loop over the same table, so a
// key cannot differ between them.
struct Held {
    const char* name;
    float eng::InputFrame::*field;
};
constexpr Held kHeldAxes[] = {{"throttle", &eng::InputFrame::throttle},
                              {"brake", &eng::InputFrame::brake},
                              {"steer", &eng::InputFrame::steer}};
// Unlike the held axes, these flags are written only when true and are not carried over, so a
// missing key means false for that frame.
struct Flag {
    const char* name;
    bool eng::InputFrame::*field;
};
// Flags of one frame; `action` is held.
constexpr Flag kOneFrame[] = {{"back", &eng::InputFrame::back},
                              {"confirm", &eng::InputFrame::confirm},
                              {"focusUp", &eng::InputFrame::focusUp},
                              {"focusDown", &eng::InputFrame::focusDown},
                              {"focusLeft", &eng::InputFrame::focusLeft},
                              {"focusRight", &eng::InputFrame::focusRight},
                              {"focusNext", &eng::InputFrame::focusNext},
                              {"focusPrevious", &eng::InputFrame::focusPrevious},
                              {"toggleOverlay", &eng::InputFrame::toggleOverlay},
                              {"quit", &eng::InputFrame::quit},
                              {"toBackground", &eng::InputFrame::toBackground},
                              {"toForeground", &eng::InputFrame::toForeground}};
// A frame without a line of its own: what is held stays held, and it has no events.
FrameRecord carried(const FrameRecord& state, long long frame) {
    // Starts from a default record and copies only what persists, which leaves the one-frame flags
    // and both pointer lists empty. A new held value has to be copied here too, or it would drop
    // back to its default on the first frame without a line.
    FrameRecord k;
    k.frame = frame;
    k.dt = state.dt;
    k.input.throttle = state.input.throttle;
    k.input.brake = state.input.brake;
    k.input.steer = state.input.steer;
    k.input.action = state.input.action;
    k.bot = state.bot;
    k.away = state.away;
    k.width = state.width;
    k.height = state.height;
    return k;
}
}  // namespace

std::map<std::string, std::string> readStartFiles(const std::filesystem::path& dataDir) {
    std::map<std::string, std::string> files;
    for (const char* name : kStartFiles) {
        std::ifstream in(dataDir / name, std::ios::binary);
        // A missing file is left out of the map, which keeps it distinct from an existing empty
        // file, stored with empty contents.
        if (!in) continue;
        files[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

bool RecordingWriter::open(const std::filesystem::path& file, const RecordingHeader& h,
                           std::string* why) {
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) {
        if (why) *why = fmt::format("{}: cannot be written", file.string());
        return false;
    }
    path_ = file;
    // Without a positive fixed step, each frame has to carry its own dt; otherwise the header's
    // value serves for the whole run.
    variableDt_ = h.fixedDt <= 0;
    json files = json::object();
    for (const auto& [name, bytes] : h.files) files[name] = toHex(bytes);
    json head = {{"recording", kMagic},
                 {"version", kVersion},
                 {"scene", h.scene},
                 {"mode", h.mode},
                 {"level", h.level},
                 {"ads", h.ads},
                 {"seed", h.seed},
                 {"fixedDt", h.fixedDt},
                 {"autoplay", h.autoplay},
                 {"chaos", h.chaos ? json(*h.chaos) : json(nullptr)},
                 {"screen", {h.width, h.height}},
                 {"clockStart", h.clockStart},
                 {"files", files}};
    out_ << head.dump() << '\n';
    // The baseline for the first comparison. It must match the state the reader builds from the
    // header, which is why the screen size is copied: a first frame of that size needs no "screen"
    // entry.
    last_ = FrameRecord{};
    last_.width = h.width;
    last_.height = h.height;
    return true;
}

// Writes only differences from the previous frame. If the throttle goes to 1 on frame 3 and stays
// there, frame 3 gets a line and frame 4 gets none. With a variable step, "dt" is always present,
// so no frame is skipped.
void RecordingWriter::frame(const FrameRecord& f) {
    if (!out_) return;
    json line = json::object();
    if (variableDt_) line["dt"] = f.dt;
    for (const Held& a : kHeldAxes)
        if (f.input.*a.field != last_.input.*a.field) line[a.name] = f.input.*a.field;
    if (f.input.action != last_.input.action) line["action"] = f.input.action;
    for (const Flag& b : kOneFrame)
        if (f.input.*b.field) line[b.name] = true;
    if (!f.input.pointers.empty()) line["p"] = pointersJson(f.input.pointers);
    if (!f.botPointers.empty()) line["bp"] = pointersJson(f.botPointers);
    if (!(f.bot == last_.bot))
        line["bot"] = {f.bot.active ? 1 : 0, f.bot.throttle, f.bot.brake, f.bot.steer};
    if (f.away != last_.away) line["away"] = f.away;
    if (f.width != last_.width || f.height != last_.height) line["screen"] = {f.width, f.height};
    last_ = f;
    if (line.empty()) return;
    // Added after the emptiness test, since a frame number would make every line non-empty.
    line["f"] = f.frame;
    out_ << line.dump() << '\n';
    // A run that crashes keeps what it had: the recording is how it is found again.
    out_.flush();
}

// `frames` is the total count, not the last index. It is the only trace of quiet frames after the
// last written line.
void RecordingWriter::end(long long frames, int status) {
    if (!out_) return;
    out_ << json{{"end", frames}, {"status", status}}.dump() << '\n';
    out_.close();
}

// Returns the whole recording or nothing: the first bad line ends the read with its number in
// `why`, which may be null. In the result, each frame's number equals its index, and the list
// holds exactly endFrame entries.
std::optional<Recording> readRecording(const std::filesystem::path& file, std::string* why) {
    auto fail = [&](size_t line, const std::string& what) -> std::optional<Recording> {
        if (why) *why = fmt::format("{} line {}: {}", file.string(), line, what);
        return std::nullopt;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (why) *why = fmt::format("{}: cannot be opened", file.string());
        return std::nullopt;
    }
    Recording r;
    std::string text;
    size_t lineNo = 0;
    bool ended = false;
    FrameRecord state;
    try {
        while (std::getline(in, text)) {
            ++lineNo;
            if (text.empty()) continue;
            // Exceptions are switched off for parsing, so malformed text comes back as a discarded
            // value and gets the same message as valid JSON that is not an object.
            json j = json::parse(text, nullptr, false);
            if (j.is_discarded() || !j.is_object()) return fail(lineNo, "not a JSON object");
            if (lineNo == 1) {
                if (j.value("recording", "") != kMagic) return fail(1, "not a recording");
                if (j.value("version", 0) != kVersion)
                    return fail(1, fmt::format("version {} is not {}", j.value("version", 0),
                                               kVersion));
                RecordingHeader& h = r.header;
                h.scene = j.at("scene").get<std::string>();
                h.mode = j.at("mode").get<int>();
                h.level = j.at("level").get<int>();
                h.ads = j.at("ads").get<std::string>();
                h.seed = j.at("seed").get<uint64_t>();
                h.fixedDt = j.at("fixedDt").get<float>();
                h.autoplay = j.at("autoplay").get<bool>();
                if (!j.at("chaos").is_null()) h.chaos = j.at("chaos").get<uint64_t>();
                h.width = j.at("screen").at(0).get<int>();
                h.height = j.at("screen").at(1).get<int>();
                h.clockStart = j.at("clockStart").get<double>();
                for (auto& [name, hex] : j.at("files").items()) {
                    auto bytes = fromHex(hex.get<std::string>());
                    if (!bytes) return fail(1, fmt::format("file \"{}\" is not hex", name));
                    h.files[name] = *bytes;
                }
                // Seeds the carried state with the header's values, so frames before the first
                // change already have the right size and step.
                state.width = h.width;
                state.height = h.height;
                state.dt = h.fixedDt;
                continue;
            }
            if (ended) return fail(lineNo, "lines after the end");
            if (j.contains("end")) {
                r.endFrame = j.at("end").get<long long>();
                r.status = j.value("status", 0);
                // The end is a count, so it may equal the number of frames read. After a line for
                // frame 4 there are five frames: an end of 5 is accepted, 4 is refused.
                if (r.endFrame < static_cast<long long>(r.frames.size()))
                    return fail(lineNo, "the end comes before the last frame");
                ended = true;
                continue;
            }
            long long f = j.at("f").get<long long>();
            // Catches repeated frames as well as backward ones, because frame f is stored at index
            // f.
            if (f < static_cast<long long>(r.frames.size()))
                return fail(lineNo, fmt::format("frame {} is out of order", f));
            // Reads the list's size at each call, so the number is always the next free index.
            // With three frames stored and a line for frame 5, the loop adds 3 and 4, and `k` then
            // starts as frame 5.
            auto carry = [&] { return carried(state, static_cast<long long>(r.frames.size())); };
            while (static_cast<long long>(r.frames.size()) < f) r.frames.push_back(carry());
            FrameRecord k = carry();
            if (j.contains("dt")) k.dt = j.at("dt").get<double>();
            for (const Held& a : kHeldAxes)
                if (j.contains(a.name)) k.input.*a.field = j.at(a.name).get<float>();
            if (j.contains("action")) k.input.action = j.at("action").get<bool>();
            for (const Flag& b : kOneFrame)
                if (j.contains(b.name)) k.input.*b.field = j.at(b.name).get<bool>();
            if (j.contains("p")) k.input.pointers = pointersFrom(j.at("p"));
            if (j.contains("bp")) k.botPointers = pointersFrom(j.at("bp"));
            if (j.contains("bot")) {
                const json& b = j.at("bot");
                k.bot = {b.at(0).get<int>() != 0, b.at(1).get<float>(), b.at(2).get<float>(),
                         b.at(3).get<float>()};
            }
            if (j.contains("away")) k.away = j.at("away").get<double>();
            if (j.contains("screen")) {
                k.width = j.at("screen").at(0).get<int>();
                k.height = j.at("screen").at(1).get<int>();
            }
            // Has to be copied before `k` is moved into the list. One-frame events are copied too,
            // but carried leaves them behind.
            state = k;
            r.frames.push_back(std::move(k));
        }
    } catch (const std::exception& e) {
        // Missing keys, wrong types and bad pointer entries all throw, and end up here as an
        // ordinary failure.
        return fail(lineNo, e.what());
    }
    if (lineNo == 0) return fail(1, "empty file");
    // A run that died leaves no end line: it replays as far as it was written.
    if (!ended) {
        r.endFrame = static_cast<long long>(r.frames.size());
        r.status = -1;
    }
    // Fills in the quiet frames at the end: if the last line is frame 7 and the end is 10, frames
    // 8 and 9 are added with the held values.
    while (static_cast<long long>(r.frames.size()) < r.endFrame)
        r.frames.push_back(carried(state, static_cast<long long>(r.frames.size())));
    return r;
}

}  // namespace fd
