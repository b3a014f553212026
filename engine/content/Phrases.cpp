/*
 * Answers phrase lookups from the content folder's pool or from a provider set in its place.
 * Phrases holds the current choice and creates a PhraseTables on demand; that object loads on its
 * first question, choosing one table for the language and one for English. A lookup tries them in
 * that order and falls back to the phrase's name. The pool builds its tables from the designers'
 * entries in Index, which has to run before any table can be found.
 */
#include "engine/content/Phrases.h"

#include "engine/content/ContentReader.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"

#include <cctype>
#include <cstdlib>

namespace engine {
namespace {

std::shared_ptr<PhrasePool> LoadPhrasePool(const ResourceFile& file) {
    const std::optional<nlohmann::json> json = Resources::LoadJson(file);
    if (!json) return nullptr;
    auto pool = std::make_shared<PhrasePool>();
    // What cannot be read is logged, naming the file and member, and keeps its default; the rest is used.
    FromJson(*json, *pool, nullptr, file.FileName());
    // Reading fills only the entries; without this step TableAt would return null for every
    // language.
    pool->Index();
    return pool;
}

struct PhrasesState {
    std::unique_ptr<PhraseTables> Tables;
    // Not owned; when set it wins over Tables, which are kept for when it is cleared.
    IPhraseLookup* Override = nullptr;
};

PhrasesState& State() {
    static PhrasesState state;
    return state;
}

}  // namespace

PhraseTables::PhraseTables(std::string language) : m_Language(std::move(language)) {}

void PhraseTables::Load() {
    // Set before anything can fail, so a missing pool is reported once and not loaded again at
    // each lookup.
    m_Loaded = true;
    if (m_Language.empty()) m_Language = Phrases::DeviceLanguage();
    m_Pool = Phrases::LoadPool();
    if (!m_Pool) {
        Log::Error("Phrases: no phrase pool ({}); texts show their phrase names", c_PoolPath);
        return;
    }
    // Both table pointers lead into m_Pool, which keeps them alive. An unknown language gives
    // index -1, and TableAt turns that into null.
    m_English = m_Pool->TableAt(m_Pool->IndexOf(c_English));
    if (!m_English) Log::Error("Phrases: the pool has no English ({}); texts show their phrase names", c_English);
    m_Table = m_Pool->TableAt(m_Pool->IndexOf(m_Language));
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
    // Reached when the language's table lacks the key, or when there is no English text either.
    // With a French table, a phrase found only in English warns once and shows the English text.
    auto reported = m_Missing.find(key);
    if (reported == m_Missing.end()) {
        reported = m_Missing.emplace(key).first;
        if (english)
            Log::Warning("Phrases: '{}' has no '{}' text; showing English", key, m_Language);
        else
            Log::Error("Phrases: '{}' has no text; showing its name", key);
    }
    // The name is returned from the set's own copy, since the caller's key may not outlive the
    // call. Set elements do not move when the set grows, so earlier views stay valid.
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

// Destroys the tables, which ends every view they handed out.
void Phrases::ContentChanged() { State().Tables.reset(); }

std::string Phrases::DeviceLanguage() {
    // POSIX order: LC_ALL overrides every category, LC_MESSAGES names the language of messages, LANG is the
    // default; an empty variable counts as unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first set variable decides even when it names no language: LC_ALL=C with LANG=fr_FR
        // gives "EN".
        if (value && *value) return LanguageOfLocale(value);
    }
    return std::string(PhraseTables::c_English);
}

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// Compares without regard to case and ignores the territory except for Chinese, so "pt_BR" gives
// "PT".
std::string Phrases::LanguageOfLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier], or a tag such as "zh-Hant-TW"; "C" and "POSIX" are not
    // languages and fall out below.
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    const std::string_view language = name.substr(0, name.find_first_of("_-"));
    // Drops "C" and "POSIX" by length; a three-letter code passes here and ends as English at the
    // "zh" test.
    if (language.size() < 2 || language.size() > 3) return std::string(PhraseTables::c_English);
    for (const char c : language)
        if (!std::isalpha(static_cast<unsigned char>(c))) return std::string(PhraseTables::c_English);
    struct Entry {
        std::string_view Language, Code;
    };
    static constexpr Entry c_Codes[] = {{"fr", "FR"}, {"de", "DE"}, {"it", "IT"}, {"ja", "JA"},
                                        {"pt", "PT"}, {"ru", "RU"}, {"es", "ES"}};
    for (const Entry& e : c_Codes)
        if (SameLetters(language, e.Language)) return std::string(e.Code);
    if (!SameLetters(language, "zh")) return std::string(PhraseTables::c_English);
    // Traditional Chinese by its script or where it is written; every other Chinese is Simplified.
    std::string_view rest = name.substr(language.size());
    // Each round drops one separator and reads the part up to the next. "zh-Hant-TW" leaves
    // "-Hant-TW" and matches at "Hant"; "zh_CN" tries "CN", runs out and is Simplified.
    while (!rest.empty()) {
        rest.remove_prefix(1);
        const std::string_view part = rest.substr(0, rest.find_first_of("_-"));
        for (const std::string_view traditional : {"Hant", "TW", "HK", "MO"})
            if (SameLetters(part, traditional)) return "ZH-TW";
        rest.remove_prefix(part.size());
    }
    return "ZH-CN";
}

void Phrases::RegisterResourceKind() {
    if (!Resources::IsRegistered<PhrasePool>())
        Resources::RegisterType<PhrasePool>("phrases", &LoadPhrasePool, {".json"});
}

std::shared_ptr<const PhrasePool> Phrases::LoadPool() {
    // Makes a lookup work even if nobody registered the kind beforehand; repeated calls change
    // nothing.
    RegisterResourceKind();
    return Resources::TryLoad<PhrasePool>(PhraseTables::c_PoolPath);
}

int PhrasePool::IndexOf(std::string_view language) const {
    // Exact match, case included: "en" does not find an "EN" entry.
    for (size_t i = 0; i < localizationDictionaries.size(); ++i)
        if (localizationDictionaries[i].language == language) return static_cast<int>(i);
    return -1;
}

const PhraseTable* PhrasePool::TableAt(int index) const {
    if (index < 0 || index >= static_cast<int>(m_Tables.size())) return nullptr;
    return &m_Tables[static_cast<size_t>(index)];
}

// Keeps m_Tables parallel to the entries, so one index serves both. Empty texts are skipped before
// the first pair is kept, so an empty "LEVEL" followed by a filled one yields the filled one.
// Rebuilding invalidates pointers from TableAt.
void PhrasePool::Index() {
    m_Tables.assign(localizationDictionaries.size(), PhraseTable{});
    for (size_t i = 0; i < localizationDictionaries.size(); ++i)
        for (const PhrasePair& pair : localizationDictionaries[i].dictionaries)
            // The first pair of a key counts; an empty text (or one that could not be read) is not a translation.
            if (!pair.key.empty() && !pair.value.empty()) m_Tables[i].Texts.emplace(pair.key, pair.value);
}

}  // namespace engine
