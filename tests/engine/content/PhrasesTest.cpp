/*
 * Checks how the language is picked from the environment and how a phrase key becomes text.
 * PhraseTables reads the pool file from the content folder and answers from the wanted language,
 * then from English, then with the key itself. Phrases is the shared front: it uses the device
 * language and lets its lookup be replaced. The locale variables and the shared lookup both
 * outlive a test, so LocaleEnvironment restores the former and TearDown resets the latter.
 */
#include "engine/content/Phrases.h"

#include "engine/core/Log.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "tests/engine/content/ContentFixture.h"

#include <cstdlib>

using namespace engine;
using namespace content_test;

namespace {

// Sets the three locale variables for one test and puts them back after it.
class LocaleEnvironment {
public:
    // Copies the values, because the text getenv points to may change once setenv runs. An unset
    // variable is kept as nullopt, apart from one set to "", so the destructor can unset it again.
    LocaleEnvironment() {
        for (size_t i = 0; i < 3; ++i) {
            const char* value = std::getenv(c_Names[i]);
            m_Saved[i] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    ~LocaleEnvironment() {
        for (size_t i = 0; i < 3; ++i) Set(c_Names[i], m_Saved[i] ? m_Saved[i]->c_str() : nullptr);
    }
    // Writes all three each time, so nothing from the previous case or from the machine running
    // the tests shows through.
    void Apply(const char* all, const char* messages, const char* lang) {
        Set("LC_ALL", all);
        Set("LC_MESSAGES", messages);
        Set("LANG", lang);
    }

private:
    // Null removes the variable. The 1 lets setenv replace a value that is already there.
    static void Set(const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); }
    static constexpr const char* c_Names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> m_Saved[3];
};

TEST(PhrasesLanguage, FollowsLcAllThenLcMessagesThenLang) {
    struct Case {
        const char* All;
        const char* Messages;
        const char* Lang;
        const char* Expected;
    };
    // The first variable that is neither unset nor empty decides. What follows the '.' or '@' is
    // dropped and letter case doesn't matter. The region counts for Chinese: TW, HK and Hant give
    // ZH-TW, while CN or nothing gives ZH-CN. Text that isn't shaped like a language code, such as
    // "f1_FR" or "english_GB", gives English.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "EN"},
        {nullptr, nullptr, "C", "EN"},
        {nullptr, nullptr, "POSIX", "EN"},
        {nullptr, nullptr, "C.UTF-8", "EN"},
        {nullptr, nullptr, "fr_FR.UTF-8", "FR"},
        {nullptr, nullptr, "de", "DE"},
        {nullptr, nullptr, "pt_BR@latin", "PT"},
        {nullptr, nullptr, "ES_es", "ES"},
        {nullptr, nullptr, "zh_TW", "ZH-TW"},
        {nullptr, nullptr, "zh_HK.UTF-8", "ZH-TW"},
        {nullptr, nullptr, "zh-Hant", "ZH-TW"},
        {nullptr, nullptr, "zh_CN.UTF-8", "ZH-CN"},
        {nullptr, nullptr, "zh", "ZH-CN"},
        {nullptr, nullptr, "th_TH", "EN"},  // Thai has no table of its own: English, not Chinese
        {nullptr, nullptr, "sv_SE", "EN"},  // nor has Swedish
        {nullptr, nullptr, "en_GB.UTF-8", "EN"},
        {nullptr, "it_IT.UTF-8", "fr_FR.UTF-8", "IT"},
        {"ja_JP.UTF-8", "it_IT.UTF-8", "fr_FR.UTF-8", "JA"},
        {"ru_RU", nullptr, nullptr, "RU"},
        {"", "", "fr_FR.UTF-8", "FR"},  // empty counts as unset
        {"C", nullptr, "fr_FR.UTF-8", "EN"},  // a set LC_ALL wins even when it is C
        {nullptr, nullptr, "../../etc", "EN"},
        {nullptr, nullptr, "f1_FR", "EN"},
        {nullptr, nullptr, "english_GB", "EN"},
    };
    LocaleEnvironment environment;
    for (const Case& c : cases) {
        environment.Apply(c.All, c.Messages, c.Lang);
        EXPECT_EQ(Phrases::DeviceLanguage(), c.Expected)
            << (c.All ? c.All : "-") << " " << (c.Messages ? c.Messages : "-") << " " << (c.Lang ? c.Lang : "-");
    }
}

class PhrasesTest : public ContentTest {
protected:
    // Writes the pool but leaves Open to the tests, so one of them can replace the file first.
    // BEST_SCORE is absent from French and REVIVE is a number there, which are two different ways
    // of falling back to English.
    void SetUp() override {
        ContentTest::SetUp();
        // French has a wrong-typed text and a key twice (the first counts); English comes second and twice
        // (the first entry counts).
        Write("Localization/LocalizationPool.json", R"({"localizationDictionaries": [
            {"language": "FR", "dictionaries": [{"key": "LEVEL", "value": "NIVEAU {X}"}, {"key": "REVIVE", "value": 7},
                                                {"key": "LEVEL", "value": "second"}]},
            {"language": "EN", "dictionaries": [{"key": "LEVEL", "value": "LEVEL {X}"}, {"key": "BEST_SCORE", "value": "BEST: {X}"},
                                                {"key": "REVIVE", "value": "REVIVE"}]},
            {"language": "EN", "dictionaries": [{"key": "LEVEL", "value": "later"}]}]})");
    }
    // The shared lookup is dropped before the resources close, so phrases taken from this folder
    // don't reach the next test.
    void TearDown() override {
        Phrases::Reset();
        ContentTest::TearDown();
    }
};

TEST_F(PhrasesTest, AnswersInTheLanguageThenEnglishThenTheName) {
    Open();
    // Capturing starts before the tables are made, so messages from reading the pool and from the
    // lookups both land here.
    LogCapture log;
    PhraseTables french("FR");
    EXPECT_EQ(french.GetTranslation("LEVEL"), "NIVEAU {X}");
    // Not in French (a text that is not a string counts as missing): English, reported once.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "LocalizationPool.json"));
    EXPECT_EQ(french.GetTranslation("BEST_SCORE"), "BEST: {X}");
    EXPECT_EQ(french.GetTranslation("BEST_SCORE"), "BEST: {X}");
    EXPECT_EQ(french.GetTranslation("REVIVE"), "REVIVE");
    // In no table: the name itself, reported once.
    EXPECT_EQ(french.GetTranslation("NO_SUCH"), "NO_SUCH");
    EXPECT_EQ(french.GetTranslation("NO_SUCH"), "NO_SUCH");
    int bestScore = 0, noSuch = 0;
    // The comparison adds 1 for a record that holds the quoted key and 0 otherwise. Both keys were
    // asked for twice, so a total of 1 shows that the second request stayed silent.
    for (const LogRecord& r : log.Records()) {
        bestScore += r.Text.find("'BEST_SCORE'") != std::string::npos;
        noSuch += r.Text.find("'NO_SUCH'") != std::string::npos;
    }
    EXPECT_EQ(bestScore, 1);
    EXPECT_EQ(noSuch, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'NO_SUCH' has no text"));

    // A language without a table reads English throughout; of two English entries the first counts.
    PhraseTables swedish("SV");
    EXPECT_EQ(swedish.GetTranslation("LEVEL"), "LEVEL {X}");
    // The language asked for is kept, even though the texts come from English.
    EXPECT_EQ(swedish.Language(), "SV");

    // Once a phrase has been asked for, asking again allocates nothing, found or missing.
    diagnostics::AllocationScope scope;
    // The three keys take the three routes: found in French, taken from English, and missing.
    // Their first requests, which write the reports, are already behind.
    for (int i = 0; i < 10; ++i) {
        (void)french.GetTranslation("LEVEL");
        (void)french.GetTranslation("BEST_SCORE");
        (void)french.GetTranslation("NO_SUCH");
    }
    EXPECT_EQ(scope.Count(), 0u);
}

TEST_F(PhrasesTest, DeviceLanguageAndReplaceableLookup) {
    Open();
    LocaleEnvironment environment;
    // Applied before the shared lookup is used, because its language comes from these variables.
    environment.Apply(nullptr, nullptr, "fr_FR.UTF-8");
    EXPECT_EQ(Phrases::Get("LEVEL"), "NIVEAU {X}");
    EXPECT_EQ(Phrases::Lookup().Language(), "FR");

    struct Fixed final : IPhraseLookup {
        std::string_view GetTranslation(std::string_view) override { return "fixed"; }
        std::string_view Language() override { return "xx"; }
    } fixed;
    Phrases::SetLookup(&fixed);
    EXPECT_EQ(Phrases::Get("LEVEL"), "fixed");
    // Null brings the built-in lookup back, still in French. This has to happen before `fixed`
    // goes out of scope, because the pointer handed over leads to this function's stack.
    Phrases::SetLookup(nullptr);
    EXPECT_EQ(Phrases::Get("LEVEL"), "NIVEAU {X}");
}

TEST_F(PhrasesTest, BrokenOrMissingPoolShowsNames) {
    {
        // Valid JSON of the wrong shape: the pool is read, the field is named in a warning, and no
        // English is found in it.
        Write("Localization/LocalizationPool.json", R"({"localizationDictionaries": "not a list"})");
        Open();
        LogCapture log;
        PhraseTables english("EN");
        EXPECT_EQ(english.GetTranslation("LEVEL"), "LEVEL");
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "localizationDictionaries"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "the pool has no English"));
    }
    Phrases::Reset();
    // Cut-off JSON gives no pool at all, hence the different error. The folder is opened again so
    // that the new text is read.
    Write("Localization/LocalizationPool.json", R"({"localizationDictionaries": [)");
    Open();
    LogCapture log;
    PhraseTables english("EN");
    EXPECT_EQ(english.GetTranslation("LEVEL"), "LEVEL");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no phrase pool"));
}

}  // namespace
