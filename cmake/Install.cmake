# What `cmake --install` puts where beside the programs, and the DEB package `cpack` makes
# of it. Each program's folder in apps/ installs its executable and its desktop entry
# (suite_install_program); the suite's icon, which every entry shows, is installed here once.

set(SUITE_ICON_NAME verno-suite)
set(SUITE_ICON_SIZES 16 22 24 32 48 64 128 256 CACHE INTERNAL "")
foreach(size IN LISTS SUITE_ICON_SIZES)
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/about_stub/resources/Verno${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${SUITE_ICON_NAME}.png)
endforeach()

# The package's copyright statement, where Debian looks for it.
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/verno-suite)

# The protocol for host programmers and the example host.
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/docs/automation.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/verno-suite)
install(PROGRAMS ${CMAKE_CURRENT_SOURCE_DIR}/examples/sms_host.py DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/verno-suite/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME verno-suite)
set(CPACK_PACKAGE_VENDOR Verno)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Verno point-of-sale desktop suite: ticket designer, SMS service and server, recovery tool")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Verno <suporte@verno.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The shared libraries the programs link give the package's dependencies; the fonts and Qt's
# translations of its own buttons and dialogs are read at run time, so they are named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n")
include(CPack)
