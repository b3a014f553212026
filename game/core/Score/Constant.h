/*
 * Gathers string and number constants under one type, with nested structs serving only as scopes,
 * so nothing here needs an instance. Callers pass or compare the string values, while the C++
 * names exist for the compiler alone. Renaming a constant is therefore a matter of updating its
 * users, whereas editing a string changes which outside value it matches. The strings are views of
 * literals, which live for the whole program, so a copy of a view can be kept freely.
 */
#pragma once
// Fixed names shared across the game: the mission ids the run tracker reports, and the A/B cohort names a
// feature compares with the player's cohort (OstrelVeyra::GetPlayerCohort() == Constant::AB::c_Shop).

#include <string_view>

// Static constexpr members are implicitly inline, so this header can be included from many source
// files without duplicate definitions and needs no source file of its own.
struct Constant {
    // The steps of the unlock-skin mission.
    static constexpr int c_NbUnlockSkinSteps = 6;

    // Here the constant's name and its value are spelled differently: c_BREAK_WALL holds
    // "BreakWall". Search for the value, not the name, when tracing an id through data or logs.
    struct MISSION {
        static constexpr std::string_view c_BREAK_WALL = "BreakWall";
        static constexpr std::string_view c_BREAK_SAW = "BreakSaw";
        static constexpr std::string_view c_COLLECT_COINS = "CollectCoins";
        static constexpr std::string_view c_HIT_JACKPOT = "HitJackpot";
        // The name mixes upper and camel case, unlike its neighbours, and the value follows the
        // usual form of the other ids.
        static constexpr std::string_view c_HIT_LootBox = "HitLootBox";
        static constexpr std::string_view c_SCORE_POINT = "ScorePoint";
    };

    // Comparing string views with == checks length and every character, case included. Several
    // values here begin with the whole of another one, so a cohort has to be matched by full
    // equality; a prefix or substring test would mix features up.
    struct AB {
        static constexpr std::string_view c_BonusPlate = "BonusPlate";
        static constexpr std::string_view c_SlowMotion = "SlowMotion";
        static constexpr std::string_view c_HigherMaxSpeed = "HigherMaxSpeed";
        // First of nine values that differ only in their last digit, V1_1 to V1_9, spread through
        // the list. Each is a separate cohort to a comparison: code meant for several of them has
        // to name each one.
        static constexpr std::string_view c_ContreControlV1_1 = "ContreControlV1_1";
        static constexpr std::string_view c_FeedbackStrongSpiral = "FeedbackStrongSpiral";
        static constexpr std::string_view c_NoAutoStartMainMenu = "NoAutoStartMainMenu";
        static constexpr std::string_view c_WaterBackground = "WaterBackground";
        static constexpr std::string_view c_IronObstacles = "IronObstacles";
        static constexpr std::string_view c_ButtonGate = "ButtonGate";
        // Also the beginning of "ShorterLevels35" further down, which does not compare equal to
        // it.
        static constexpr std::string_view c_ShorterLevels = "ShorterLevels";
        static constexpr std::string_view c_RemoveFrustrationFeatures = "RemoveFrustrationFeatures";
        static constexpr std::string_view c_SpiralCollider = "SpiralCollider";
        static constexpr std::string_view c_MultiLootBoxOpenable = "MultiLootBoxOpenable";
        static constexpr std::string_view c_WrongDigMoreForgiving = "WrongDigMoreForgiving";
        static constexpr std::string_view c_IceLevels = "IceLevels";
        static constexpr std::string_view c_ScaleObstacle = "ScaleObstacle";
        static constexpr std::string_view c_TreeObstacle = "TreeObstacle";
        static constexpr std::string_view c_NoDeathCondition = "NoDeathCondition";
        static constexpr std::string_view c_ContreControlV1_2 = "ContreControlV1_2";
        static constexpr std::string_view c_Sounds = "Sounds";
        static constexpr std::string_view c_Colorimetrie = "Colorimetrie";
        static constexpr std::string_view c_RemoveFinishLineGape = "RemoveFinishLineGape";
        // A player in "ScrapeAgainV2" does not match this value, so a feature common to both has
        // to test both constants.
        static constexpr std::string_view c_ScrapeAgain = "ScrapeAgain";
        static constexpr std::string_view c_ContreControlV1_3 = "ContreControlV1_3";
        // Another value that opens a longer one: a prefix test for "Shop" would also accept
        // "ShopPage2".
        static constexpr std::string_view c_Shop = "Shop";
        static constexpr std::string_view c_Zoning = "Zoning";
        static constexpr std::string_view c_Chests = "Chests";
        // The value starts with a digit, which a C++ identifier cannot do; the c_ prefix is what
        // makes the name legal. The same holds for the other values that begin with a number.
        static constexpr std::string_view c_3lives = "3lives";
        static constexpr std::string_view c_FeverRollSize = "FeverRollSize";
        static constexpr std::string_view c_ContreControlV1_4 = "ContreControlV1_4";
        static constexpr std::string_view c_SkullHead = "SkullHead";
        static constexpr std::string_view c_ScrapeAgainV2 = "ScrapeAgainV2";
        static constexpr std::string_view c_BasketBallHoop = "BasketBallHoop";
        static constexpr std::string_view c_ShorterLevels35 = "ShorterLevels35";
        static constexpr std::string_view c_ContreControlV1_5 = "ContreControlV1_5";
        static constexpr std::string_view c_UseSkyBox = "UseSkyBox";
        static constexpr std::string_view c_ChestRoom = "ChestRoom";
        static constexpr std::string_view c_CurveFinishLine = "CurveFinishLine";
        static constexpr std::string_view c_DailyMission = "DailyMission";
        static constexpr std::string_view c_ShopPage2 = "ShopPage2";
        static constexpr std::string_view c_InGameRVUnlockSkin = "InGameRVUnlockSkin";
        static constexpr std::string_view c_3ZoningOnTrunkAndGold = "3ZoningOnTrunkAndGold";
        static constexpr std::string_view c_ContreControlV1_6 = "ContreControlV1_6";
        // One single value, underscores included. It is not a list to split, and it matches only
        // when the whole string is equal.
        static constexpr std::string_view c_1RawLootBox_WoodHoop_Pinata = "1RawLootBox_WoodHoop_Pinata";
        static constexpr std::string_view c_ContreControlV1_7 = "ContreControlV1_7";
        static constexpr std::string_view c_ReworkEndScreens = "ReworkEndScreens";
        static constexpr std::string_view c_ImproveDiggingParticles = "ImproveDiggingParticles";
        static constexpr std::string_view c_RemoveEmptyLootBox = "RemoveEmptyLootBox";
        // The capitals differ between name and value: the name has "Underwater" and "Lootbox", the
        // string "UnderWaterLootBox". Since comparison is case-sensitive, retyping the string from
        // the name would match nothing that uses this value.
        static constexpr std::string_view c_UnderwaterLootbox = "UnderWaterLootBox";
        static constexpr std::string_view c_InvisibleLootBox = "InvisibleLootBox";
        static constexpr std::string_view c_Pendulum = "Pendulum";
        static constexpr std::string_view c_WithFlyingLevel = "WithFlyingLevel";
        static constexpr std::string_view c_RotateLight = "RotateLight";
        static constexpr std::string_view c_MagnetWrecks = "MagnetWrecks";
        static constexpr std::string_view c_QuibrelCharacter = "QuibrelCharacter";
        // The capitals of FIRST and SECOND are part of the two values and count in a comparison.
        static constexpr std::string_view c_FIRST_Incremental = "FIRST_Incremental";
        static constexpr std::string_view c_SECOND_Incremental = "SECOND_Incremental";
        static constexpr std::string_view c_StartingPlatform = "StartingPlatform";
        static constexpr std::string_view c_ContreControlV1_8 = "ContreControlV1_8";
        static constexpr std::string_view c_HandCharacter = "HandCharacter";
        static constexpr std::string_view c_ContreControlV1_9 = "ContreControlV1_9";
        static constexpr std::string_view c_NoInterstitialOnFirstLevel = "NoInterstitialOnFirstLevel";
        // The two concepts are separate values, so a check for one leaves the other out.
        static constexpr std::string_view c_TurningLog_Concept1 = "TurningLog_Concept1";
        static constexpr std::string_view c_TurningLog_Concept2 = "TurningLog_Concept2";
        static constexpr std::string_view c_BoxingGlove = "BoxingGlove";
        static constexpr std::string_view c_BossLevel = "BossLevel";
        static constexpr std::string_view c_MergeSpiral = "MergeSpiral";
        static constexpr std::string_view c_BackgroundProgress = "BackgroundProgress";
    };
};
