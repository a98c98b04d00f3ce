# corvane_library(NAME LINKS...) builds a static library from every source in the
# calling folder. Adding a file needs no CMake edit (CONFIGURE_DEPENDS re-globs).
# A library under src/core sees only src/core ("session/...", "link/..."), so a
# core file that includes a widget, simulator or command-line header does not
# build; the others also see src ("ui/...", "sim/..."). Every library named as
# a link must exist (see corvane_check_required_targets).
function(corvane_library name)
    file(GLOB _sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} STATIC ${_sources})
    string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/src/core/" _core_at)
    if(_core_at EQUAL 0)
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src/core)
    else()
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src/core ${PROJECT_SOURCE_DIR}/src)
    endif()
    corvane_require_targets(${ARGN})
    target_link_libraries(${name} ${ARGN})
endfunction()

# Notes every library named in ARGN (the keywords PUBLIC, PRIVATE and
# INTERFACE and namespaced targets are passed over); corvane_check_required_targets(),
# called at the end of the top-level CMakeLists.txt, stops the configuration when
# one of them is not a target. Libraries may be named before their folder is added.
function(corvane_require_targets)
    foreach(lib IN LISTS ARGN)
        if(lib MATCHES "^(PUBLIC|PRIVATE|INTERFACE)$" OR lib MATCHES "::")
            continue()
        endif()
        set_property(GLOBAL APPEND PROPERTY CORVANE_REQUIRED_TARGETS ${lib})
    endforeach()
endfunction()

function(corvane_check_required_targets)
    get_property(_required GLOBAL PROPERTY CORVANE_REQUIRED_TARGETS)
    list(REMOVE_DUPLICATES _required)
    foreach(lib IN LISTS _required)
        if(NOT TARGET ${lib})
            message(FATAL_ERROR "library ${lib} is linked but not defined: check its name")
        endif()
    endforeach()
endfunction()

# corvane_gtest(NAME SOURCES_DIR LINKS...) builds one GoogleTest binary from every
# .cpp in a test folder and registers it with ctest. Every test runs offscreen.
# corvane_gui_gtest is the same with a QApplication (widget tests).
function(corvane_gtest name dir)
    file(GLOB _sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    add_executable(${name} ${_sources} ${PROJECT_SOURCE_DIR}/tests/support/main/core_main.cpp)
    _corvane_register_test(${name} ${ARGN})
endfunction()

function(corvane_gui_gtest name dir)
    file(GLOB _sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    add_executable(${name} ${_sources} ${PROJECT_SOURCE_DIR}/tests/support/main/gui_main.cpp)
    _corvane_register_test(${name} ${ARGN} Qt6::Widgets Qt6::Test)
endfunction()

function(_corvane_register_test name)
    corvane_require_targets(${ARGN})
    target_link_libraries(${name} PRIVATE ${ARGN} corvane_testsupport GTest::gtest GTest::gmock)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0"
        TIMEOUT 300)
endfunction()
