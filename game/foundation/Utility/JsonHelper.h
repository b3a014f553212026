#pragma once
// JSON files of one record or of an array of records. An array is written inside a wrapper object whose one
// member "array" holds it: {"array": [...]}. Always pretty-printed; writes are atomic. A file that cannot be
// read as the record is logged and read as nothing (or an empty list), never thrown at the caller.
//
// Paths come from the caller: build them with the data folder's checked PathFor, never from outside input.

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/JsonBinding.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace OstrelPackages::Tool {

class JsonHelper {
public:
    template <class T>
    struct Wrapper {
        std::vector<T> array;

        template <class V>
        void Visit(V& v) {
            v.Field("array", array);
        }
    };

    // Replaces the file with the item's JSON, or appends it to what is there with `append` (the result is then
    // two JSON texts in a row, which Load cannot read back; nothing here appends).
    template <class T>
    static bool Save(const std::filesystem::path& filePath, const T& item, bool append = false) {
        return WriteText(filePath, engine::RecordToText(item, engine::JsonStyle::Pretty), append);
    }
    template <class T>
    static bool SaveArray(const std::filesystem::path& filePath, const std::vector<T>& items, bool append = false) {
        return WriteText(filePath, ToJsonArray(items), append);
    }

    // None when the file is missing or is not the record.
    template <class T>
    static std::optional<T> Load(const std::filesystem::path& filePath) {
        const std::optional<std::string> text = ReadExisting(filePath);
        if (!text) return std::nullopt;
        T item{};
        if (!Parse(*text, item, filePath)) return std::nullopt;
        return item;
    }
    // Empty when the file is missing or is not a wrapped array of the record.
    template <class T>
    static std::vector<T> LoadArray(const std::filesystem::path& filePath) {
        const std::optional<std::string> text = ReadExisting(filePath);
        if (!text) return {};
        Wrapper<T> wrapper;
        if (!Parse(*text, wrapper, filePath)) return {};
        return std::move(wrapper.array);
    }

    // A bare JSON array, read as if wrapped: "[1, 2]" gives 1 and 2.
    template <class T>
    static std::vector<T> FromJsonArray(std::string_view json) {
        return FromJsonArrayWithWrapper<T>(std::string(R"({ "array": )") + std::string(json) + "}");
    }
    template <class T>
    static std::vector<T> FromJsonArrayWithWrapper(std::string_view json) {
        Wrapper<T> wrapper;
        if (!engine::ParseRecord(json, wrapper, nullptr, "JsonHelper")) return {};
        return std::move(wrapper.array);
    }
    template <class T>
    static std::string ToJsonArray(const std::vector<T>& array) {
        Wrapper<T> wrapper{array};
        return engine::RecordToText(wrapper, engine::JsonStyle::Pretty);
    }

private:
    static std::optional<std::string> ReadExisting(const std::filesystem::path& filePath) {
        std::error_code error;
        if (!std::filesystem::exists(filePath, error)) return std::nullopt;
        return engine::ReadFile(filePath, engine::c_ReadLargeSave);
    }

    template <class T>
    static bool Parse(const std::string& text, T& value, const std::filesystem::path& filePath) {
        engine::JsonErrors errors;
        const std::string context = filePath.filename().string();
        if (engine::ParseRecord(text, value, &errors, context)) return true;
        // A wrong field keeps its default and is only a warning; a file that is not JSON, or not an object at
        // all, reads as nothing.
        for (const engine::JsonError& error : errors) {
            if (error.Path != context) continue;
            engine::Log::Error("'{}' cannot be read ({}); it is read as empty", filePath.string(), error.Message);
            return false;
        }
        return true;
    }

    static bool WriteText(const std::filesystem::path& filePath, std::string text, bool append) {
        if (append) {
            if (std::optional<std::string> existing = ReadExisting(filePath)) text = *existing + text;
        }
        return engine::WriteFileAtomic(filePath, text);
    }
};

}  // namespace OstrelPackages::Tool
