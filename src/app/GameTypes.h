#pragma once
namespace eng {
class AdsSdk;
class TypeRegistry;
}  // namespace eng

namespace fd {

// Registers every game component type by the name scene data uses; the ad manager is
// handed `ads`.
void registerGameTypes(eng::TypeRegistry& types, eng::AdsSdk& ads);

}  // namespace fd
