/*
 * Enters a light in the shared list on construction, removes it on destruction.
 */
#include "engine/render/Light.h"

namespace engine {

Light::Light() { s_All.push_back(this); }

Light::~Light() { std::erase(s_All, this); }

}  // namespace engine
