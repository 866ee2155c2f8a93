/*
 * Flattens the scene trees into one list of components and hands out the same list until the
 * version changes.
 */
#include "platform/ComponentIndex.h"

#include "platform/Engine.h"

namespace eng {

namespace {
// Depth first, parents before children: A with children B and C, and D under B, gives A, B, D, C.
void collect(const Transform& t, std::vector<Ref<Component>>& out) {
    for (auto& c : t.object().components()) out.emplace_back(c.get());
    for (const Transform* child : t.children()) collect(*child, out);
}
}  // namespace

const ComponentIndex::Snapshot& ComponentIndex::all() {
    if (allVersion_ == version_ && all_) return all_;
    auto list = std::make_shared<std::vector<Ref<Component>>>();
    list->reserve(all_ ? all_->size() : 0);
    for (const Scene* s : {engine_.persistent_.get(), engine_.active_.get()})
        if (s)
            for (const Transform* root : s->roots()) collect(*root, *list);
    // A new list replaces the old one, so a snapshot someone still holds is not altered.
    all_ = std::move(list);
    allVersion_ = version_;
    return all_;
}

}  // namespace eng
