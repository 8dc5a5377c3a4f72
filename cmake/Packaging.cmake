# The installed tree and the Debian package.
#
#   bin/velbrook, bin/velbrook-cli
#   share/velbrook/            every file of data/ (the prediction's tables ...), the manual the help
#                              menu opens (README.md with its pictures)
#   share/applications/, share/icons/hicolor/, share/metainfo/   the desktop's menu entry, icon and
#                              software-centre description
#   share/man/man1/            the manual pages, made from the programs' --help
#   share/doc/velbrook/        copyright, changelogs
#
# The programs find what they ship in ../share/velbrook beside their own folder
# (core/records/shipped_data.h), so the tree works wherever it is installed; `cmake --install`
# and the package (cpack, prefix /usr) lay out the same tree.

set(VELBROOK_APP_ID org.velbrook.Velbrook)
set(VELBROOK_MAINTAINER "The Velbrook developers <maintainers@users.noreply.c-seed-8b42e918.example>")
set(VELBROOK_SCREENSHOTS_URL "${VELBROOK_HOMEPAGE}screenshots/" CACHE STRING
    "Where the pictures of docs/screenshots are published (named in the AppStream metainfo)")
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(generated ${PROJECT_BINARY_DIR}/packaging)

# The layout is fixed (bin/ beside share/): the programs' look-up relies on it.
install(TARGETS velbrook-cli RUNTIME DESTINATION bin)
if(TARGET velbrook)
  install(TARGETS velbrook RUNTIME DESTINATION bin)
endif()
install(DIRECTORY data/ DESTINATION share/velbrook)
install(FILES README.md DESTINATION share/velbrook)
install(DIRECTORY docs/screenshots DESTINATION share/velbrook/docs)

install(FILES ${packaging}/${VELBROOK_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${packaging}/icons/${VELBROOK_APP_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)
set(VELBROOK_ICON_SIZES 16 22 24 32 48 64 128 256)
foreach(size ${VELBROOK_ICON_SIZES})
  install(FILES ${packaging}/icons/${size}/${VELBROOK_APP_ID}.png DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
configure_file(${packaging}/${VELBROOK_APP_ID}.metainfo.xml.in ${generated}/${VELBROOK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${VELBROOK_APP_ID}.metainfo.xml DESTINATION share/metainfo)

install(FILES ${packaging}/copyright DESTINATION share/doc/velbrook)
# The package's own changelog names its version; CHANGELOG.md lists what each version brought.
execute_process(COMMAND date -u -R -d "${VELBROOK_RELEASE_DATE} 12:00:00"
                OUTPUT_VARIABLE release_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
file(CONFIGURE OUTPUT ${generated}/changelog CONTENT
"velbrook (@PROJECT_VERSION@) unstable; urgency=medium

  * Velbrook @PROJECT_VERSION@; what it brought is in CHANGELOG.md.gz beside this file.

 -- @VELBROOK_MAINTAINER@  @release_time@
" @ONLY)

# Manual pages from the programs' --help (help2man), compressed as Debian installs them. Without
# help2man the tree has none.
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
set(compressed)
foreach(doc changelog CHANGELOG.md)
  if(doc STREQUAL "changelog")
    set(in ${generated}/changelog)
  else()
    set(in ${PROJECT_SOURCE_DIR}/${doc})
  endif()
  add_custom_command(OUTPUT ${generated}/${doc}.gz
    COMMAND ${GZIP} -9 -n -c ${in} > ${generated}/${doc}.gz
    DEPENDS ${in} VERBATIM)
  list(APPEND compressed ${generated}/${doc}.gz)
  install(FILES ${generated}/${doc}.gz DESTINATION share/doc/velbrook)
endforeach()
if(HELP2MAN)
  foreach(program velbrook velbrook-cli)
    if(TARGET ${program})
      set(page ${generated}/man/${program}.1)
      add_custom_command(OUTPUT ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}/man
        COMMAND ${HELP2MAN} --no-info --section=1 --source=Velbrook --version-string=${PROJECT_VERSION}
                --include=${packaging}/man/${program}.h2m --include=${packaging}/man/files.h2m
                --output=${page} $<TARGET_FILE:${program}>
        COMMAND ${GZIP} -9 -n -f ${page}
        DEPENDS ${program} ${packaging}/man/${program}.h2m ${packaging}/man/files.h2m VERBATIM)
      list(APPEND compressed ${page}.gz)
      install(FILES ${page}.gz DESTINATION share/man/man1)
    endif()
  endforeach()
else()
  message(STATUS "help2man not found: no manual pages")
endif()
add_custom_target(velbrook_packaging_files ALL DEPENDS ${compressed})

# The Debian package: `cmake --build build --target package` (or `make package`) writes
# build/velbrook_VERSION_ARCH.deb from the installed tree above with prefix /usr, stripped; the
# libraries it needs are found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velbrook)
set(CPACK_PACKAGE_VENDOR "The Velbrook developers")
set(CPACK_PACKAGE_CONTACT ${VELBROOK_MAINTAINER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "race cards, odds and payouts of Japanese horse racing")
# The synopsis is the summary above; cpack indents these lines and marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Velbrook keeps Japanese central horse racing data from the data service in a
local store and shows it in a family of windows: meeting days and races, race
cards with past runs, the odds of every bet type and how they moved,
predictions, payouts, the changes of a racing day, a bet list and vote logs.
It places no bets.

velbrook-cli reaches the same store from the command line, and makes a demo
store to try every window on.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VELBROOK_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries do not name: Qt's platform plugins (only recommended by Qt Gui) and the
# fonts the grids are drawn in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR})
include(CPack)
