# The Debian package, made by CPack (scripts/package.sh runs it in the
# release build). Its files form the install component "system", which a
# plain `cmake --install` leaves out: that one lays out the portable program
# folder, with everything beside the executable.
#
# Installed, the program lives in /usr/bin and the files it copies into each
# program folder it prepares (the first password file, the user guide) in
# /usr/share/quorvia; finding them there is how the program knows that it
# is installed (src/app/ProgramFolder.h).

install(TARGETS quorvia RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT system EXCLUDE_FROM_ALL)
install(FILES ${QUORVIA_PROGRAM_FILES_DIR}/unins000.dll ${QUORVIA_PROGRAM_FILES_DIR}/Guida.pdf
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvia COMPONENT system EXCLUDE_FROM_ALL)
install(FILES packaging/quorvia.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT system EXCLUDE_FROM_ALL)
install(FILES packaging/quorvia.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        COMPONENT system EXCLUDE_FROM_ALL)
install(FILES packaging/quorvia.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
        COMPONENT system EXCLUDE_FROM_ALL)

# Debian wants the changelog and the manual page compressed, reproducibly.
set(QUORVIA_DEB_DOCS ${CMAKE_BINARY_DIR}/deb-docs)
file(MAKE_DIRECTORY ${QUORVIA_DEB_DOCS})
add_custom_command(
  OUTPUT ${QUORVIA_DEB_DOCS}/changelog.gz ${QUORVIA_DEB_DOCS}/quorvia.1.gz
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${QUORVIA_DEB_DOCS}/changelog.gz
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/quorvia.1 > ${QUORVIA_DEB_DOCS}/quorvia.1.gz
  DEPENDS packaging/changelog packaging/quorvia.1
  VERBATIM)
add_custom_target(deb_docs ALL DEPENDS ${QUORVIA_DEB_DOCS}/changelog.gz ${QUORVIA_DEB_DOCS}/quorvia.1.gz)
install(FILES ${QUORVIA_DEB_DOCS}/quorvia.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT system EXCLUDE_FROM_ALL)
install(FILES ${QUORVIA_DEB_DOCS}/changelog.gz packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvia COMPONENT system EXCLUDE_FROM_ALL)

# CPack installs without building everything first (tests, benchmark):
# scripts/package.sh builds what the package holds.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvia)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quorvia <sviluppo@quorvia.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL system)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "anagrafica clienti e registro incassi per negozi")
# The long description; CPack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quorvia conserva le schede dei clienti e il registro degli incassi,
controlla codici fiscali, partite IVA, IBAN e numeri di carta, stampa
schede ed elenchi, calcola il riepilogo delle entrate di qualsiasi periodo
ed esporta gli archivi in un foglio di lavoro.

Gli archivi di ogni utente stanno nella cartella Quorvia della sua
cartella personale, creata al primo avvio; quorvia --cartella CARTELLA
ne usa un'altra, ad esempio una cartella condivisa da più postazioni.")
# dpkg-shlibdeps finds the Qt libraries the program links; the plugins Qt
# loads at run time it cannot see, so those packages are named here: the
# CUPS print support (in libqt6printsupport6), the X11 and offscreen
# platforms (libqt6gui6), Wayland (qt6-wayland), Qt's Italian texts and the
# fonts the theme names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6printsupport6, libqt6gui6, qt6-translations-l10n, fonts-liberation, fonts-dejavu-core")
# The PostgreSQL driver is a plugin too, once the program uses Qt SQL.
if(TARGET Qt6::Sql)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libqt6sql6-psql")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
