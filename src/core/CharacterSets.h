#pragma once

#include <string>
#include <string_view>

// Brings the text of older chart files into UTF-8, in place. Text that cannot be converted is left as it was.

// Tries the encodings of a comma-separated list in order: "utf-8", "english", "japanese" and "korean".
// False when none fits; an unknown name throws CoreException.
bool ConvertStringEncoding(std::string& sText, std::string_view sEncodings);

// False when the text is not valid in that Windows code page.
bool ConvertFromCodePage(std::string& sText, int iCodePage);
bool ConvertFromCodePage1252(std::string& sText);
bool ConvertFromCodePage932(std::string& sText);
bool ConvertFromCodePage949(std::string& sText);
