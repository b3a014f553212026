#include "engine/storage/SettingsStore.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/JsonBinding.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace engine {

SettingsStore::SettingsStore(std::filesystem::path file) : m_File(std::move(file)) { Load(); }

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
    if (m_File.empty()) {
        m_Dirty = false;
        return true;
    }
    std::string error;
    if (!WriteFileAtomic(m_File, ToText(), &error)) {
        if (!m_LastFlushFailed) Log::Error("Settings not saved, will retry: {}", error);
        m_LastFlushFailed = true;
        return false;
    }
    if (m_LastFlushFailed) Log::Info("Settings saved to '{}' again", m_File.string());
    m_LastFlushFailed = false;
    m_Dirty = false;
    return true;
}

std::string SettingsStore::ToText() const {
    nlohmann::json root = nlohmann::json::object();
    for (const auto& [key, value] : m_Values) {
        if (const int* i = std::get_if<int>(&value))
            root[key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            root[key] = JsonNumberFromFloat(*f);
        else
            root[key] = std::get<std::string>(value);
    }
    try {
        return root.dump(2) + '\n';
    } catch (const nlohmann::json::type_error&) {
        // Only text that is not UTF-8 can fail here. Saving it altered beats losing every setting.
        Log::Error("Settings hold text that is not UTF-8; the bad bytes were saved as U+FFFD");
        return root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    }
}

void SettingsStore::Load() {
    const std::optional<std::string> text = ReadFile(m_File);
    if (!text) return;

    nlohmann::json root;
    try {
        root = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        SetAside(m_File, JsonParseErrorText(e));
        return;
    }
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
            if (std::abs(number) <= std::numeric_limits<float>::max())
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
