# corvane_library(NAME LINKS...) builds a static library from every source in the
# calling folder. Adding a file needs no CMake edit (CONFIGURE_DEPENDS re-globs).
function(corvane_library name)
    file(GLOB _sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src/core ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} ${ARGN})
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
    target_link_libraries(${name} PRIVATE ${ARGN} corvane_testsupport GTest::gtest GTest::gmock)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0"
        TIMEOUT 300)
endfunction()
