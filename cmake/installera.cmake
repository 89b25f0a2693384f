# Installing Vikanto7 like any Linux desktop program, and its Debian package.
#
#   cmake --install build [--prefix P]    (DESTDIR is honoured)
#   cpack --config build/CPackConfig.cmake -G DEB
#
# The program goes to bin/, the desktop's search provider to libexec/vikanto7/,
# its desktop entry, MIME type, icons, AppStream metadata, manual pages
# (English, and Swedish under man/sv), the search provider's D-Bus service,
# GNOME Shell and KRunner files under share/. The files themselves are in
# packaging/; the icon's PNG sizes are drawn from its SVG at build time.

if(WIN32 OR APPLE)
  return()
endif()

include(GNUInstallDirs)

# The desktop entry's id, also the icon's, the MIME package's and the
# AppStream component's name. The program looks for this entry to know that
# it was installed (src/settings/core/filtypstexter.h).
set(VIKANTO_APP_ID org.example.Vikanto7)
set(PAKETFILER ${CMAKE_SOURCE_DIR}/packaging)
set(PAKETBYGGE ${CMAKE_BINARY_DIR}/paket)

# Directories the install makes are readable by everyone, whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS vikanto7 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PAKETFILER}/${VIKANTO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PAKETFILER}/${VIKANTO_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${PAKETFILER}/${VIKANTO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PAKETFILER}/${VIKANTO_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The desktop's search: the provider program (started by the session bus, so
# not on the PATH), its D-Bus service file, GNOME Shell's search provider and
# KRunner's D-Bus runner.
install(TARGETS vikanto7-sok RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/vikanto7)
set(VIKANTO_SOK_FULL ${CMAKE_INSTALL_FULL_LIBEXECDIR}/vikanto7/vikanto7-sok)
configure_file(${PAKETFILER}/${VIKANTO_APP_ID}.SearchProvider.service.in
  ${PAKETBYGGE}/${VIKANTO_APP_ID}.SearchProvider.service @ONLY)
install(FILES ${PAKETBYGGE}/${VIKANTO_APP_ID}.SearchProvider.service DESTINATION ${CMAKE_INSTALL_DATADIR}/dbus-1/services)
install(FILES ${PAKETFILER}/${VIKANTO_APP_ID}.search-provider.ini
  DESTINATION ${CMAKE_INSTALL_DATADIR}/gnome-shell/search-providers)
install(FILES ${PAKETFILER}/${VIKANTO_APP_ID}.krunner.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/krunner/dbusplugins)

# The icon in the hicolor sizes, drawn from the SVG.
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  set(ikoner)
  foreach(storlek 16 22 24 32 48 64 128 256)
    set(png ${PAKETBYGGE}/ikoner/${storlek}x${storlek}/${VIKANTO_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PAKETBYGGE}/ikoner/${storlek}x${storlek}
      COMMAND ${RSVG_CONVERT} -w ${storlek} -h ${storlek} -o ${png} ${PAKETFILER}/${VIKANTO_APP_ID}.svg
      DEPENDS ${PAKETFILER}/${VIKANTO_APP_ID}.svg
      COMMENT "Drawing the ${storlek}x${storlek} program icon" VERBATIM)
    list(APPEND ikoner ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${storlek}x${storlek}/apps)
  endforeach()
  add_custom_target(vikanto_ikoner ALL DEPENDS ${ikoner})
else()
  message(WARNING "rsvg-convert (Debian: librsvg2-bin) is missing: only the scalable icon is installed")
endif()

# The manual page and the Debian changelog, compressed as Debian wants them
# (-n: no name or time stamp inside, so the same source gives the same bytes).
find_program(GZIP_PROGRAM gzip REQUIRED)
# The Swedish page goes under the Swedish manual folder, as Debian packages
# ship translated pages, with the English one's name: "man -L sv vikanto7".
set(man ${PAKETBYGGE}/vikanto7.1.gz)
set(man_sv ${PAKETBYGGE}/sv/vikanto7.1.gz)
set(changelog ${PAKETBYGGE}/changelog.Debian.gz)
add_custom_command(OUTPUT ${man}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PAKETBYGGE}
  COMMAND ${GZIP_PROGRAM} -9n -c ${PAKETFILER}/vikanto7.1 > ${man}
  DEPENDS ${PAKETFILER}/vikanto7.1 COMMENT "Compressing the manual page")
add_custom_command(OUTPUT ${man_sv}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PAKETBYGGE}/sv
  COMMAND ${GZIP_PROGRAM} -9n -c ${PAKETFILER}/vikanto7.sv.1 > ${man_sv}
  DEPENDS ${PAKETFILER}/vikanto7.sv.1 COMMENT "Compressing the Swedish manual page")
add_custom_command(OUTPUT ${changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PAKETBYGGE}
  COMMAND ${GZIP_PROGRAM} -9n -c ${PAKETFILER}/changelog.Debian > ${changelog}
  DEPENDS ${PAKETFILER}/changelog.Debian COMMENT "Compressing the Debian changelog")
add_custom_target(vikanto_paketfiler ALL DEPENDS ${man} ${man_sv} ${changelog})
install(FILES ${man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${man_sv} DESTINATION ${CMAKE_INSTALL_MANDIR}/sv/man1)
install(FILES ${PAKETFILER}/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vikanto7)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vikanto7)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vikanto7-projektet")
set(CPACK_PACKAGE_CONTACT "Vikanto7-projektet <info@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "address book with a Swedish user interface")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vikanto7 keeps a register of contacts, seventeen text fields each (names,
telephone numbers, e-mail, home page, address and two notes), in a plain .rgr
text file, and shows them in a sorted list beside a pane with every field of
the chosen record. It adds, edits, deletes and searches records, undoes and
redoes every change, filters the list as you type, finds and merges duplicate
records, lists the coming birthdays and exports them as a calendar, and calls
a contact through the desktop. It prints one record, a contact list, address
labels and envelopes, and one letter to many, with preview or as PDF. It
imports records from another register and contacts from vCard and CSV files,
exports the register as vCard, CSV or one HTML page, keeps it and a CardDAV
address book in step, writes letter templates and reopens the registers used
last. Its windows and messages are in Swedish.")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/vikanto7/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The HTML page, letters, mail and web links go through the desktop's opener.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_STRIP_FILES ON)
# The package installs under /usr, whatever prefix the build folder has.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
