/*
 * Each pass lists itself in s_All for as long as it exists.
 */
#include "engine/render/PostPass.h"

namespace engine {

PostPass::PostPass() { s_All.push_back(this); }

PostPass::~PostPass() { std::erase(s_All, this); }

}  // namespace engine
