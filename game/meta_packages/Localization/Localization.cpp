/*
 * Turns phrase keys into text in one chosen language and puts that text on labels. The first
 * Localization to wake becomes the shared instance, loads the pool, then resolves a language code
 * to an index into it, with English as second choice. Lookups by key alone read the table at that
 * index, and choose again while it is -1. Lookups that name a language leave the chosen one
 * untouched. A Translator goes through the shared instance, so it can fill its label only after a
 * Localization has woken.
 */
#include "game/meta_packages/Localization/Localization.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <algorithm>

namespace OstrelPackages::Tool {

bool Localization::ForcedLanguageAllowed() {
#ifdef SHAVINGS_DEBUG_BUILD
    return true;
#else
    return false;
#endif
}

void Localization::Awake() {
    // A later instance destroys its whole object and returns before it loads or chooses a
    // language, so the shared handle keeps pointing at the first.
    if (Localization* other = s_Instance.Get(); other && other != this) {
        GetWorld().Destroy(&GetObject());
        return;
    }
    s_Instance = this;
    // The pool the designers named; the game's phrase pool when they named none.
    if (!actualPool && !m_PoolPath.empty()) {
        engine::Phrases::RegisterResourceKind();
        actualPool = engine::Resources::TryLoad<LocalizationPool>(m_PoolPath);
    }
    // The choice searches the pool, so it has to follow the load.
    Init();
    GetWorld().DontDestroyOnLoad(GetObject());
}

// Lines are compared by their full text, whatever their level, and m_Said is not cleared here.
void Localization::LogOnce(std::string_view line, bool warning) {
    if (std::find(m_Said.begin(), m_Said.end(), line) != m_Said.end()) return;
    m_Said.emplace_back(line);
    if (warning)
        engine::Log::Warning("{}", line);
    else
        engine::Log::Info("{}", line);
}

void Localization::Init() {
    deviceLanguage = UsesForcedLanguage() ? forcedLanguage : engine::Phrases::DeviceLanguage();
    TryToFindAPropperDeviceLanguage();
}

void Localization::SetDeviceLanguage(std::string_view code) {
    deviceLanguage = code;
    TryToFindAPropperDeviceLanguage();
}

// With a pool of "EN" and "DE" and the code "FR", the first search gives -1, deviceLanguage is
// overwritten with "EN" and the second search finds it. If that fails too, the index stays -1.
void Localization::TryToFindAPropperDeviceLanguage() {
    if (!actualPool) {
        languageIndex = -1;
        LogOnce("NO LOCALIZATION POOL FOUND");
        return;
    }
    DetermineIndex();
    if (languageIndex != -1) return;
    if (deviceLanguage == c_English) {
        LogOnce("ENGLISH NOT FOUND IN THE LOCALIZATION POOL");
        return;
    }
    deviceLanguage = c_English;
    DetermineIndex();
    if (languageIndex == -1)
        LogOnce("ENGLISH NOT FOUND IN THE LOCALIZATION POOL");
    else
        LogOnce("Language switch to english", false);
}

void Localization::DetermineIndex() { languageIndex = actualPool ? actualPool->IndexOf(deviceLanguage) : -1; }

std::string_view Localization::GetTranslation(std::string_view _key) {
    // A forced language is applied again at each lookup, so in debug builds it also overrides a
    // code given to SetDeviceLanguage.
    if (languageIndex == -1 || UsesForcedLanguage()) Init();
    // No language could be chosen: the reason has been logged, and there is nothing to read.
    const engine::PhraseTable* table = actualPool ? actualPool->TableAt(languageIndex) : nullptr;
    if (!table) return {};
    // The returned view points into the table's own string, so it must not outlive the pool's
    // text.
    if (const std::string* found = table->Find(_key)) return *found;
    engine::Log::Warning("Key {} not founded", _key);
    return {};
}

std::string_view Localization::GetTranslation(std::string_view _key, std::string_view _language) {
    if (!actualPool) {
        LogOnce("NO LOCALIZATION POOL FOUND");
        return {};
    }
    int index = actualPool->IndexOf(_language);
    std::string_view language = _language;
    if (index == -1) {
        engine::Log::Warning("Language {} not founded switch to English", _language);
        index = actualPool->IndexOf(c_English);
        language = c_English;
        if (index == -1) {
            engine::Log::Warning("English not found");
            return {};
        }
    }
    // The index was found in this same pool and is not -1 here, hence no null check on the table.
    // A key missing from the language is not searched for in English.
    if (const std::string* found = actualPool->TableAt(index)->Find(_key)) return *found;
    engine::Log::Warning("Key {} not founded for language {}", _key, language);
    return {};
}

// Gathers the distinct keys over the languages in first-seen order: {A, B} and {B, C} give A, B,
// C. Each pair scans the list built so far, so the cost grows quickly with the pool.
void Localization::GenerateKeyArray() {
    dictionnaryKeys.clear();
    if (!actualPool) return;
    for (const LocalizationDictionaries& entry : actualPool->localizationDictionaries)
        for (const SerializableDictionnary& pair : entry.dictionaries)
            if (std::find(dictionnaryKeys.begin(), dictionnaryKeys.end(), pair.key) == dictionnaryKeys.end())
                dictionnaryKeys.push_back(pair.key);
}

void Translator::Start() {
    if (AtStart) Translate();
}

void Translator::OnEnable() {
    if (AtEnable) Translate();
}

void Translator::Show(std::string_view translation) {
    // The object's own label is looked up only when neither handle is set. With both set, both get
    // the text.
    if (!text && !richTextLabel) text = GetComponent<engine::UiText>();
    if (engine::UiText* label = text.Get()) label->SetText(translation);
    if (engine::UiText* label = richTextLabel.Get()) label->SetText(translation);
}

void Translator::Translate() {
    Localization* localization = Localization::instance();
    if (!localization) {
        engine::Log::Warning("Translator '{}': no Localization in the scene", GetObject().Name());
        return;
    }
    Show(localization->GetTranslation(key));
}

void Translator::Translate(std::string_view _language) {
    Localization* localization = Localization::instance();
    if (!localization) {
        engine::Log::Warning("Translator '{}': no Localization in the scene", GetObject().Name());
        return;
    }
    Show(localization->GetTranslation(key, _language));
}

void RegisterLocalization() {
    engine::ComponentRegistry::Register<Localization>("OstrelPackages.Tool.Localization");
    engine::ComponentRegistry::Register<Translator>("Translator");
}

}  // namespace OstrelPackages::Tool
