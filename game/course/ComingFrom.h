#pragma once
// The side from which a new course element slides in.

enum class ComingFrom { TOP = 0, BOTTOM = 1, RIGHT = 2, LEFT = 3, FRONT = 4, BACK = 5 };
