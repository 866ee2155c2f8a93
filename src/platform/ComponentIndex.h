#pragma once
// The components of the running scenes (the persistent one first) in hierarchy order, and
// per type, kept between frames so that the per-frame passes do not walk the whole scene
// tree. Every change of the scenes' structure (objects made, destroyed, re-parented or moved
// between scenes, components added or removed, a scene taking over) marks it stale; it is
// rebuilt when next asked for. Being shown, hidden, enabled or disabled is no structural
// change: the passes test that themselves, as they would on a walk.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TypeId.h"

namespace eng {

class Engine;

// The components of one type, as T*. Valid until the structure next changes: walk it only
// where no game hook can run.
template <class T>
class ComponentRange {
  public:
    class Iterator {
      public:
        explicit Iterator(Component* const* at) : at_(at) {}
        T* operator*() const { return static_cast<T*>(*at_); }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator!=(const Iterator& o) const { return at_ != o.at_; }

      private:
        Component* const* at_;
    };
    explicit ComponentRange(const std::vector<Component*>& items) : items_(items) {}
    Iterator begin() const { return Iterator(items_.data()); }
    Iterator end() const { return Iterator(items_.data() + items_.size()); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

  private:
    const std::vector<Component*>& items_;
};

class ComponentIndex {
  public:
    using Snapshot = std::shared_ptr<const std::vector<Ref<Component>>>;

    explicit ComponentIndex(Engine& engine) : engine_(engine) {}

    void structureChanged() { ++version_; }
    std::uint64_t version() const { return version_; }

    // Every component, destroyed-but-not-yet-removed ones too. The snapshot stays whole
    // while hooks change the scenes; its Refs tell what has gone since.
    const Snapshot& all();

    // The components that are a T (subclasses too), in the same order.
    template <class T>
    ComponentRange<T> of() {
        static_assert(std::is_base_of_v<Component, T>);
        return ComponentRange<T>(kind(typeIdOf<T>(), [](Component* c) {
            return componentAs<T>(c) != nullptr;
        }));
    }

  private:
    struct Kind {
        std::uint64_t version = ~std::uint64_t{0};
        std::vector<Component*> items;
    };
    template <class F>
    const std::vector<Component*>& kind(TypeId id, F&& is) {
        if (id >= kinds_.size()) kinds_.resize(id + 1);
        Kind& k = kinds_[id];
        if (k.version != version_) {
            const Snapshot& everything = all();
            k.items.clear();
            for (const auto& r : *everything)
                if (Component* c = r.get(); c && is(c)) k.items.push_back(c);
            k.version = version_;
        }
        return k.items;
    }

    Engine& engine_;
    std::uint64_t version_ = 0;
    std::uint64_t allVersion_ = ~std::uint64_t{0};
    Snapshot all_;
    std::vector<Kind> kinds_;
};

}  // namespace eng
