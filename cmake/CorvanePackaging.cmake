# Installing and packaging: `cmake --install` puts both programs, the editor's
# desktop entry, icon and file types, the manual pages and the package's
# documents under the prefix; `cpack -G DEB` (make package) wraps the same files
# in a Debian package whose version is the project version.
include(GNUInstallDirs)

set(CORVANE_PACKAGE_MAINTAINER "Corvane developers <maintainers@corvane.example>"
    CACHE STRING "Maintainer named in the Debian package and its changelog")

set(_pkg ${PROJECT_SOURCE_DIR}/packaging)
set(_gen ${PROJECT_BINARY_DIR}/packaging)
set(_docdir ${CMAKE_INSTALL_DATADIR}/doc/corvane)

install(TARGETS corvane-editor corvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_pkg}/corvane-editor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_pkg}/corvane-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME corvane.xml)
install(FILES ${_pkg}/icons/corvane-editor.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${_pkg}/icons/hicolor/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
        FILES_MATCHING PATTERN "*.png")
install(FILES ${_pkg}/debian/copyright DESTINATION ${_docdir})

# Manual pages and the changelog go in compressed, without time stamps, as
# Debian packages carry them.
configure_file(${_pkg}/debian/changelog.in ${_gen}/changelog @ONLY)
set(_gzipped)
foreach(page corvane.1 corvane-editor.1)
    add_custom_command(OUTPUT ${_gen}/${page}.gz
        COMMAND gzip -9nc ${_pkg}/man/${page} > ${_gen}/${page}.gz
        DEPENDS ${_pkg}/man/${page} VERBATIM)
    list(APPEND _gzipped ${_gen}/${page}.gz)
    install(FILES ${_gen}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_command(OUTPUT ${_gen}/changelog.gz
    COMMAND gzip -9nc ${_gen}/changelog > ${_gen}/changelog.gz
    DEPENDS ${_gen}/changelog VERBATIM)
list(APPEND _gzipped ${_gen}/changelog.gz)
install(FILES ${_gen}/changelog.gz DESTINATION ${_docdir})
add_custom_target(corvane_package_files ALL DEPENDS ${_gzipped})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Corvane")
set(CPACK_PACKAGE_CONTACT ${CORVANE_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "session editor and uploader for the Corvane light-and-sound unit")
# Lines of the long description stay within 80 characters (Debian policy).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "The Corvane session editor writes sessions for the Corvane unit, a"
    "light-and-sound stimulation device: tables of segments that set the flicker"
    "and brightness of two light channels and the pitch of a sound. It shows every"
    "change live on the unit over a serial line, runs segments on the unit,"
    "collects sessions into albums and uploads them, designs sound tables and"
    "converts files of the older format."
    ""
    "The package also holds the command-line tool corvane, which checks, converts"
    "and prints session files and runs a simulated unit on a pseudo-terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CORVANE_PACKAGE_MAINTAINER})
# The Qt libraries come from dpkg-shlibdeps; the platform plugins that draw the
# window are loaded at run time, so no library dependency names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
