#pragma once
// The kind of an opened loot box.

enum class LootBoxType { STANDARD = 0, DEADLY = 1, JACKPOT = 2 };
