#include "engine/content/Phrases.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"

#include <cstdlib>

namespace engine {
namespace {

std::shared_ptr<PhraseTable> LoadPhraseTable(const ResourceFile& file) {
    const std::optional<nlohmann::json> json = Resources::LoadJson(file);
    if (!json) return nullptr;
    if (!json->is_object()) {
        Log::Error("{}: expected an object of phrase names and texts", file.FileName());
        return nullptr;
    }
    auto table = std::make_shared<PhraseTable>();
    for (const auto& [key, value] : json->items()) {
        if (!value.is_string()) {
            Log::Warning("{}: {}: expected a text", file.FileName(), key);
            continue;
        }
        table->Texts.emplace(key, value.get<std::string>());
    }
    return table;
}

std::shared_ptr<const PhraseTable> TableOf(std::string_view language) {
    if (!Resources::IsRegistered<PhraseTable>()) Phrases::RegisterResourceKind();
    return Resources::TryLoad<PhraseTable>(std::string(PhraseTables::c_Folder) + std::string(language));
}

struct PhrasesState {
    std::unique_ptr<PhraseTables> Tables;
    IPhraseLookup* Override = nullptr;
};

PhrasesState& State() {
    static PhrasesState state;
    return state;
}

}  // namespace

PhraseTables::PhraseTables(std::string language) : m_Language(std::move(language)) {}

void PhraseTables::Load() {
    m_Loaded = true;
    if (m_Language.empty()) m_Language = Phrases::DeviceLanguage();
    m_English = TableOf(c_English);
    if (!m_English) Log::Error("Phrases: no English table ({}{}); texts show their phrase names", c_Folder, c_English);
    if (m_Language == c_English) {
        m_Table = m_English;
        return;
    }
    m_Table = TableOf(m_Language);
    if (!m_Table) Log::Info("Phrases: no table for the language '{}'; showing English", m_Language);
}

std::string_view PhraseTables::Language() {
    if (!m_Loaded) Load();
    return m_Language;
}

std::string_view PhraseTables::GetTranslation(std::string_view key) {
    if (!m_Loaded) Load();
    if (m_Table)
        if (const std::string* text = m_Table->Find(key)) return *text;
    const std::string* english = m_English ? m_English->Find(key) : nullptr;
    // A language without a table was reported once at load; each phrase is not.
    if (english && !m_Table) return *english;
    auto reported = m_Missing.find(key);
    if (reported == m_Missing.end()) {
        reported = m_Missing.emplace(key).first;
        if (english)
            Log::Warning("Phrases: '{}' has no '{}' text; showing English", key, m_Language);
        else
            Log::Error("Phrases: '{}' has no text; showing its name", key);
    }
    return english ? std::string_view(*english) : std::string_view(*reported);
}

IPhraseLookup& Phrases::Lookup() {
    PhrasesState& state = State();
    if (state.Override) return *state.Override;
    if (!state.Tables) state.Tables = std::make_unique<PhraseTables>();
    return *state.Tables;
}

void Phrases::SetLookup(IPhraseLookup* lookup) { State().Override = lookup; }

void Phrases::Reset() {
    ContentChanged();
    State().Override = nullptr;
}

void Phrases::ContentChanged() { State().Tables.reset(); }

std::string Phrases::DeviceLanguage() {
    // POSIX order: LC_ALL overrides every category, LC_MESSAGES names the language of messages, LANG is the
    // default; an empty variable counts as unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return LanguageOfLocale(value);
    }
    return std::string(PhraseTables::c_English);
}

std::string Phrases::LanguageOfLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; "C" and "POSIX" are not languages and fall out below.
    const size_t end = locale.find_first_of("_.@-");
    const std::string_view language = locale.substr(0, end);
    std::string code;
    if (language.size() < 2 || language.size() > 3) return std::string(PhraseTables::c_English);
    for (const char c : language) {
        const bool upper = c >= 'A' && c <= 'Z';
        if (!upper && !(c >= 'a' && c <= 'z')) return std::string(PhraseTables::c_English);
        code += upper ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return code;
}

void Phrases::RegisterResourceKind() {
    if (!Resources::IsRegistered<PhraseTable>())
        Resources::RegisterType<PhraseTable>("phrases", &LoadPhraseTable, {".json"});
}

}  // namespace engine
