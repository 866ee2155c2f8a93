/*
 * Simulates particles and trails and turns the scene into a RenderList for drawing. beforeDestroys
 * advances the effects, and collectRender later reads their state together with renderers and
 * cameras. The scene is in world space while the list leaves in display space, which is mirrored
 * in x, so everything passes through toDisplay once. Materials load on first use and are shared by
 * name, with magenta standing in for those that cannot be found. Renderers keep cached matrices
 * that are worked out again only when a shape or its transform changes.
 */
#include "platform/render/RenderSystem.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <algorithm>
#include <cmath>

#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/Color.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Effects.h"
#include "platform/render/Renderer.h"

namespace eng {

namespace {

using nlohmann::json;

// Doubles as the mark of a missing material: hasMaterial and materialCount leave out entries of
// this color.
constexpr glm::vec4 kMissingColor{1.0f, 0.0f, 1.0f, 1.0f};
constexpr int kMaxSpawnPerFrame = 500;  // a long stall does not flood the screen

glm::mat4 mirrorX() {
    return glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1));
}

// A small generator per particle object, so a spray looks the same on every run.
float nextRandom(unsigned& state) {
    // A xorshift step. The state must not be 0, as it would then stay 0 for good.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The low 24 bits fit a float exactly, so the result runs from 0 to just below 1 and never
    // reaches 1.
    return static_cast<float>(state & 0xffffffu) / static_cast<float>(0x1000000);
}

// Applied to a point from right to left: scale, then rotation, then position, so a shape's scale
// follows its own axes.
glm::mat4 shapeMatrix(const Shape& s) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), s.position);
    m *= glm::mat4_cast(quatFromEulerDegrees(s.rotation));
    return glm::scale(m, s.scale);
}

DrawTrail trailOf(const TrailEmitter& e, const std::deque<glm::vec3>& points) {
    DrawTrail d;
    // One place more than needed, for the head that collectRender adds to the live run.
    d.points.reserve(points.size() + 1);
    for (const auto& p : points) d.points.push_back(RenderSystem::toDisplay(p));
    d.width = e.width;
    d.color = e.color;
    return d;
}

}  // namespace

RenderSystem::RenderSystem(Engine& engine)
    : engine_(engine),
      // In the order of Primitive.
      shapeNames_{"box",      "cylinder", "sphere", "cone",   "plane", "wheel",
                  "roundbox", "reel",     "fence",  "canopy", "hill"} {}

Primitive RenderSystem::addShape(std::string name, const MeshBuilder& build, ShapeLook look) {
    // The id is the index of the name about to be added. With the 11 built-in names the first
    // added shape gets 11, so names may only be appended.
    const auto id = static_cast<Primitive>(shapeNames_.size());
    shapeNames_.push_back(std::move(name));
    engine_.backend().defineShape(id, build, look);
    return id;
}

// Ages and moves the particles already in the air before adding new ones, so a new one is first
// shown at the emitter with age 0. An inactive object loses its particles at once, while one that
// only stops emitting lets them finish.
void RenderSystem::advance(ParticleObject& p, float dt) {
    auto& list = p.particles_;
    if (!p.isActiveAndEnabled()) {
        list.clear();
        p.carry_ = 0;
        return;
    }
    const float life = std::max(p.lifetime, 1e-3f);
    for (auto& q : list) {
        // Velocity changes before position, so this frame's gravity already counts in this frame's
        // move.
        q.vel.y -= p.gravity * dt;
        q.pos += q.vel * dt;
        q.age += dt;
    }
    std::erase_if(list, [&](const auto& q) { return q.age >= life; });

    // Fractions are carried between frames so that low rates still come out right. At 40 a second
    // and 0.02 s a frame adds 0.8: the first spawns none, the second reaches 1.6, spawns 1 and
    // keeps 0.6.
    p.carry_ += p.emitting ? std::max(p.rate, 0.0f) * dt : 0.0f;
    const int spawn = std::min(static_cast<int>(p.carry_), kMaxSpawnPerFrame);
    // Takes off the whole part even where the cap held some back. A carry of 2000.5 spawns 500 and
    // keeps 0.5; the other 1500 are dropped and do not arrive in later frames.
    p.carry_ -= std::floor(p.carry_);
    if (spawn <= 0) return;
    const Transform& t = p.transform();
    const glm::vec3 origin = t.position(), forward = t.forward(), right = t.right(), up = t.up();
    const float spread = glm::radians(std::clamp(p.spread, 0.0f, 180.0f));
    for (int i = 0; i < spawn; ++i) {
        // The square root keeps particles from crowding around the axis: a draw of 0.25 gives half
        // the spread angle, not a quarter.
        const float theta = spread * std::sqrt(nextRandom(p.rng_));
        const float phi = glm::two_pi<float>() * nextRandom(p.rng_);
        const glm::vec3 side = right * std::cos(phi) + up * std::sin(phi);
        const glm::vec3 dir = forward * std::cos(theta) + side * std::sin(theta);
        // Speeds vary by 15 percent either way: 3 m/s gives 2.55 up to just under 3.45.
        const float speed = p.speed * (0.85f + 0.3f * nextRandom(p.rng_));
        list.push_back({origin, dir * speed, 0.0f});
    }
}

// Grows the live run by distance and not by time, so an emitter that stands still adds nothing.
// When emission ends, a run of two points or more is kept as finished and a shorter one is
// dropped.
void RenderSystem::advance(TrailEmitter& e) {
    auto& live = e.points_;
    if (!e.isActiveAndEnabled() || !e.emitting) {
        // Stopping leaves the furrow where it is; a new start begins a new one.
        if (live.size() >= 2) e.finished_.push_back(std::move(live));
        // Needed after the move as well, since a moved-from deque is not sure to be empty.
        live.clear();
        return;
    }
    const glm::vec3 p = e.transform().position();
    if (live.empty() || glm::distance(p, live.back()) > e.minVertexDistance) live.push_back(p);
    // The oldest points go first once the cap is reached, finished runs before the live one.
    size_t total = live.size();
    // The cap covers finished and live points together.
    for (auto& f : e.finished_) total += f.size();
    while (total > e.maxPoints && !e.finished_.empty()) {
        // Finished runs go whole. With a cap of 4000, runs of 1500 and 1000 and a live one of 2000
        // make 4500; dropping the first leaves 3000 and the loop ends.
        total -= e.finished_.front().size();
        e.finished_.erase(e.finished_.begin());
    }
    while (live.size() > e.maxPoints) live.pop_front();
}

glm::mat4 RenderSystem::toDisplay(const glm::mat4& world) {
    // M W M with M = diag(-1, 1, 1, 1): the x row and the x column change sign, the corner
    // where they meet keeps it.
    glm::mat4 d = world;
    // GLM indexes by column first, so d[0][i] is the x column and d[i][0] the x row. At i = 3 the
    // row part is the translation: an object at x = 5 lands at -5. Applying it twice gives the
    // input back.
    for (int i = 1; i < 4; ++i) {
        d[0][i] = -d[0][i];
        d[i][0] = -d[i][0];
    }
    return d;
}
glm::vec3 RenderSystem::toDisplay(const glm::vec3& world) {
    return {-world.x, world.y, world.z};
}

void RenderSystem::reportOnce(const std::string& key, const std::string& line) const {
    // Has a lock of its own because material and loadMaterials call this with materialsMutex_
    // already held.
    std::lock_guard lock(reportMutex_);
    if (reported_.insert(key).second) engine_.log().errorLine(line);
}

// The caller must hold materialsMutex_; this method does not take it.
void RenderSystem::loadMaterials() const {
    if (materialsLoaded_) return;
    // Set before reading, so a missing or broken file is not opened again on every lookup.
    materialsLoaded_ = true;
    const auto file = engine_.assetsDir() / "materials.json";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        reportOnce("file", fmt::format("{}: cannot read the materials; shapes draw magenta",
                                       file.string()));
        return;
    }
    // With exceptions off, bad JSON comes back as a discarded value, which the next check catches.
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("materials") ||
        !doc["materials"].is_object()) {
        reportOnce("file", fmt::format("{}: expected {{\"materials\": {{\"name\": {{\"color\": "
                                       "\"#rrggbb\"}}, ...}}}}; shapes draw magenta",
                                       file.string()));
        return;
    }
    std::vector<std::string> bad;
    for (auto& [name, entry] : doc["materials"].items()) {
        MaterialDef def;
        bool ok =
            entry.is_object() && entry.contains("color") && parseColor(entry["color"], def.color);
        if (ok && entry.contains("texture")) {
            // A texture that is not a string rejects the whole entry, even if its color was good.
            ok = entry["texture"].is_string();
            if (ok) def.texture = entry["texture"].get<std::string>();
        }
        if (ok)
            materials_[name] = def;
        else
            bad.push_back(name);
    }
    // Bad entries are gathered into one message, and the good ones around them still load.
    if (!bad.empty())
        reportOnce("file", fmt::format("{}: materials {} need a \"color\" (\"#rrggbb[aa]\" or "
                                       "[r, g, b, a]) and an optional \"texture\" path; they draw "
                                       "magenta",
                                       file.string(), fmt::join(bad, ", ")));
}

// collectRenderer keeps a pointer to the returned entry from frame to frame, so entries must stay
// where they are once handed out.
const MaterialDef& RenderSystem::material(const std::string& name) const {
    std::lock_guard lock(materialsMutex_);
    loadMaterials();
    if (auto it = materials_.find(name); it != materials_.end()) return it->second;
    reportOnce("material:" + name,
               fmt::format("no material \"{}\" in materials.json; it draws magenta", name));
    // Cached under its own name so the next lookup is quiet and quick.
    return materials_[name] = MaterialDef{kMissingColor, {}};
}

bool RenderSystem::hasMaterial(const std::string& name) const {
    std::lock_guard lock(materialsMutex_);
    loadMaterials();
    auto it = materials_.find(name);
    // A name that failed in material() is in the map too, so being found is not enough and the
    // color has to be checked.
    return it != materials_.end() && it->second.color != kMissingColor;
}

size_t RenderSystem::materialCount() const {
    std::lock_guard lock(materialsMutex_);
    loadMaterials();
    return static_cast<size_t>(std::count_if(materials_.begin(), materials_.end(), [](auto& kv) {
        return kv.second.color != kMissingColor;
    }));
}

// The first active camera tagged MainCamera wins; failing that the first active one, and null if
// there is none.
Camera* RenderSystem::mainCamera() const {
    Camera* first = nullptr;
    for (Camera* cam : engine_.componentsOf<Camera>()) {
        if (!cam->isActiveAndEnabled()) continue;
        if (cam->object().tag == "MainCamera") return cam;
        if (!first) first = cam;
    }
    return first;
}

void RenderSystem::beforeDestroys(float dt) {
    // Under the game's pause a spray hangs where it is.
    if (!engine_.effectsPaused())
        for (ParticleObject* p : engine_.componentsOf<ParticleObject>()) advance(*p, dt);
    // Trails are not held back by the pause, as they depend on movement alone.
    for (TrailEmitter* e : engine_.componentsOf<TrailEmitter>())
        if (!componentAs<ParticleObject>(e)) advance(*e);
}

void RenderSystem::collectRenderer(Renderer& r, std::uint64_t pass, RenderList& out) {
    const Transform& t = r.transform();
    const glm::mat4& world = t.worldMatrixInPass(pass);
    const std::uint64_t stamp = t.worldStamp();
    if (r.shapes.empty()) {
        // A renderer without shapes is its object's own unit box.
        if (!r.reportedNoShapes_) {
            // Spares building the path and message on every frame. The flag is cleared once shapes
            // appear, though reportOnce still prints only one line per path.
            r.reportedNoShapes_ = true;
            reportOnce("none:" + r.object().path(),
                       fmt::format("{}#Renderer has no shapes; it draws a magenta box",
                                   r.object().path()));
        }
        DrawMesh d;
        d.primitive = Shape{}.primitive;
        d.world = toDisplay(world * shapeMatrix(Shape{}));
        d.color = kMissingColor * r.color;
        d.shadow = r.shadow;
        out.meshes.push_back(std::move(d));
        return;
    }
    r.reportedNoShapes_ = false;
    // Filled by the first shape with an old stamp, so a renderer that did not move skips the
    // conversion altogether.
    std::optional<glm::mat4> shown;
    // A change in the number of shapes resets every entry, as indexes may no longer match; edits
    // in place are caught one by one below.
    if (r.drawCache_.size() != r.shapes.size()) r.drawCache_.assign(r.shapes.size(), {});
    for (size_t i = 0; i < r.shapes.size(); ++i) {
        const Shape& s = r.shapes[i];
        Renderer::DrawCache& cache = r.drawCache_[i];
        // Looked up again only when the name changes, which keeps the lock and the map search out
        // of most frames.
        if (!cache.def || cache.material != s.material.name) {
            cache.def = &material(s.material.name);
            cache.material = s.material.name;
        }
        // A fresh cache holds the matrix of a shape at rest, which is the identity.
        if (cache.position != s.position || cache.rotation != s.rotation ||
            cache.scale != s.scale) {
            cache.position = s.position;
            cache.rotation = s.rotation;
            cache.scale = s.scale;
            cache.local = toDisplay(shapeMatrix(s));
            // Forces the product below to be made again although the object did not move. This
            // relies on 0 not being a stamp in use.
            cache.worldStamp = 0;
        }
        // Most objects stand still: their shapes keep last frame's matrix.
        if (cache.worldStamp != stamp) {
            if (!shown) shown = toDisplay(world);
            // M W L M = (M W M)(M L M), as M M = 1: one product per shape.
            cache.world = *shown * cache.local;
            cache.worldStamp = stamp;
        }
        DrawMesh d;
        d.primitive = s.primitive;
        d.world = cache.world;
        d.color = cache.def->color * r.color;
        d.texture = cache.def->texture;
        d.shadow = r.shadow;
        out.meshes.push_back(std::move(d));
    }
}

void RenderSystem::collectRender(RenderList& out) {
    // What earlier systems wrote is in world space; it turns into display space with ours.
    const size_t meshes0 = out.meshes.size(), particles0 = out.particles.size();
    const size_t trails0 = out.trails.size(), gizmos0 = out.gizmos.size();
    for (size_t i = 0; i < meshes0; ++i) out.meshes[i].world = toDisplay(out.meshes[i].world);
    for (size_t i = 0; i < particles0; ++i)
        out.particles[i].position = toDisplay(out.particles[i].position);
    for (size_t i = 0; i < trails0; ++i)
        for (auto& p : out.trails[i].points) p = toDisplay(p);
    for (size_t i = 0; i < gizmos0; ++i) out.gizmos[i].world = toDisplay(out.gizmos[i].world);

    // At least 1, so that a window of zero size cannot cause a division by zero in the aspect.
    const float screenW = static_cast<float>(std::max(1, engine_.backend().screenWidth()));
    const float screenH = static_cast<float>(std::max(1, engine_.backend().screenHeight()));
    const glm::mat4 flipForward = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));

    // Nothing moves while the list is made, so each transform's world matrix is worked out
    // once however many renderers sit below it.
    const std::uint64_t pass = Transform::passNumber();
    // Last frame's count is the guess for this one, which saves growing the list step by step.
    out.meshes.reserve(out.meshes.size() + lastMeshes_);
    for (Renderer* r : engine_.componentsOf<Renderer>())
        if (r->isActiveAndEnabled()) collectRenderer(*r, pass, out);
    lastMeshes_ = out.meshes.size() - meshes0;

    for (Camera* cam : engine_.componentsOf<Camera>()) {
        if (!cam->isActiveAndEnabled() || componentAs<Renderer>(cam)) continue;
        const Transform& t = cam->transform();
        // Built from position and rotation only, so a scale on the camera's object does not
        // distort the view.
        const glm::mat4 pose =
            glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
        DrawCamera d;
        // The camera looks along its +z; GL's view looks along -z.
        d.view = flipForward * glm::inverse(pose) * mirrorX();
        d.position = toDisplay(t.position());
        d.viewport = cam->viewport;
        // The shape of the camera's own part of the screen: half the width of 1920x1080 gives 960
        // / 1080, about 0.89.
        const float aspect = (screenW * std::max(cam->viewport.z, 1e-3f)) /
                             (screenH * std::max(cam->viewport.w, 1e-3f));
        const float nearClip = std::max(cam->nearClip, 1e-3f);
        // Keeps far beyond near, as equal planes would divide by zero in the projection: near 0.3
        // with far 0.1 becomes 0.303.
        const float farClip = std::max(cam->farClip, nearClip * 1.01f);
        d.projection = glm::perspective(glm::radians(std::clamp(cam->fieldOfView, 1.0f, 179.0f)),
                                        aspect, nearClip, farClip);
        d.clearColor = cam->clearColor;
        d.depth = cam->depth;
        out.cameras.push_back(d);
    }

    for (ParticleObject* p : engine_.componentsOf<ParticleObject>()) {
        if (!p->isActiveAndEnabled() || componentAs<Renderer>(p) || componentAs<Camera>(p))
            continue;
        // The same floor as in advance, here to keep the fade from dividing by zero.
        const float life = std::max(p->lifetime, 1e-3f);
        for (const auto& q : p->particles_) {
            glm::vec4 color = p->color;
            // At age 0.2 of 0.8 s the alpha is 0.75 of the color's own.
            color.w *= 1.0f - std::clamp(q.age / life, 0.0f, 1.0f);  // fades out as it ages
            out.particles.push_back({toDisplay(q.pos), p->size, color});
        }
    }

    for (TrailEmitter* e : engine_.componentsOf<TrailEmitter>()) {
        if (!e->isActiveAndEnabled() || componentAs<Renderer>(e) || componentAs<Camera>(e) ||
            componentAs<ParticleObject>(e))
            continue;
        // Finished runs need no length check, as advance keeps none under two points.
        for (const auto& f : e->finished_) out.trails.push_back(trailOf(*e, f));
        // Also guards the back() call below, which needs at least one point.
        if (e->points_.empty()) continue;
        DrawTrail live = trailOf(*e, e->points_);
        // The live run reaches all the way to the emitter.
        const glm::vec3 head = e->transform().position();
        // Skipped when the emitter stands on its last point, which would add a segment of no
        // length.
        if (glm::distance(head, e->points_.back()) > 1e-4f) live.points.push_back(toDisplay(head));
        // A run with a single point has no line to draw yet.
        if (live.points.size() >= 2) out.trails.push_back(std::move(live));
    }
    // Converted in place, so the direction has to arrive in world space.
    out.lightDirection = toDisplay(out.lightDirection);
    // Lower depth draws first and higher depth over it; the stable sort keeps cameras of equal
    // depth in the order they were collected.
    std::stable_sort(out.cameras.begin(), out.cameras.end(),
                     [](const DrawCamera& a, const DrawCamera& b) { return a.depth < b.depth; });
}

}  // namespace eng
