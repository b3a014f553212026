#pragma once
// Texts shown to the player, by phrase name, in the player's language:
//
//     label.SetText(Phrases::Get("REVIVE"));                        // "REVIVE"
//     ReplaceAll(Phrases::Get("LEVEL"), "{X}", number)              // "LEVEL {X}": placeholders are the caller's
//
// Every lookup goes through one interface, IPhraseLookup. By default it is answered by the phrase tables of the
// content folder (PhraseTables below); another provider (a designer-edited pool, a test) can take its place
// with Phrases::SetLookup.
//
// The language is the device's: the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty, reduced
// to its language ("fr_FR.UTF-8" and "fr" give "fr"); "C", "POSIX", unset or unreadable give English.
// A phrase missing from the language's table shows the English one; missing there too, its name. Each missing
// phrase is logged once. Lookups after the first of a phrase allocate nothing. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class IPhraseLookup {
public:
    virtual ~IPhraseLookup() = default;
    // The text of `key` in the current language. The view stays valid until the lookup is reset or replaced.
    virtual std::string_view GetTranslation(std::string_view key) = 0;
    // The language answered in, as a lower-case code ("en", "fr").
    virtual std::string_view Language() = 0;
};

// One language's phrases: a resource of kind "phrases", a .json object of phrase names and texts under
// Localization/ ("Localization/en").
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

// The content folder's tables: Localization/<language> and Localization/en, loaded at the first lookup.
class PhraseTables final : public IPhraseLookup {
public:
    static constexpr std::string_view c_English = "en";
    static constexpr std::string_view c_Folder = "Localization/";

    // `language` empty: the device's.
    explicit PhraseTables(std::string language = {});

    std::string_view GetTranslation(std::string_view key) override;
    std::string_view Language() override;

private:
    void Load();

    std::string m_Language;
    bool m_Loaded = false;
    std::shared_ptr<const PhraseTable> m_Table;    // the language's; null when it has none
    std::shared_ptr<const PhraseTable> m_English;  // null when there is no English table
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

    // The device's language from the environment (see above).
    static std::string DeviceLanguage();
    // The language of one locale name: "fr_FR.UTF-8" -> "fr", "C" or "" -> "en"; a name that is not a
    // language (digits, punctuation) -> "en".
    static std::string LanguageOfLocale(std::string_view locale);

    // Registers the resource kind "phrases" (once; the app and tests call it).
    static void RegisterResourceKind();
};

}  // namespace engine
