/*
 * Formats a record as its id followed by a name.
 */
#include "game/foundation/Data/Data.h"

#include "game/foundation/Data/RecordTypes.h"

#include <fmt/format.h>

#include <typeindex>

namespace OstrelPackages::Tech {

std::string Data::ToString() const {
    // typeid on a polymorphic object gives the derived class, so subclasses without an override
    // still show their own registered name.
    const std::string name = RecordShortName(std::type_index(typeid(*this)));
    return fmt::format("{} - {}", id, name.empty() ? std::string("Data") : name);
}

std::string Config::ToString() const { return fmt::format("{} - {}", id, name); }

}  // namespace OstrelPackages::Tech
