# What `cmake --install` puts in place beside the binaries, and the .deb.

install(DIRECTORY ${PROJECT_SOURCE_DIR}/voices/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/voxamelo/voices
        FILES_MATCHING PATTERN "*.voc" PATTERN "*.esp" PATTERN "*.drv" PATTERN "phrases.tsv")
install(FILES ${PROJECT_SOURCE_DIR}/desktop/voxamelo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/org.voxamelo.numbers.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/icons/voxamelo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/icons/voxamelo-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME voxamelo.png)
endforeach()
# Manual pages go in compressed, as the system's own are.
file(GLOB vox_man_pages ${PROJECT_SOURCE_DIR}/man/*.[16])
foreach(page ${vox_man_pages})
  get_filename_component(name ${page} NAME)
  string(REGEX REPLACE ".*\\." "" section ${name})
  set(packed ${PROJECT_BINARY_DIR}/man/${name}.gz)
  add_custom_command(OUTPUT ${packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND gzip -9nc ${page} > ${packed}
    DEPENDS ${page} VERBATIM)
  list(APPEND vox_packed_man ${packed})
  install(FILES ${packed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${vox_packed_man})
install(FILES ${PROJECT_SOURCE_DIR}/desktop/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "voxamelo")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "talking number games for young children")
set(CPACK_PACKAGE_DESCRIPTION "VOXAMELO for NUMBERS helps young children learn the numbers:
a keyboard banger, a number song chart, the phone and emergency numbers,
finding, counting, adding and subtracting, and a drawing board, nearly
every screen speaking with the voice pack that comes with it.")
set(CPACK_PACKAGE_CONTACT "VOXAMELO developers <voxamelo@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
include(CPack)
