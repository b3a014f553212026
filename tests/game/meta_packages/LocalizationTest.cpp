/*
 * Exercises the Localization component against small in-memory pools, with the device language
 * driven by the LC_ALL environment variable. A test builds a pool with Pool(), and Make() sets the
 * locale, creates the component, assigns the pool and calls Init(), in that order. Translations
 * are then read back, and logged lines are counted through a LogCapture that must exist before the
 * component does. The fixture puts LC_ALL back when it is destroyed, because the variable belongs
 * to the whole process. The last test also covers the single instance, the forced language and the
 * Translator component.
 */
#include "game/meta_packages/Localization/Localization.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/UiText.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

using namespace OstrelPackages::Tool;

namespace {

// Each language carries the key "LEVEL" twice, so a lookup that took the last pair would read
// "second" instead of, say, "FR level". Index() comes after the loop so that it sees every entry.
std::shared_ptr<LocalizationPool> Pool(std::initializer_list<const char*> languages) {
    auto pool = std::make_shared<LocalizationPool>();
    for (const char* language : languages) {
        LocalizationDictionaries entry;
        entry.language = language;
        entry.dictionaries = {{"LEVEL", std::string(language) + " level"}, {"LEVEL", "second"}};
        pool->localizationDictionaries.push_back(entry);
    }
    pool->Index();
    return pool;
}

class LocalizationTest : public testing_support::WorldTest {
protected:
    LocalizationTest() {
        const char* all = std::getenv("LC_ALL");
        // The text is copied because a later setenv may invalidate the pointer getenv returned. An
        // empty optional means the variable was not set, which differs from set to an empty
        // string.
        m_SavedAll = all ? std::optional<std::string>(all) : std::nullopt;
    }
    ~LocalizationTest() override {
        m_SavedAll ? setenv("LC_ALL", m_SavedAll->c_str(), 1) : unsetenv("LC_ALL");
    }

    // A Localization on the pool, made under `locale`.
    Localization& Make(const char* locale, std::shared_ptr<LocalizationPool> pool) {
        // The locale has to be in place before the component is created and initialised, as the
        // device language is derived from it.
        setenv("LC_ALL", locale, 1);
        engine::Object& object = World.CreateObject("Localization");
        auto& localization = object.AddComponent<Localization>();  // no pool yet: said once
        localization.actualPool = std::move(pool);
        localization.Init();
        return localization;
    }

    // Compares the whole text of a record, so a longer line that merely contains the text is not
    // counted.
    static int Count(const engine::LogCapture& log, const char* text) {
        int n = 0;
        for (const engine::LogRecord& r : log.Records()) n += r.Text == text;
        return n;
    }

private:
    std::optional<std::string> m_SavedAll;
};

TEST_F(LocalizationTest, DeviceLanguagesAndTheirFallbackLines) {
    struct Case {
        const char* Locale;
        std::initializer_list<const char*> Pool;
        const char* Language;  // chosen
        const char* Level;     // what "LEVEL" reads
        const char* Line;      // logged, or null
    };
    const Case cases[] = {
        {"fr_FR.UTF-8", {"EN", "FR"}, "FR", "FR level", nullptr},
        {"zh_TW", {"EN", "ZH-TW", "ZH-CN"}, "ZH-TW", "ZH-TW level", nullptr},
        {"th_TH", {"EN", "ZH-TW"}, "EN", "EN level", nullptr},  // Thai reads English, not Chinese
        {"sv_SE", {"EN", "FR"}, "EN", "EN level", nullptr},
        {"C", {"FR", "EN"}, "EN", "EN level", nullptr},
        {"de_DE.UTF-8", {"EN", "FR"}, "EN", "EN level", "Language switch to english"},
        {"de_DE.UTF-8", {"FR"}, "EN", "", "ENGLISH NOT FOUND IN THE LOCALIZATION POOL"},
        {"C", {"FR"}, "EN", "", "ENGLISH NOT FOUND IN THE LOCALIZATION POOL"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, opened before Make(), so lines logged during creation and
        // Init() count too.
        engine::LogCapture log;
        Localization& localization = Make(c.Locale, Pool(c.Pool));
        EXPECT_EQ(localization.deviceLanguage, c.Language) << c.Locale;
        EXPECT_EQ(localization.GetTranslation("LEVEL"), c.Level) << c.Locale << ": the first pair of a key counts";
        // The second lookup would raise the count below to 2 if the fallback line were logged on
        // each call.
        EXPECT_EQ(localization.GetTranslation("LEVEL"), c.Level) << c.Locale;
        if (c.Line) {
            EXPECT_EQ(Count(log, c.Line), 1) << c.Locale << ": said once, however often it is asked";
        }
        // The object must be gone before the next case makes its own, since a second Localization
        // does not survive beside a living first.
        World.Destroy(&localization.GetObject());
        Step();
    }
}

TEST_F(LocalizationTest, MissingPoolKeysAndLanguages) {
    engine::LogCapture log;
    Localization& localization = Make("fr_FR", nullptr);
    EXPECT_EQ(localization.GetTranslation("LEVEL"), "");
    EXPECT_EQ(localization.GetTranslation("LEVEL", "FR"), "");
    // Creation, Init() and two lookups have all run without a pool by now, yet the line appears
    // once.
    EXPECT_EQ(Count(log, "NO LOCALIZATION POOL FOUND"), 1);
    EXPECT_EQ(localization.languageIndex, -1);

    localization.actualPool = Pool({"EN", "FR"});
    localization.Init();
    EXPECT_EQ(localization.GetTranslation("NOPE"), "");
    EXPECT_EQ(Count(log, "Key NOPE not founded"), 1);
    EXPECT_EQ(localization.GetTranslation("LEVEL", "DE"), "EN level");
    EXPECT_EQ(Count(log, "Language DE not founded switch to English"), 1);
    EXPECT_EQ(localization.GetTranslation("NOPE", "FR"), "");
    EXPECT_EQ(Count(log, "Key NOPE not founded for language FR"), 1);
    // The pool is swapped without Init(). DE is missing and so is its English fallback, which
    // leaves an empty string.
    localization.actualPool = Pool({"FR"});
    EXPECT_EQ(localization.GetTranslation("LEVEL", "DE"), "");
    EXPECT_EQ(Count(log, "English not found"), 1);
    localization.GenerateKeyArray();
    // The pool holds the key twice, but the generated list names it once.
    EXPECT_EQ(localization.dictionnaryKeys, std::vector<std::string>{"LEVEL"});
}

TEST_F(LocalizationTest, ASecondOneGoesAndTheForcedLanguageIsForDebugBuilds) {
    Localization& first = Make("C", Pool({"EN", "FR"}));
    engine::Object& second = World.CreateObject("Second");
    second.AddComponent<Localization>();
    // A handle can be asked whether its object still exists; the plain reference would dangle
    // after the Step below.
    const engine::Handle<engine::Object> secondHandle(&second);
    Step();
    EXPECT_TRUE(secondHandle.IsNone());
    EXPECT_EQ(Localization::instance(), &first);

    first.forcedLanguage = "FR";
    EXPECT_EQ(first.GetTranslation("LEVEL"), Localization::ForcedLanguageAllowed() ? "FR level" : "EN level");

    // A translator shows its key on its own label.
    engine::Object& label = World.CreateObject("Label");
    auto& text = label.AddComponent<engine::UiText>();
    auto& translator = label.AddComponent<Translator>();
    translator.key = "LEVEL";
    // Cleared so that it cannot override the device language in builds that allow forcing.
    first.forcedLanguage.clear();
    first.SetDeviceLanguage("FR");
    translator.Translate();
    EXPECT_EQ(text.Text(), "FR level");
    // A language passed in the call wins over the device language, which is still FR.
    translator.Translate("EN");
    EXPECT_EQ(text.Text(), "EN level");
}

}  // namespace
