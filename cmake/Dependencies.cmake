# Every dependency comes from Debian 12 (scripts/setup.sh installs them); nothing is downloaded.
find_package (JUCE 7.0.5 CONFIG REQUIRED)
find_package (PkgConfig REQUIRED)
find_package (GTest REQUIRED)
find_package (nlohmann_json 3.11 CONFIG REQUIRED)
find_package (Threads REQUIRED)

# Debian strips JUCE's bundled FLAC and Ogg Vorbis: the system libraries stand in.
pkg_check_modules (JUCE_SYS_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisenc vorbisfile ogg)
pkg_check_modules (FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswresample libswscale)
pkg_check_modules (HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules (EBUR128 REQUIRED IMPORTED_TARGET libebur128)
pkg_check_modules (LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
pkg_check_modules (LIBCURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules (LIBPNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules (LIBJPEG REQUIRED IMPORTED_TARGET libjpeg)
# Characters the program's typeface lacks are drawn from the system's fonts.
pkg_check_modules (FONT_FALLBACK REQUIRED IMPORTED_TARGET fontconfig freetype2)
