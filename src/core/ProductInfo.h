#pragma once

constexpr const char* PRODUCT_NAME = "Torvell 2";
constexpr const char* PRODUCT_NAME_VER = "Torvell 2 1.0";

// The build reads this line too, and stamps the symbol file with it.
constexpr int BUILD_NUMBER = 343;
