/*
 * Turns a problem met while reading into a counted, logged and, given a list, collected message.
 */
#include "engine/content/ContentReader.h"

namespace engine {

bool ContentReader::Fail(std::string_view message) {
    // ReadFields compares this count before and after to detect failures.
    ++m_ErrorCount;
    std::string text = Path().empty() ? fmt::format("{}: {}", m_Source, message)
                                      : fmt::format("{}: {}: {}", m_Source, Path(), message);
    if (m_Strictness == ReadStrictness::Template)
        Log::Error("{}", text);
    else
        Log::Warning("{}", text);
    if (m_Errors) m_Errors->push_back(std::move(text));
    return false;
}

}  // namespace engine
