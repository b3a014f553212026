#pragma once
// The packages' text localization: a designer pool (the game's phrase pool, "Localization/LocalizationPool", whose
// record engine/content/Phrases.h describes) of key and text pairs per language code; the scene singleton
// Localization picks the player's language by the device-language rule the screens use (or, in debug builds
// only, forcedLanguage), falls back to English and answers lookups by key; a Translator puts the translation of
// its key on its label.
//
//     label.SetText(OstrelPackages::Tool::Localization::instance()->GetTranslation("LEVEL"));
//
// Failed lookups answer "" and log why. While no language could be chosen (the pool has neither the device's
// nor "EN"), lookups answer "" and the reason is logged once.

#include "engine/content/Phrases.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiText.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace OstrelPackages::Tool {

using SerializableDictionnary = engine::PhrasePair;
using LocalizationDictionaries = engine::PhraseLanguage;
using LocalizationPool = engine::PhrasePool;

class Localization : public engine::Component {
public:
    static constexpr std::string_view c_English = engine::PhraseTables::c_English;

    static Localization* instance() { return s_Instance.Get(); }

    std::shared_ptr<const LocalizationPool> actualPool;
    std::vector<std::string> dictionnaryKeys;
    std::string forcedLanguage;  // used by debug builds only
    std::string deviceLanguage;
    int languageIndex = -1;

    template <class V>
    void Visit(V& v) {
        v.Field("actualPool", m_PoolPath);
        v.Field("forcedLanguage", forcedLanguage);
    }

    void Init();
    void SetDeviceLanguage(std::string_view code);
    void TryToFindAPropperDeviceLanguage();
    void DetermineIndex();
    std::string_view GetTranslation(std::string_view _key);
    std::string_view GetTranslation(std::string_view _key, std::string_view _language);
    void GenerateKeyArray();

    // Whether forcedLanguage is read: debug builds only.
    static bool ForcedLanguageAllowed();

protected:
    void Awake() override;

private:
    bool UsesForcedLanguage() const { return ForcedLanguageAllowed() && !forcedLanguage.empty(); }
    // Logs `line` unless this component has already said it (a lookup may try again every frame).
    void LogOnce(std::string_view line, bool warning = true);

    std::string m_PoolPath = std::string(engine::PhraseTables::c_PoolPath);
    std::vector<std::string> m_Said;

    static inline engine::Handle<Localization> s_Instance;
};

class Translator : public engine::Component {
public:
    bool AtStart = true;
    bool AtEnable = false;
    int index = 0;
    std::string key;
    engine::Handle<engine::UiText> text;
    engine::Handle<engine::UiText> richTextLabel;

    template <class V>
    void Visit(V& v) {
        v.Field("AtStart", AtStart);
        v.Field("AtEnable", AtEnable);
        v.Field("index", index);
        v.Field("key", key);
        v.Field("text", text);
        v.Field("richTextLabel", richTextLabel);
    }

    void Translate();
    void Translate(std::string_view _language);

protected:
    void Start() override;
    void OnEnable() override;

private:
    void Show(std::string_view translation);
};

void RegisterLocalization();

}  // namespace OstrelPackages::Tool
