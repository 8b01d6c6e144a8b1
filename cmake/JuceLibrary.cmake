# JUCE's modules are compiled once into one static library that the app, the tests and the
# tools all link; every JUCE switch is set here so all targets agree.
# A configuration that builds only part of the program may set MELODRIFT_JUCE_MODULES first.
add_library (melodrift_juce STATIC)

if (NOT DEFINED MELODRIFT_JUCE_MODULES)
    set (MELODRIFT_JUCE_MODULES
        juce_core juce_events juce_data_structures
        juce_audio_basics juce_audio_formats juce_audio_devices
        juce_audio_processors juce_audio_utils
        juce_graphics juce_gui_basics juce_gui_extra)
endif ()
list (TRANSFORM MELODRIFT_JUCE_MODULES PREPEND "juce::")

target_link_libraries (melodrift_juce
    PRIVATE
        ${MELODRIFT_JUCE_MODULES}
        juce::pkgconfig_JUCE_CURL_LINUX_DEPS     # juce::URL goes through libcurl
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS      # Debian: system libpng and libjpeg
    PUBLIC
        PkgConfig::JUCE_SYS_CODECS
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

target_compile_definitions (melodrift_juce PUBLIC
    JUCE_STANDALONE_APPLICATION=1
    JUCE_USE_CURL=1
    JUCE_WEB_BROWSER=0                  # would need webkit; nothing here embeds a browser
    JUCE_DISPLAY_SPLASH_SCREEN=0        # GPL-3.0, as Debian's JUCE
    JUCE_USE_FLAC=1
    JUCE_USE_OGGVORBIS=1
    JUCE_USE_MP3AUDIOFORMAT=1
    JUCE_DISABLE_NATIVE_FILECHOOSERS=1  # JUCE's own chooser: same behaviour for users and tests
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_ALSA=1
    JUCE_JACK=0
    JUCE_APPLICATION_NAME_STRING="Melodrift"
    JUCE_APPLICATION_VERSION_STRING="${PROJECT_VERSION}")

# Consumers include module headers directly (<juce_core/juce_core.h>).
target_include_directories (melodrift_juce INTERFACE $<TARGET_PROPERTY:melodrift_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions (melodrift_juce INTERFACE $<TARGET_PROPERTY:melodrift_juce,COMPILE_DEFINITIONS>)
# JUCE's own sources warn under GCC 12 (dangling-pointer in ListenerList); not ours to fix.
target_compile_options (melodrift_juce PRIVATE -w)
set_target_properties (melodrift_juce PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    VISIBILITY_INLINES_HIDDEN ON
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)
