# What `cmake --install` puts where: the executable, the digit sounds, the desktop entry, the
# AppStream metadata, the icons, the manual page and the licences. The metadata and the manual
# page carry the project's version and folders, filled in at configure time.

# The AppStream id wants a reversed domain name; the screenshot and the homepage need a web
# address. Both are placeholders until the project has a home of its own.
set(CADEXA_APP_ID "org.example.Cadexa" CACHE STRING "AppStream component id")
set(CADEXA_HOMEPAGE "https://example.org/cadexa" CACHE STRING "Project web address")

set(PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(GENERATED_PACKAGING ${PROJECT_BINARY_DIR}/packaging)
set(CADEXA_METAINFO ${GENERATED_PACKAGING}/${CADEXA_APP_ID}.metainfo.xml)
configure_file(${PACKAGING}/cadexa.metainfo.xml.in ${CADEXA_METAINFO} @ONLY)
configure_file(${PACKAGING}/cadexa.6.in ${GENERATED_PACKAGING}/cadexa.6 @ONLY)

install(TARGETS cadexa RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/Sound DESTINATION ${CADEXA_INSTALL_DATADIR})
install(FILES ${PACKAGING}/cadexa.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CADEXA_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN ITEMS 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/assets/Icon/cadexa-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME cadexa.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/Icon/cadexa.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${GENERATED_PACKAGING}/cadexa.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/assets/DejaVu-LICENSE.txt
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/cadexa)
