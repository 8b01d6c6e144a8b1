# melodrift_add_library (NAME SOURCES ... [LINK ...])
#   One static library per subsystem under src/<subsystem>; headers are included as
#   "<subsystem>/<Class>.h" from the src folder.
function (melodrift_add_library name)
    cmake_parse_arguments (ARG "" "" "SOURCES;LINK" ${ARGN})
    add_library (${name} STATIC ${ARG_SOURCES})
    target_include_directories (${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries (${name} PUBLIC melodrift_juce ${ARG_LINK})
endfunction ()

# Seconds a test may run; the sanitised builds run several times slower and raise it.
set (MELODRIFT_TEST_TIMEOUT 300 CACHE STRING "Seconds each test may run")

# melodrift_add_test_suite (NAME LABEL label [SERIAL] SOURCES ... [LINK ...])
#   A GoogleTest executable whose cases become ctest entries carrying the label
#   (unit: headless; gui: needs the X display; e2e: whole flows). SERIAL cases run while no
#   other test runs: for windows that must keep the keyboard focus of the shared display.
function (melodrift_add_test_suite name)
    cmake_parse_arguments (ARG "SERIAL" "LABEL" "SOURCES;LINK" ${ARGN})
    add_executable (${name} ${ARG_SOURCES})
    target_link_libraries (${name} PRIVATE melodrift_test_support GTest::gtest_main GTest::gmock ${ARG_LINK})
    set (serial FALSE)
    if (ARG_SERIAL)
        set (serial TRUE)
    endif ()
    gtest_discover_tests (${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${MELODRIFT_TEST_TIMEOUT} RUN_SERIAL ${serial})
endfunction ()
