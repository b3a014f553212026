#pragma once
// The description of the store, read from the resource "Database/DatabaseInfo": which registries exist,
// where their files are, in which formats they are read and written, and which record lists they hold.

#include "game/foundation/Data/ParsingMasks.h"

#include <string>
#include <vector>

namespace OstrelPackages::Tech {

struct ParsingInfo {
    std::string path;                // folder of the registry's files below the root, ending with "/"
    std::string fileName;            // file of a registry stored whole, without extension
    std::vector<int> readingParams;  // candidate flag sets for reading, in order of preference
    std::vector<int> writingParams;  // flag sets for writing; every matching one is used

    // The flags have a format bit and an environment bit in common with the mask.
    static bool AreParamsMatchingMask(int params, int mask);
    // `params` with the mask's option bits added when they match; 0 otherwise.
    static int GetComposedParams(int params, int mask);
    // The first reading entry that matches; 0 when none does.
    int GetReadingParsingParams(int mask) const;

    static const char* Extension(int flags) { return (flags & ParsingMasks::Json) ? ".json" : ".bytes"; }
    // The folder of a registry's files for these flags: `path`, and "Temp/" or "Release/" below it for lists.
    std::string GetDirectoryPath(int flags, bool release = false) const;
    // The file of a list (or of the whole registry for an atlas), without the root, with its extension.
    std::string GetFullPath(int flags, const std::string& parsingName, bool release = false) const;

    template <class V>
    void Visit(V& v) {
        v.Field("path", path);
        v.Field("fileName", fileName);
        v.Field("readingParams", readingParams);
        v.Field("writingParams", writingParams);
    }
};

struct DataListInfo {
    std::string parsingName;  // the list's file name, without extension
    std::string fullName;     // the record class's full name
    std::string Name;         // the record class's short name
    bool isDirty = false;     // changes wait to be written
    bool outDated = false;    // the record class no longer exists

    template <class V>
    void Visit(V& v) {
        v.Field("parsingName", parsingName);
        v.Field("fullName", fullName);
        v.Field("Name", Name);
        v.Field("isDirty", isDirty);
        v.Field("outDated", outDated);
    }
};

struct DataRegistryInfo {
    std::string baseFullname;  // the record base class of the registry; also its key
    bool targetEditorAssembly = false;
    bool autoRefreshDataTypes = false;
    ParsingInfo parsingInfo;
    std::vector<DataListInfo> dataLists;

    template <class V>
    void Visit(V& v) {
        v.Field("baseFullname", baseFullname);
        v.Field("targetEditorAssembly", targetEditorAssembly);
        v.Field("autoRefreshDataTypes", autoRefreshDataTypes);
        v.Field("parsingInfo", parsingInfo);
        v.Field("dataLists", dataLists);
    }
};

struct DatabaseInfo {
    int IdCounter = 0;  // the next record id
    std::vector<DataRegistryInfo> registryInfo;

    template <class V>
    void Visit(V& v) {
        v.Field("IdCounter", IdCounter);
        v.Field("registryInfo", registryInfo);
    }
};

}  // namespace OstrelPackages::Tech
