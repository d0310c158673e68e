# What `cmake --install` puts in place beside the binaries, and the .deb.

install(DIRECTORY ${PROJECT_SOURCE_DIR}/voices/
        DESTINATION ${VOX_GAMES_DATADIR}/voxamelo/voices
        FILES_MATCHING PATTERN "*.voc" PATTERN "*.esp" PATTERN "*.drv" PATTERN "phrases.tsv")
# Each language's pack is a folder of the voices folder, with its sentences.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/voices/
        DESTINATION ${VOX_GAMES_DATADIR}/voxamelo/voices
        FILES_MATCHING PATTERN "sentences.tsv")
foreach(code ${VOX_LANGUAGE_CODES})
  install(FILES ${PROJECT_BINARY_DIR}/locale/${code}/LC_MESSAGES/voxamelo.mo
          DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${code}/LC_MESSAGES)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/desktop/voxamelo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/voxamelo.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME voxamelo)

# Where the project lives, for the package, the software centres and the
# copyright file; each is left out while it is empty.
set(VOX_HOMEPAGE "" CACHE STRING "The project's web page (the .deb's Homepage, AppStream's homepage)")
set(VOX_VCS_URL "" CACHE STRING "The source repository's web page (AppStream's vcs-browser, the copyright's Source)")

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
# The manual page in each language of the screens, where man finds it.
foreach(code ${VOX_LANGUAGE_CODES})
  set(page ${PROJECT_SOURCE_DIR}/man/${code}/voxamelo.6)
  if(NOT EXISTS ${page})
    continue()
  endif()
  set(packed ${PROJECT_BINARY_DIR}/man/${code}/voxamelo.6.gz)
  add_custom_command(OUTPUT ${packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man/${code}
    COMMAND gzip -9nc ${page} > ${packed}
    DEPENDS ${page} VERBATIM)
  list(APPEND vox_packed_man ${packed})
  install(FILES ${packed} DESTINATION ${CMAKE_INSTALL_MANDIR}/${code}/man6)
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${vox_packed_man})
# The parents' README and the grown-ups' guide it points to.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/grown-ups.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The copyright file says where the source comes from.
set(VOX_COPYRIGHT_SOURCE "")
foreach(url IN ITEMS ${VOX_HOMEPAGE} ${VOX_VCS_URL})
  string(APPEND VOX_COPYRIGHT_SOURCE "\n ${url}")
endforeach()
if(VOX_COPYRIGHT_SOURCE)
  string(SUBSTRING "${VOX_COPYRIGHT_SOURCE}" 2 -1 VOX_COPYRIGHT_SOURCE)
else()
  set(VOX_COPYRIGHT_SOURCE "voxamelo-${PROJECT_VERSION}.tar.gz, the release tarball (or the git
 repository) this package was built from")
endif()
configure_file(${PROJECT_SOURCE_DIR}/desktop/copyright ${PROJECT_BINARY_DIR}/desktop/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/desktop/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Stripped installs (the package's) also lose the compilers' .comment notes,
# as Debian's own packages do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program ${VOX_GAMES_BINDIR}/voxamelo ${CMAKE_INSTALL_BINDIR}/voxamelo-voc)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

# The folders the install made are 0755, whatever the umask.
install(CODE "include(${PROJECT_SOURCE_DIR}/cmake/install_modes.cmake)")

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
# Debian compresses the documents it ships, as dh_compress would; the
# install stays as it is (CPACK_PRE_BUILD_SCRIPTS run on the staged tree).
set(vox_compress_script ${PROJECT_BINARY_DIR}/cpack_compress_docs.cmake)
file(WRITE ${vox_compress_script} "
execute_process(COMMAND gzip -9nf
  \"\${CPACK_TEMPORARY_INSTALL_DIRECTORY}\${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}/README.md\"
  \"\${CPACK_TEMPORARY_INSTALL_DIRECTORY}\${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}/grown-ups.md\"
  COMMAND_ERROR_IS_FATAL ANY)
")
# Every package's folders 0755 and its files 0644, or 0755 where the owner
# may run them, whatever the packager's umask (the changelog and the folders
# made on the way) and the tree's own modes (git archive gives 0775 and 0664).
set(vox_modes_script ${PROJECT_BINARY_DIR}/cpack_modes.cmake)
file(WRITE ${vox_modes_script} "
set(staged \"\${CPACK_TEMPORARY_INSTALL_DIRECTORY}\")
execute_process(COMMAND find \"\${staged}\" -type d -exec chmod 0755 {} +
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND find \"\${staged}\" -type f -perm -u+x -exec chmod 0755 {} +
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND find \"\${staged}\" -type f ! -perm -u+x -exec chmod 0644 {} +
  COMMAND_ERROR_IS_FATAL ANY)
")
set(CPACK_PRE_BUILD_SCRIPTS ${vox_compress_script} ${vox_modes_script})
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/deb_member_modes.cmake)

# The same package at every build of a release: every date in it is the
# release's own, from NEWS, unless SOURCE_DATE_EPOCH says otherwise.
file(STRINGS ${PROJECT_SOURCE_DIR}/NEWS vox_release REGEX "^voxamelo ${PROJECT_VERSION} \\(")
if(NOT vox_release MATCHES "\\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
  message(FATAL_ERROR "NEWS has no heading \"voxamelo ${PROJECT_VERSION} (YYYY-MM-DD)\" for this version")
endif()
# Days since 1970-01-01 of that date, counting years from March so that
# the leap day ends them.
set(y ${CMAKE_MATCH_1})
math(EXPR m "(${CMAKE_MATCH_2} + 9) % 12")
math(EXPR d "${CMAKE_MATCH_3} + 0")
if(m GREATER_EQUAL 10)
  math(EXPR y "${y} - 1")
endif()
math(EXPR days "365 * ${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + (153 * ${m} + 2) / 5 + ${d} - 1 - 719468")
math(EXPR VOX_RELEASE_EPOCH "${days} * 86400")
set(vox_cpack_project_config ${PROJECT_BINARY_DIR}/cpack_project_config.cmake)
file(WRITE ${vox_cpack_project_config} "
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${VOX_RELEASE_EPOCH})
endif()
# The changelog, the compressed documents and /usr are the .deb's, not the
# source tarball's; the modes are both's.
if(NOT CPACK_GENERATOR STREQUAL \"DEB\")
  unset(CPACK_INSTALL_SCRIPTS)
  set(CPACK_PRE_BUILD_SCRIPTS ${vox_modes_script})
  unset(CPACK_POST_BUILD_SCRIPTS)
  unset(CPACK_PACKAGING_INSTALL_PREFIX)
endif()
")
set(CPACK_PROJECT_CONFIG_FILE ${vox_cpack_project_config})

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "voxamelo")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "talking number games for young children")
set(CPACK_PACKAGE_DESCRIPTION "VOXAMELO for NUMBERS helps young children learn the numbers:
a keyboard banger, a number song chart, the phone and emergency numbers,
finding, counting, adding and subtracting, and a drawing board, nearly
every screen speaking with the voice pack that comes with it.")
set(CPACK_PACKAGE_CONTACT "${VOX_PACKAGE_MAINTAINER}")
# Learning games: the program is a game (in /usr/games), voxamelo-voc a
# tool for grown-ups (in /usr/bin), and a package with both belongs in
# education, as Debian files its other learning programs for children.
set(CPACK_DEBIAN_PACKAGE_SECTION "education")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(VOX_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VOX_HOMEPAGE}")
endif()
# The fonts built into the program come from Debian's source packages,
# named with their versions in Built-Using as Debian's licences ask.
set(vox_built_using "")
foreach(font IN ITEMS "${VOX_CONSOLE_FONT}" "${VOX_STROKE_FONT}")
  execute_process(COMMAND dpkg-query -S "${font}" OUTPUT_VARIABLE owner RESULT_VARIABLE status ERROR_QUIET)
  if(status EQUAL 0 AND owner MATCHES "^([^:, ]+)")
    execute_process(COMMAND dpkg-query -W "-f=\${source:Package} (= \${source:Version})" ${CMAKE_MATCH_1}
                    OUTPUT_VARIABLE source_package ERROR_QUIET)
    if(source_package)
      list(APPEND vox_built_using "${source_package}")
    endif()
  endif()
endforeach()
list(JOIN vox_built_using ", " vox_built_using)
# CPack has no variable for Built-Using: the field rides on the line of
# Source, the package's own source name (the package test checks it arrives).
if(vox_built_using)
  set(CPACK_DEBIAN_PACKAGE_SOURCE "voxamelo\nBuilt-Using: ${vox_built_using}")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

# The release tarball, voxamelo-VERSION.tar.gz, of the source tree as it
# stands: `cpack --config CPackSourceConfig.cmake` in the build folder.
set(CPACK_SOURCE_GENERATOR "TGZ")
set(CPACK_SOURCE_PACKAGE_FILE_NAME "voxamelo-${PROJECT_VERSION}")
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git(/|$)" "/build/" "/build-[^/]*/" "\\\\.swp$")
include(CPack)
