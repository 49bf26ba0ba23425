# The libraries that the game calls, all from the system. tools/packages.txt names their Debian packages.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Lua's C++ build raises its errors as exceptions, so they unwind our frames.
pkg_check_modules(SYSTEM_LIBRARIES REQUIRED IMPORTED_TARGET
    sdl2 gl glu x11 xi hidapi-hidraw
    lua5.1-c++ libpcre2-8 zlib libcrypto++
    libpng libjpeg libavformat libavcodec libavutil libswscale
    alsa dbus-1 mad vorbisfile)
find_library(RESAMPLE_LIBRARY resample REQUIRED)

add_library(torvell_libraries INTERFACE)
target_link_libraries(torvell_libraries INTERFACE
    PkgConfig::SYSTEM_LIBRARIES ${RESAMPLE_LIBRARY} Threads::Threads ${CMAKE_DL_LIBS})
