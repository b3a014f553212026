#include "engine/storage/SettingsStore.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/JsonBinding.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {
namespace {

struct Utf8Sequence {
    std::size_t Length;
    bool Valid;
};

// The UTF-8 sequence that starts `text` (not empty, first byte not ASCII). An invalid one ends before the
// first byte that cannot continue it, so that byte starts the next sequence: one U+FFFD per broken sequence,
// as nlohmann replaces them.
Utf8Sequence ReadUtf8Sequence(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t continuations = 0;
    // The range of the second byte, narrowed to refuse overlong forms, surrogates and code points past
    // U+10FFFF; the later bytes are always 80 to BF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {1, false};
    }
    std::size_t length = 1;
    while (length <= continuations && length < text.size()) {
        const auto next = static_cast<unsigned char>(text[length]);
        if (next < low || next > high) break;
        low = 0x80;
        high = 0xBF;
        ++length;
    }
    return {length, length == continuations + 1};
}

// Appends `text` as a JSON string, escaped as nlohmann escapes it. False when bytes that are not UTF-8 were
// replaced by U+FFFD.
bool AppendJsonString(std::string& out, std::string_view text) {
    bool valid = true;
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            const Utf8Sequence sequence = ReadUtf8Sequence(text.substr(i));
            if (sequence.Valid) {
                out.append(text.substr(i, sequence.Length));
            } else {
                out += "\xEF\xBF\xBD";
                valid = false;
            }
            i += sequence.Length;
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    const auto written = fmt::format_to_n(escaped, sizeof escaped, "\\u{:04x}",
                                                           static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out.append(escaped, written.out);
                } else {
                    out += c;
                }
        }
        ++i;
    }
    out += '"';
    return valid;
}

void AppendJsonInt(std::string& out, int value) {
    char digits[16];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void AppendJsonFloat(std::string& out, float value) {
    // nlohmann's own number writer, the one dump() uses: the same digits, and ".0" on a whole number.
    char digits[64];
    char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, JsonNumberFromFloat(value));
    out.append(digits, end);
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : m_File(std::move(file)) {
    if (m_File.empty()) return;
    m_Writer.emplace(m_File);
    // A write can come up to a second after its change, in the middle of play: room for the settings to
    // grow keeps it from allocating there.
    m_Text.reserve(c_TextRoom);
    Load();
}

bool SettingsStore::HasKey(std::string_view key) const { return m_Values.find(key) != m_Values.end(); }

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = m_Values.find(key);
    if (it == m_Values.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = m_Values.find(key);
    if (it == m_Values.end()) return defaultValue;
    if (const float* value = std::get_if<float>(&it->second)) return *value;
    if (const int* value = std::get_if<int>(&it->second)) return static_cast<float>(*value);
    return defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = m_Values.find(key);
    if (it == m_Values.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int value) { Set(key, Value(value)); }

void SettingsStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Error("Setting '{}': {} cannot be stored; the key keeps its old value", key, value);
        return;
    }
    Set(key, Value(value));
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    // Compared before building a Value, so setting the same string again allocates nothing.
    const auto it = m_Values.find(key);
    if (it != m_Values.end()) {
        if (const std::string* old = std::get_if<std::string>(&it->second); old && *old == value) return;
    }
    Set(key, Value(std::string(value)));
}

void SettingsStore::Set(std::string_view key, Value value) {
    const auto it = m_Values.find(key);
    if (it == m_Values.end()) {
        m_Values.emplace(std::string(key), std::move(value));
    } else {
        if (it->second == value) return;
        it->second = std::move(value);
    }
    m_Dirty = true;
}

void SettingsStore::DeleteKey(std::string_view key) {
    const auto it = m_Values.find(key);
    if (it == m_Values.end()) return;
    m_Values.erase(it);
    m_Dirty = true;
}

void SettingsStore::DeleteAll() {
    if (m_Values.empty()) return;
    m_Values.clear();
    m_Dirty = true;
}

bool SettingsStore::Flush() {
    if (!m_Dirty) return true;
    if (!m_Writer) {
        m_Dirty = false;
        return true;
    }
    WriteText();
    std::string error;
    if (!m_Writer->Write(m_Text, &error)) {
        if (!m_LastFlushFailed) Log::Error("Settings not saved, will retry: {}", error);
        m_LastFlushFailed = true;
        return false;
    }
    if (m_LastFlushFailed) Log::Info("Settings saved to '{}' again", m_File.string());
    m_LastFlushFailed = false;
    m_Dirty = false;
    return true;
}

bool SettingsStore::FlushAtFrameEnd(double realSeconds) {
    if (!m_Dirty) return true;
    // A clock that went back (a new world) counts as a quiet spell.
    const double since = realSeconds - m_LastFrameEndWrite;
    if (since >= 0.0 && since < c_FrameEndWriteInterval) return true;
    // A failed write counts too, so a full disk is retried once a second rather than every frame.
    m_LastFrameEndWrite = realSeconds;
    return Flush();
}

// The same text nlohmann's dump(2) gives, written without building a document.
void SettingsStore::WriteText() {
    m_Text.clear();
    if (m_Values.empty()) {
        m_Text += "{}\n";
        return;
    }
    bool utf8 = true;
    m_Text += '{';
    std::string_view separator = "\n  ";
    for (const auto& [key, value] : m_Values) {
        m_Text += separator;
        separator = ",\n  ";
        utf8 = AppendJsonString(m_Text, key) && utf8;
        m_Text += ": ";
        if (const int* i = std::get_if<int>(&value)) {
            AppendJsonInt(m_Text, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            AppendJsonFloat(m_Text, *f);
        } else {
            utf8 = AppendJsonString(m_Text, std::get<std::string>(value)) && utf8;
        }
    }
    m_Text += "\n}\n";
    // Saving such text altered beats losing every setting.
    if (!utf8) Log::Error("Settings hold text that is not UTF-8; the bad bytes were saved as U+FFFD");
}

void SettingsStore::Load() {
    const FileRead read = ReadRegularFile(m_File, c_ReadSmallSave);
    // An unreadable file (reported by the read) stays as it is: every flush is refused, and the settings of
    // this run live in memory only.
    if (read.Status == ReadStatus::Missing || read.Status == ReadStatus::Unreadable) return;
    if (read.Status == ReadStatus::TooLarge) {
        SetAside(m_File, read.Error);
        return;
    }
    m_Text.reserve(2 * read.Bytes.size());

    std::string error;
    std::optional<nlohmann::json> parsed = ParseJson(read.Bytes, error);
    if (!parsed) {
        SetAside(m_File, error);
        return;
    }
    const nlohmann::json& root = *parsed;
    if (!root.is_object()) {
        SetAside(m_File, "expected a JSON object");
        return;
    }

    for (const auto& [key, value] : root.items()) {
        if (value.is_string()) {
            m_Values.emplace(key, value.get<std::string>());
        } else if (value.is_number_integer()) {
            // A hand-edited value beyond int is dropped rather than wrapped.
            const bool fits = value.is_number_unsigned()
                                  ? value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                                  : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                        value.get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (fits)
                m_Values.emplace(key, static_cast<int>(value.get<std::int64_t>()));
            else
                Log::Warning("'{}': setting '{}' = {} is out of the int range and was dropped", m_File.string(), key,
                             value.dump());
        } else if (value.is_number_float()) {
            const double number = value.get<double>();
            // Below this a number rounds to a finite float; the largest float is written as 3.4028235e+38,
            // which is a little above it.
            constexpr double c_FloatRoundingLimit = 0x1.ffffffp127;
            if (std::abs(number) < c_FloatRoundingLimit)
                m_Values.emplace(key, static_cast<float>(number));
            else
                Log::Warning("'{}': setting '{}' = {} is out of the float range and was dropped", m_File.string(),
                             key, value.dump());
        } else {
            Log::Warning("'{}': setting '{}' is neither a number nor a string and was dropped", m_File.string(), key);
        }
    }
}

}  // namespace engine
