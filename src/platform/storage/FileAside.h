#pragma once
// Keeping a file out of the way without losing it: for a file the game cannot use but must
// not destroy, such as a save it cannot read.
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// Renames `file` (the file a symbolic link leads to, when it is one; a folder or a FIFO
// too) to "<name>.<tag>-<UTC time>" in the same folder, never over an existing name. True
// with the new path in *movedTo; false with a one-line reason in *why.
bool moveAside(const std::filesystem::path& file, std::string_view tag,
               std::filesystem::path* movedTo, std::string* why);

}  // namespace eng
