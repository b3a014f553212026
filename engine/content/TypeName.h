#pragma once
// Readable C++ type names for messages ("game::Spinner" rather than the mangled form).

#include <string>
#include <typeinfo>

namespace engine {

std::string TypeName(const std::type_info& type);

}  // namespace engine
