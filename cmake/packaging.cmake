# What `cmake --install` puts in place beside the binaries, and the .deb.

install(DIRECTORY ${PROJECT_SOURCE_DIR}/voices/
        DESTINATION ${VOX_GAMES_DATADIR}/voxamelo/voices
        FILES_MATCHING PATTERN "*.voc" PATTERN "*.esp" PATTERN "*.drv" PATTERN "phrases.tsv")
install(FILES ${PROJECT_SOURCE_DIR}/desktop/voxamelo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The software centres' description; see cmake/metainfo.cmake.
set(VOX_SCREENSHOTS_URL "" CACHE STRING
    "Web folder that holds the README's pictures (docs/screens), for the AppStream screenshots")
set(VOX_METAINFO_IN ${PROJECT_SOURCE_DIR}/desktop/org.voxamelo.numbers.metainfo.xml.in)
set(VOX_METAINFO_OUT ${PROJECT_BINARY_DIR}/desktop/org.voxamelo.numbers.metainfo.xml)
include(${PROJECT_SOURCE_DIR}/cmake/metainfo.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VOX_METAINFO_IN})
install(FILES ${PROJECT_BINARY_DIR}/desktop/org.voxamelo.numbers.metainfo.xml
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

# Stripped installs (the package's) also lose the compilers' .comment notes,
# as Debian's own packages do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program voxamelo voxamelo-voc)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VOX_GAMES_BINDIR}/\${program}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

# Whoever builds the package is its maintainer, and signs the changelog
# made from NEWS: "Name <address>", given at configure time or to cpack
# (cpack -D CPACK_PACKAGE_CONTACT=...).
set(VOX_PACKAGE_MAINTAINER "" CACHE STRING "Maintainer of the .deb: Name <address>")
set(vox_changelog_script ${PROJECT_BINARY_DIR}/cpack_changelog.cmake)
file(WRITE ${vox_changelog_script} "
if(NOT CPACK_PACKAGE_CONTACT)
  message(FATAL_ERROR \"Say who maintains the package: -DVOX_PACKAGE_MAINTAINER='Name <address>'\")
endif()
set(doc \"\$ENV{DESTDIR}\${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_DATAROOTDIR}/doc/voxamelo\")
file(MAKE_DIRECTORY \"\${doc}\")
execute_process(COMMAND \"${CMAKE_COMMAND}\" -DNEWS=${PROJECT_SOURCE_DIR}/NEWS \"-DOUT=\${doc}/changelog\"
  \"-DMAINTAINER=\${CPACK_PACKAGE_CONTACT}\" -P ${PROJECT_SOURCE_DIR}/cmake/changelog.cmake COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND gzip -9nf \"\${doc}/changelog\" COMMAND_ERROR_IS_FATAL ANY)
")
set(CPACK_INSTALL_SCRIPTS ${vox_changelog_script})

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "voxamelo")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "talking number games for young children")
set(CPACK_PACKAGE_DESCRIPTION "VOXAMELO for NUMBERS helps young children learn the numbers:
a keyboard banger, a number song chart, the phone and emergency numbers,
finding, counting, adding and subtracting, and a drawing board, nearly
every screen speaking with the voice pack that comes with it.")
set(CPACK_PACKAGE_CONTACT "${VOX_PACKAGE_MAINTAINER}")
# Games for children, as Debian files its other number and learning games.
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
include(CPack)
