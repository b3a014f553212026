#pragma once
// The layouts of a row of loot boxes.

enum class LootBoxPatternType { ONE_RAW = 0, THREE_RAW = 1, FINISH_LINE = 2, ONE_RAW_LARGE = 3 };
