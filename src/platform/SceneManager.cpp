/*
 * Turns scene requests into a running scene in two stages: request() gets the parsed JSON, on a
 * worker or at once, and leaves it in pending_; takeOverIfReady() later builds the scene and swaps
 * it in. loadNow() does both stages in one call and goes past pending_. One request is held at a
 * time, and a newer one replaces it. Parses that built without errors stay in parsedFiles_ and are
 * reused while the file's time and size stay the same.
 */
#include "platform/SceneManager.h"

#include <fmt/format.h>

#include <chrono>
#include <fstream>

#include "platform/Engine.h"
#include "platform/SceneLoader.h"

namespace eng {

SceneManager::SceneManager(Engine& engine, std::vector<BuildEntry> buildList)
    : engine_(engine), buildList_(std::move(buildList)) {}

SceneManager::~SceneManager() {
    if (pending_) pending_->parsed.wait();
}

int SceneManager::indexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return static_cast<int>(i);
    return -1;
}

SceneManager::Stamp SceneManager::stampOf(const std::filesystem::path& file) {
    std::error_code ec;
    Stamp s;
    s.written = std::filesystem::last_write_time(file, ec);
    // A file that cannot be examined gets the empty stamp, which parsedBefore() never matches and
    // takeOver() never stores.
    if (ec) return {};
    s.size = std::filesystem::file_size(file, ec);
    return ec ? Stamp{} : s;
}

SceneManager::Parsed SceneManager::parseFile(const std::filesystem::path& file) {
    Parsed out;
    out.file = file;
    out.stamp = stampOf(file);  // before reading, so a write meanwhile shows next time
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out.error = fmt::format("{}: cannot be opened", file.string());
        return out;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value and is reported through
    // error, like a file that cannot be opened.
    auto doc = std::make_shared<nlohmann::json>(nlohmann::json::parse(in, nullptr, false));
    if (doc->is_discarded()) out.error = fmt::format("{}: is not valid JSON", file.string());
    out.doc = std::move(doc);
    return out;
}

std::shared_ptr<const nlohmann::json> SceneManager::parsedBefore(
    const std::filesystem::path& file, const Stamp& stamp) const {
    auto it = parsedFiles_.find(file);
    if (it == parsedFiles_.end() || stamp == Stamp{} || !(it->second.stamp == stamp))
        return nullptr;
    return it->second.doc;
}

SceneManager::Parsed SceneManager::parseOrReuse(const std::filesystem::path& file) const {
    Stamp stamp = stampOf(file);
    if (auto doc = parsedBefore(file, stamp)) return Parsed{std::move(doc), {}, file, stamp};
    return parseFile(file);
}

bool SceneManager::request(int index, bool background) {
    if (index < 0 || index >= static_cast<int>(buildList_.size())) {
        engine_.log().error("scene {} is not in the build list", index);
        return false;
    }
    auto file = engine_.assetsDir() / "scenes" / buildList_[index].file;
    std::shared_future<Parsed> parsed;
    // A scene loaded before and not changed since is not read again.
    auto before = parsedBefore(file, stampOf(file));
    if (background && !deterministic_ && !before) {
        // The worker gets its own copy of the path and calls a static function, so it shares no
        // member with the calling thread.
        parsed = std::async(std::launch::async, [file] { return parseFile(file); }).share();
    } else {
        // A promise fulfilled here gives a future that is already ready, so takeOverIfReady()
        // treats both cases alike and the scene still changes there, not inside this call.
        std::promise<Parsed> p;
        p.set_value(before ? Parsed{before, {}, file, stampOf(file)} : parseFile(file));
        parsed = p.get_future().share();
    }
    // A replaced request is waited for and then dropped: it counts neither as completed nor as
    // failed.
    if (pending_) pending_->parsed.wait();
    pending_ = Pending{index, std::move(parsed)};
    return true;
}

bool SceneManager::loadScene(std::string_view name) {
    int i = indexOf(name);
    if (i < 0) {
        engine_.log().error("scene \"{}\" is not in the build list", name);
        return false;
    }
    return request(i, false);
}
bool SceneManager::loadScene(int buildIndex) {
    return request(buildIndex, false);
}
bool SceneManager::loadSceneAsync(std::string_view name) {
    int i = indexOf(name);
    if (i < 0) {
        engine_.log().error("scene \"{}\" is not in the build list", name);
        return false;
    }
    return request(i, true);
}
bool SceneManager::loadSceneAsync(int buildIndex) {
    return request(buildIndex, true);
}

Scene* SceneManager::activeScene() const {
    return engine_.activeScene();
}

bool SceneManager::takeOver(int index, const Parsed& parsed, std::string* why) {
    const BuildEntry& entry = buildList_[index];
    std::vector<std::string> errors;
    if (!parsed.error.empty()) errors.push_back(parsed.error);
    auto scene = engine_.newScene(entry.name, index);
    // After a parse error doc may be null, so the build is skipped.
    if (errors.empty()) errors = engine_.loader().build(*parsed.doc, *scene, entry.file);
    // Only a sound scene is kept for the next load: a refused one is read again then.
    if (errors.empty() && parsed.stamp != Stamp{}) parsedFiles_[parsed.file] = parsed;
    if (!errors.empty()) {
        std::string msg = fmt::format("scene \"{}\" refused: {}", entry.name, errors.front());
        if (errors.size() > 1) msg += fmt::format(" (and {} more problems)", errors.size() - 1);
        engine_.log().error("{}", msg);
        if (why) *why = msg;
        return false;
    }
    engine_.replaceActiveScene(std::move(scene));
    ++loadsCompleted_;
    return true;
}

void SceneManager::takeOverIfReady() {
    if (!pending_) return;
    auto& f = pending_->parsed;
    // A zero wait only asks whether the parse is done. In deterministic mode the check is skipped
    // and get() below blocks instead.
    if (!deterministic_ && f.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    // pending_ is emptied before the scene is built, so that a request made during the takeover is
    // not wiped out by the reset.
    Pending p = std::move(*pending_);
    pending_.reset();
    std::string why;
    if (!takeOver(p.index, p.parsed.get(), &why)) {
        // Failures are counted here only: one in loadNow() reaches its caller through why,
        // although a success there does add to loadsCompleted_.
        ++loadsFailed_;
        lastFailure_ = why;
    }
}

bool SceneManager::loadNow(std::string_view name, std::string* why) {
    int i = indexOf(name);
    if (i < 0) {
        if (why) *why = fmt::format("scene \"{}\" is not in the build list", name);
        return false;
    }
    // A request already waiting in pending_ is left alone and still takes over later.
    return takeOver(i, parseOrReuse(engine_.assetsDir() / "scenes" / buildList_[i].file), why);
}

}  // namespace eng
