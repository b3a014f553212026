#pragma once
// The load check of course content (engine::Template::AddLoadCheck): what would make a level that can never be
// won, refused when the file is read, naming the file and field.
// - A section whose length is not above 0, a section template whose trunk pieces are not, and a section
//   placeholder of no length (its "Lenght" steps or its z-scale): nothing on them is ever dug.
// - A course element whose wood stops short of its end marker ("MarkerEnd") by more than the join tolerance:
//   the next element's wood cannot join it. A finish line, which nothing follows, is exempt.

#include "engine/content/Template.h"

#include <vector>

void CheckCourseTemplate(const engine::Template& content, std::vector<engine::Template::LoadProblem>& problems);
