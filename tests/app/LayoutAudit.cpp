#include "LayoutAudit.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/sdl/FontAtlas.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace fd::test {

namespace {

using eng::ScreenRect;
using eng::SceneObject;

constexpr float kSlack = 1.0f;  // pixels: rounding, never a visible overlap

ScreenRect intersect(const ScreenRect& a, const ScreenRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
ScreenRect unite(const ScreenRect& a, const ScreenRect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}
bool overlaps(const ScreenRect& a, const ScreenRect& b) {
    ScreenRect i = intersect(a, b);
    return i.w > kSlack && i.h > kSlack;
}
bool inside(const ScreenRect& in, const ScreenRect& out) {
    return in.x >= out.x - kSlack && in.y >= out.y - kSlack &&
           in.x + in.w <= out.x + out.w + kSlack && in.y + in.h <= out.y + out.h + kSlack;
}
std::string str(const ScreenRect& r) {
    return fmt::format("({:.0f},{:.0f} {:.0f}x{:.0f})", r.x, r.y, r.w, r.h);
}

const SceneObject* parentOf(const SceneObject* o) {
    auto* p = o->transform().parent();
    return p ? &p->object() : nullptr;
}
bool under(const SceneObject* o, const SceneObject* root) {
    for (; o; o = parentOf(o))
        if (o == root) return true;
    return false;
}
bool takesPointer(const SceneObject& o) {
    for (const auto& c : o.components())
        if (dynamic_cast<const eng::PointerHandler*>(c.get()) && c->isActiveAndEnabled())
            return true;
    return false;
}
// A group that draws nothing of its own and holds only shapes: the parts of one picture.
bool plainGroup(const SceneObject& o) {
    if (!o.getComponent<eng::RectTransform>() || o.getComponent<eng::Canvas>()) return false;
    bool plain = true;
    auto check = [&](const SceneObject& x) {
        if (x.getComponent<eng::Text>() || takesPointer(x) || x.getComponent<eng::Canvas>())
            plain = false;
    };
    check(o);
    if (o.getComponent<eng::Image>()) return false;
    std::vector<const SceneObject*> todo{&o};
    while (!todo.empty() && plain) {
        const SceneObject* x = todo.back();
        todo.pop_back();
        check(*x);
        for (auto* c : x->transform().children()) todo.push_back(&c->object());
    }
    return plain;
}
const SceneObject* pictureOf(const SceneObject* shape) {
    const SceneObject* root = nullptr;
    for (auto* p = parentOf(shape); p && plainGroup(*p); p = parentOf(p)) root = p;
    return root;
}

struct Element {
    const SceneObject* object;
    const char* kind;
    ScreenRect rect;                // the whole of it
    std::vector<ScreenRect> parts;  // what is drawn: a frame's bars, not the hole inside
    int first, last;                // drawing order of its first and last item
    std::string text;
    bool hidden = false;
};
struct Drawn {
    ScreenRect rect;
    int order;
    float alpha;
    bool lone;  // a shape of its own: not a control, nor part of a picture
};
bool touches(const Element& a, const Element& b) {
    for (const ScreenRect& p : a.parts)
        for (const ScreenRect& q : b.parts)
            if (overlaps(p, q)) return true;
    return false;
}

}  // namespace

std::vector<std::string> LayoutAudit::faults(eng::Engine& engine) const {
    eng::RenderList list;
    engine.ui().collectRender(list);
    const float sw = static_cast<float>(engine.ui().screenWidth());
    const float sh = static_cast<float>(engine.ui().screenHeight());
    const ScreenRect screen{0, 0, sw, sh};

    std::vector<Element> elements;
    std::map<const SceneObject*, size_t> pictures;
    std::map<const SceneObject*, Drawn> images;  // each widget's image, as drawn
    for (size_t i = 0; i < list.ui.size(); ++i) {
        const eng::DrawUiItem& it = list.ui[i];
        const SceneObject* o = it.source;
        if (!o || (bannerRoot && under(o, bannerRoot))) continue;
        ScreenRect r = it.clipped ? intersect(it.rect, it.clip) : it.rect;
        int order = static_cast<int>(i);
        if (it.kind == eng::DrawUiItem::Kind::Text) {
            if (it.color.w < 0.05f || it.text.find_first_not_of(" \n") == std::string::npos)
                continue;
            std::vector<eng::GlyphQuad> quads;
            font.layout(it.text, it.fontSize, it.rect, it.align, quads);
            ScreenRect ink{};
            for (const auto& q : quads) ink = unite(ink, {q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0});
            if (it.clipped) ink = intersect(ink, it.clip);
            if (ink.w <= 0 || ink.h <= 0) continue;
            elements.push_back({o, "text", ink, {ink}, order, order, it.text});
            continue;
        }
        if (r.w <= 0 || r.h <= 0) continue;
        Drawn d{r, order, it.color.w, false};
        if (takesPointer(*o)) {
            elements.push_back({o, "control", r, {r}, order, order, ""});
        } else if (const SceneObject* pic = pictureOf(o);
                   pic || (!it.sprite.empty() && !inside(screen, r))) {
            // A drawn picture or an icon; a screen-filling sprite is a backdrop.
            if (!pic) pic = o;
            auto [at, fresh] = pictures.try_emplace(pic, elements.size());
            if (fresh) elements.push_back({pic, "picture", r, {}, order, order, ""});
            Element& e = elements[at->second];
            e.rect = unite(e.rect, r);
            e.parts.push_back(r);
            e.last = order;
        } else {
            d.lone = true;
        }
        images[o] = d;
    }

    // What each text or control sits on: its own image (a label's bubble) or the nearest
    // one up its parents. A lone shape that holds something a player reads is a panel, and
    // is read as a whole; one filling the screen is a backdrop.
    std::map<const SceneObject*, const SceneObject*> holder;
    size_t needed = elements.size();
    for (size_t a = 0; a < needed; ++a) {
        const Element& e = elements[a];
        const SceneObject* p = e.object;
        if (e.kind != std::string("text") || !images.count(p))
            for (p = parentOf(p); p && !images.count(p); p = parentOf(p)) {
            }
        if (!p) continue;
        holder[e.object] = p;
        const Drawn& d = images[p];
        if (!d.lone || inside(screen, d.rect) || pictures.count(p)) continue;
        auto [at, fresh] = pictures.try_emplace(p, elements.size());
        if (fresh) elements.push_back({p, "panel", d.rect, {d.rect}, d.order, d.order, ""});
    }

    auto isPanel = [&](const SceneObject* o) {
        auto at = pictures.find(o);
        return at != pictures.end() && elements[at->second].kind == std::string("panel");
    };
    std::vector<std::string> out;
    auto name = [](const Element& e) { return fmt::format("{} {}", e.kind, e.object->path()); };

    // A shape drawn over a needed thing hides it whole (a modal panel) or keeps off it.
    for (Element& e : elements) {
        for (const auto& [o, s] : images) {
            if (!s.lone || s.alpha < 0.5f || s.order < e.last || under(o, e.object)) continue;
            if (inside(e.rect, s.rect)) {
                e.hidden = true;
                break;
            }
        }
        if (e.hidden) continue;
        for (const auto& [o, s] : images) {
            if (!s.lone || s.alpha < 0.5f || s.order < e.last || under(o, e.object) ||
                !overlaps(e.rect, s.rect) || isPanel(o))
                continue;
            if (e.kind == std::string("panel") && inside(s.rect, e.rect)) continue;  // on it
            out.push_back(fmt::format("{} {} is partly under shape {} {}", name(e), str(e.rect),
                                      o->path(), str(s.rect)));
        }
    }

    for (size_t a = 0; a < elements.size(); ++a) {
        const Element& e = elements[a];
        if (e.hidden) continue;
        const bool panel = e.kind == std::string("panel");
        if (!inside(e.rect, screen))
            out.push_back(fmt::format("{} {} leaves the screen", name(e), str(e.rect)));
        if (banner && !panel)
            for (const ScreenRect& p : e.parts)
                if (overlaps(p, *banner)) {
                    out.push_back(fmt::format("{} {} is under the banner", name(e), str(p)));
                    break;
                }
        // A button holds its label, a panel its texts and buttons; a picture (a frame round a
        // card, a pointing hand) may reach out.
        if (auto h = holder.find(e.object); h != holder.end() && e.kind != std::string("picture"))
            if (const Drawn& d = images[h->second]; !inside(e.rect, d.rect))
                out.push_back(fmt::format("{} {} spills out of {} {}", name(e), str(e.rect),
                                          h->second->path(), str(d.rect)));
        for (size_t b = a + 1; b < elements.size(); ++b) {
            const Element& f = elements[b];
            if (f.hidden || under(e.object, f.object) || under(f.object, e.object)) continue;
            if (!touches(e, f)) continue;
            // A panel holds what is drawn wholly on it, its own or not (a strip over a window).
            auto holds = [](const Element& panel, const Element& on) {
                return panel.kind == std::string("panel") && on.first > panel.last &&
                       inside(on.rect, panel.rect);
            };
            if (holds(e, f) || holds(f, e)) continue;
            // A text drawn right under the same text is its shadow.
            if (!e.text.empty() && e.text == f.text && f.first == e.last + 1) continue;
            out.push_back(fmt::format("{} {} overlaps {} {}", name(e), str(e.rect), name(f),
                                      str(f.rect)));
        }
    }
    return out;
}

}  // namespace fd::test
