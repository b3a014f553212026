/*
 * Decides which flag sets apply to a read or write and turns them into folders and file names, so
 * both sides agree on where a list or a whole registry lives.
 */
#include "game/foundation/Data/DatabaseInfo.h"

#include "game/foundation/Data/SerializationHelper.h"

namespace OstrelPackages::Tech {

// Both groups must overlap: params 37 and mask 7 share 5, a format and an environment, and match;
// params 41 share only the format bit 1 and do not.
bool ParsingInfo::AreParamsMatchingMask(int params, int mask) {
    const int common = params & mask;
    return (common & ParsingMasks::FormatMask) != 0 && (common & ParsingMasks::EnvironmentMask) != 0;
}

int ParsingInfo::GetComposedParams(int params, int mask) {
    return AreParamsMatchingMask(params, mask) ? (params | (mask & ParsingMasks::OptionMask)) : 0;
}

int ParsingInfo::GetReadingParsingParams(int mask) const {
    for (int params : readingParams)
        if (AreParamsMatchingMask(params, mask)) return params;
    return 0;
}

std::string ParsingInfo::GetDirectoryPath(int flags, bool release) const {
    if (flags & ParsingMasks::isAtlas) return path;
    return path + std::string(release ? SerializationHelper::Release : SerializationHelper::Temp);
}

std::string ParsingInfo::GetFullPath(int flags, const std::string& parsingName, bool release) const {
    const std::string& file = (flags & ParsingMasks::isAtlas) ? fileName : parsingName;
    return GetDirectoryPath(flags, release) + file + Extension(flags);
}

}  // namespace OstrelPackages::Tech
