# The Debian package (scripts/package): the installed program and its desktop files. The
# libraries it links are found by dpkg-shlibdeps; the Qt plugins it loads at run time (the
# X11 platform and the SVG image reader) and the fallback icon theme link nothing and are
# named here.
include(GNUInstallDirs)

set(doc ${CMAKE_INSTALL_DATADIR}/doc/vantor-calendar)
install(FILES ${PROJECT_SOURCE_DIR}/resources/app/copyright DESTINATION ${doc})
configure_file(${PROJECT_SOURCE_DIR}/resources/app/changelog ${PROJECT_BINARY_DIR}/changelog @ONLY)
set(changelog ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog} COMMAND gzip -9n -c ${PROJECT_BINARY_DIR}/changelog > ${changelog}
                   DEPENDS ${PROJECT_BINARY_DIR}/changelog VERBATIM)
add_custom_target(vantor_changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION ${doc})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantor-calendar)
set(CPACK_PACKAGE_VENDOR "the Vantor Calendar developers")
set(CPACK_PACKAGE_CONTACT "Vantor Calendar developers <maintainers@vantor.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calendar in the desktop's panel")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Vantor Calendar puts today's date into the desktop's panel. A click opens the\n\
month grid and the day's events and reminders, read live from calendar\n\
folders in the layout that vdirsyncer, khal and todoman keep. Countdown items\n\
show the next event and reminder. From the list you join online meetings,\n\
answer invitations and complete or postpone reminders.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, adwaita-icon-theme")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
