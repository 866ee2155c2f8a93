#pragma once
namespace eng {
class TypeRegistry;
}

namespace fd {

// Registers every game component type by the name scene data uses.
void registerGameTypes(eng::TypeRegistry& types);

}  // namespace fd
