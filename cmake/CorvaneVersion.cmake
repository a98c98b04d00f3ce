# corvane_version: a header-only target with the project version as
# corvane::kProgramVersion, for --version, the About box and the package.
configure_file(${CMAKE_CURRENT_LIST_DIR}/corvaneversion.h.in
               ${PROJECT_BINARY_DIR}/generated/corvaneversion.h @ONLY)
add_library(corvane_version INTERFACE)
target_include_directories(corvane_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
