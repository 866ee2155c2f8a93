#pragma once
// Whole-file reads through SDL's file layer, which also reaches the files packed inside an
// Android APK, where plain file streams see nothing.
#include <string>
#include <vector>

namespace eng {

// False if the file cannot be opened or read; *out is then empty.
bool readAssetFile(const std::string& path, std::vector<unsigned char>* out);

}  // namespace eng
