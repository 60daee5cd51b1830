# Installation and the Debian package. The installed tree:
#   bin/dornalt-system                               the program
#   share/applications/dornalt-system.desktop        its desktop entry
#   share/icons/hicolor/<n>x<n>/apps/dornalt-system.png
#   share/mime/packages/dornalt-system.xml           the .dSet and .dScope types
#   share/dornalt-system/{Firmware,Docs}/            read-only folders the program
#                                                    looks in when none lies beside it
#   share/doc/dornalt-system/README.Debian           the note on the dialout group
# Tests, benchmarks, the simulator and the build's own tools are never installed.
# Desktop, MIME and icon caches are refreshed by the triggers of the Debian
# packages that own them (desktop-file-utils, shared-mime-info,
# hicolor-icon-theme), which watch these folders.

install(TARGETS dornalt-system RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/dornalt-system.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/icons/hicolor
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
  FILES_MATCHING PATTERN "dornalt-system.png")
install(FILES ${CMAKE_CURRENT_LIST_DIR}/dornalt-system.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(DIRECTORY DESTINATION ${DORNALT_SHARE_DIR}/Firmware)
install(DIRECTORY DESTINATION ${DORNALT_SHARE_DIR}/Docs)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/README.Debian
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/dornalt-system)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dornalt-system)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Dornalt")
set(CPACK_PACKAGE_CONTACT "Dornalt <support@dornalt.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Configures, calibrates and diagnoses a sequential LPG/CNG gas-injection controller")
set(CPACK_PACKAGE_DESCRIPTION
  "A desktop workshop tool for a sequential LPG/CNG gas-injection controller. It connects to\n\
the controller over a serial port, a USB adapter or a Bluetooth serial port, reads and writes\n\
its settings, watches live engine data, edits its maps, runs its autocalibration and tests,\n\
reads and clears errors, keeps settings and recording files and updates its firmware.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.dornalt.example")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so shlibdeps cannot see them: libftdi1 (FTDI adapters
# driven directly), the Thai font, the databases the file types and desktop
# entry go into.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "libftdi1-2, fonts-dejavu-core, fonts-thai-tlwg, shared-mime-info, desktop-file-utils, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
