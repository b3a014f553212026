#pragma once
// The data layer's records. Every record has an id drawn from the store's one counter; configuration records
// say what something is (a shop item, a collectible), progress records (`Progress<C>`) what the player did
// with one; `Progress<>` is their common base.
//
// Records are plain structs bound with the project's field visitor; a subclass visits its base first, so the
// fields come out base class first ("id", then "name" or "configId", then its own):
//
//     struct CollectibleConfig : Config {
//         int baseAmount = 0;
//         template <class V> void Visit(V& v) { Config::Visit(v); v.Field("baseAmount", baseAmount); }
//     };
//
// Each record class is registered once under its full name (see RecordTypes.h) before the store boots.

#include <string>
#include <typeindex>

namespace OstrelPackages::Tech {

// The short name a record class is registered under; empty when it is not (see RecordTypes.h).
std::string RecordShortName(std::type_index type);

class Data {
public:
    virtual ~Data() = default;

    int id = 0;

    int Id() const { return id; }
    void SetId(int value) { id = value; }
    // The id, " - " and the class name.
    virtual std::string ToString() const;

    template <class V>
    void Visit(V& v) {
        v.Field("id", id);
    }
};

class Config : public Data {
public:
    std::string name = "Name";

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    // The id, " - " and the name.
    std::string ToString() const override;

    template <class V>
    void Visit(V& v) {
        Data::Visit(v);
        v.Field("name", name);
    }
};

template <class... C>
class Progress;

// The base of progress records: what the store needs of any of them, whatever its configuration class.
template <>
class Progress<> : public Data {
public:
    int configId = 0;

    // Binds the configuration record when it is of the right class; false otherwise.
    virtual bool SetConfigData(Config& newConfig) = 0;
    virtual Config* GetConfigData() const = 0;
    // Back to the starting progress.
    virtual void Reset() = 0;

    // The configuration class's short name.
    virtual std::string ConfigType() const = 0;

    template <class V>
    void Visit(V& v) {
        Data::Visit(v);
        v.Field("configId", configId);
    }
};

// A progress record of configuration class C (a Config).
template <class C>
class Progress<C> : public Progress<> {
public:
    // The bound configuration record (not saved; found again by configId when the store loads).
    C* config = nullptr;

    C* GetConfig() const { return config; }
    void SetConfig(C* newConfig) {
        config = newConfig;
        if (newConfig) configId = newConfig->id;
    }
    bool SetConfigData(Config& newConfig) override {
        C* typed = dynamic_cast<C*>(&newConfig);
        if (!typed) return false;
        SetConfig(typed);
        return true;
    }
    Config* GetConfigData() const override { return config; }
    std::string ConfigType() const override;
};

template <class C>
std::string Progress<C>::ConfigType() const {
    return RecordShortName(std::type_index(typeid(C)));
}

}  // namespace OstrelPackages::Tech
