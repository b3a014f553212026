/*
 * Creates a uniquely named folder under the system's temporary directory and removes it
 * recursively on destruction, unless creation failed and left the path empty.
 */
#include "tests/support/TestWorld.h"

#include <cstdlib>
#include <system_error>

namespace testing_support {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "shavings-test-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) m_Path = made;
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!m_Path.empty()) std::filesystem::remove_all(m_Path, ec);
}

}  // namespace testing_support
