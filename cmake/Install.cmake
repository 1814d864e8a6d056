# What `cmake --install` puts under the prefix: the program, its resources, the desktop entry,
# the icons, the manual page and the package documents. The program finds the resources from
# its own location (bin/../share/melonade), so the prefix can be moved after installing.
include(GNUInstallDirs)

set(MELONADE_DESKTOP ${CMAKE_SOURCE_DIR}/platform/desktop)

add_executable(melonade_manpage ${CMAKE_SOURCE_DIR}/tools/manpage/main.cpp)
target_link_libraries(melonade_manpage PRIVATE melonade_harness)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/melonade.6 ${CMAKE_BINARY_DIR}/melonade.6.gz
  COMMAND melonade_manpage ${CMAKE_BINARY_DIR}/melonade.6
  COMMAND gzip -9nf -k ${CMAKE_BINARY_DIR}/melonade.6
  DEPENDS melonade_manpage
  COMMENT "Writing the manual page")
# Debian ships its changelog compressed, without a time stamp, so the package builds reproducibly.
configure_file(${MELONADE_DESKTOP}/debian/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND gzip -9nf -k ${CMAKE_BINARY_DIR}/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/changelog)
add_custom_target(melonade_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/melonade.6.gz ${CMAKE_BINARY_DIR}/changelog.gz)

# Debian keeps games in /usr/games; the resources are found from there as well.
set(MELONADE_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING "folder of the program under the prefix")
install(TARGETS melonade RUNTIME DESTINATION ${MELONADE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/Resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/melonade)
install(FILES ${MELONADE_DESKTOP}/melonade.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# tools/assetgen/icons.py draws one melonade_<N>.png per icon-theme size.
file(GLOB MELONADE_ICONS CONFIGURE_DEPENDS ${MELONADE_DESKTOP}/icons/melonade_*.png)
foreach(icon ${MELONADE_ICONS})
  string(REGEX REPLACE ".*melonade_([0-9]+)\\.png$" "\\1" size ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME melonade.png)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/melonade.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${MELONADE_DESKTOP}/debian/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/melonade)
