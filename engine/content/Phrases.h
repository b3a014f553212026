#pragma once
// Texts shown to the player, by phrase name, in the player's language:
//
//     label.SetText(Phrases::Get("REVIVE"));                        // "REVIVE"
//     ReplaceAll(Phrases::Get("LEVEL"), "{X}", number)              // "LEVEL {X}": placeholders are the caller's
//
// Every lookup goes through one interface, IPhraseLookup. By default it is answered by the content folder's
// phrase pool (PhraseTables below); another provider (a test) can take its place with Phrases::SetLookup.
//
// The pool, "Localization/LocalizationPool" (resource kind "phrases"), holds one entry per language code with
// its key and text pairs, in the designers' record (member names as the packages' localization has them):
//
//     {"localizationDictionaries": [{"language": "EN", "dictionaries": [{"key": "LEVEL", "value": "LEVEL {X}"}]}]}
//
// Of two entries with one language, or two pairs with one key, the first counts; a pair with an empty text is
// no translation.
//
// The language is the device's: the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty, as a
// language code of the pool: "FR", "DE", "IT", "JA", "PT", "RU", "ES", "ZH-CN", "ZH-TW" (Chinese of Taiwan, Hong
// Kong, Macau or in Traditional script), and "EN" for English and every other language ("C", "POSIX", unset or
// unreadable too). A phrase missing from the language's table shows the English one; missing there too, its
// name. Each missing phrase is logged once. Lookups after the first of a phrase allocate nothing. Main thread
// only.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class IPhraseLookup {
public:
    virtual ~IPhraseLookup() = default;
    // The text of `key` in the current language. The view stays valid until the lookup is reset or replaced.
    virtual std::string_view GetTranslation(std::string_view key) = 0;
    // The language answered in, as a lower-case code ("en", "fr").
    virtual std::string_view Language() = 0;
};

// One language's phrases, by name.
struct PhraseTable {
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> Texts;

    const std::string* Find(std::string_view key) const {
        const auto it = Texts.find(key);
        return it == Texts.end() ? nullptr : &it->second;
    }
};

// The pool's record, as designers write it.
struct PhrasePair {
    std::string key;
    std::string value;
    template <class V>
    void Visit(V& v) {
        v.Field("key", key);
        v.Field("value", value);
    }
};

struct PhraseLanguage {
    std::string language;
    bool isCompleted = false;
    bool isIncluded = true;
    std::vector<PhrasePair> dictionaries;
    template <class V>
    void Visit(V& v) {
        v.Field("language", language);
        v.Field("isCompleted", isCompleted);
        v.Field("isIncluded", isIncluded);
        v.Field("dictionaries", dictionaries);
    }
};

struct PhrasePool {
    bool allNone = true;
    std::vector<PhraseLanguage> localizationDictionaries;
    template <class V>
    void Visit(V& v) {
        v.Field("allNone", allNone);
        v.Field("localizationDictionaries", localizationDictionaries);
    }

    // Index of the first entry of `language`, or -1.
    int IndexOf(std::string_view language) const;
    // The entry's phrases (the first pair of a key counts); null for an index out of range.
    const PhraseTable* TableAt(int index) const;
    // Builds the tables from the entries (after reading or editing them).
    void Index();

private:
    std::vector<PhraseTable> m_Tables;
};

// The content folder's pool, loaded at the first lookup.
class PhraseTables final : public IPhraseLookup {
public:
    static constexpr std::string_view c_English = "EN";
    static constexpr std::string_view c_PoolPath = "Localization/LocalizationPool";

    // `language` empty: the device's.
    explicit PhraseTables(std::string language = {});

    std::string_view GetTranslation(std::string_view key) override;
    std::string_view Language() override;

private:
    void Load();

    std::string m_Language;
    bool m_Loaded = false;
    std::shared_ptr<const PhrasePool> m_Pool;
    const PhraseTable* m_Table = nullptr;    // the language's; null when it has none
    const PhraseTable* m_English = nullptr;  // null when there is no English table
    // Names already reported missing, which are also the texts shown for them.
    std::unordered_set<std::string, PhraseTable::Hash, std::equal_to<>> m_Missing;
};

class Phrases {
public:
    // Through the current lookup.
    static std::string_view Get(std::string_view key) { return Lookup().GetTranslation(key); }
    static IPhraseLookup& Lookup();
    // Null goes back to the content folder's tables. The caller keeps `lookup` alive while it is set.
    static void SetLookup(IPhraseLookup* lookup);
    // Forgets the tables, the language and the reported names (a new content folder, tests).
    static void Reset();
    // The content folder was opened or closed: its tables are read again when next asked for (the lookup set
    // by SetLookup stays).
    static void ContentChanged();

    // The device's language code from the environment (see above).
    static std::string DeviceLanguage();
    // The language code of one locale name: "fr_FR.UTF-8" -> "FR", "zh_TW" -> "ZH-TW", "C", "" or "sv_SE" ->
    // "EN"; a name that is not a language (digits, punctuation) -> "EN".
    static std::string LanguageOfLocale(std::string_view locale);

    // Registers the resource kind "phrases" (once; the app and tests call it).
    static void RegisterResourceKind();
    // The content folder's pool (null, with the reason logged, when it is missing or cannot be read).
    static std::shared_ptr<const PhrasePool> LoadPool();
};

}  // namespace engine
