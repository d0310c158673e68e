# The browser build (emcmake cmake ...; scripts/web): the program compiled to
# WebAssembly with the web backend under it, and a static folder, site/, with
# the page, the program, the voice pack and the icon. No SDL, libpng or zlib:
# the page draws, plays and stores through the browser. The voice studio
# (a microphone, files of recordings) stays on the desktop.
add_library(vox_warnings INTERFACE)
target_compile_options(vox_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wno-missing-field-initializers)
if(VOX_WERROR)
  target_compile_options(vox_warnings INTERFACE -Werror)
endif()
add_compile_options(-fexceptions -ffile-prefix-map=${PROJECT_SOURCE_DIR}/= -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
add_link_options(-fexceptions)

# The platform picks its folders for this build: the web backend, no SDL,
# libpng or microphone (src/platform/CMakeLists.txt).
set(VOX_GAMES_BINDIR "games")
set(VOX_GAMES_DATADIR "share/games")
include(${PROJECT_SOURCE_DIR}/cmake/layers.cmake)
include(${PROJECT_SOURCE_DIR}/cmake/languages.cmake)
vox_compile_catalogues(${CMAKE_CURRENT_BINARY_DIR}/locale)
add_subdirectory(${PROJECT_SOURCE_DIR}/src/guard ${CMAKE_CURRENT_BINARY_DIR}/guard)
add_subdirectory(${PROJECT_SOURCE_DIR}/src/platform ${CMAKE_CURRENT_BINARY_DIR}/platform)

foreach(area language speech rewards mouse state random number_files screen exit_question spine settings activities progress)
  file(GLOB area_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${area}/*.cpp)
  list(APPEND vox_web_sources ${area_sources})
endforeach()
list(FILTER vox_web_sources EXCLUDE REGEX "/main\\.cpp$")

set(vox_site ${CMAKE_CURRENT_BINARY_DIR}/site)
add_executable(voxamelo ${PROJECT_SOURCE_DIR}/web/main.cpp ${vox_web_sources})
target_include_directories(voxamelo PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(voxamelo PRIVATE vox_platform vox_warnings)
include(${PROJECT_SOURCE_DIR}/src/speech/voice_words.cmake)
vox_voice_words_header(${CMAKE_CURRENT_BINARY_DIR}/include)
target_include_directories(voxamelo PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/include)
set(vox_page_library ${PROJECT_SOURCE_DIR}/src/platform/backends/web/web_page.js)
# The voice pack goes in file by file, sorted: the packager's own walk of
# the folder follows the file system's order, which differs between machines.
# The English pack only: all the languages' packs are eight times its size,
# more than a page should load before its first screen.
file(GLOB vox_voice_files LIST_DIRECTORIES false CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/voices/*)
list(FILTER vox_voice_files EXCLUDE REGEX "/README\\.md$")
set(vox_preload)
foreach(file ${vox_voice_files})
  get_filename_component(name ${file} NAME)
  list(APPEND vox_preload "SHELL:--preload-file ${file}@/voices/${name}")
endforeach()
# The screens' catalogues, where the program looks for them in the page.
foreach(code ${VOX_LANGUAGE_CODES})
  list(APPEND vox_preload
    "SHELL:--preload-file ${CMAKE_CURRENT_BINARY_DIR}/locale/${code}/LC_MESSAGES/voxamelo.mo@/locale/${code}/LC_MESSAGES/voxamelo.mo")
endforeach()
add_dependencies(voxamelo vox_catalogues)
set_target_properties(voxamelo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${vox_site} SUFFIX ".js"
  LINK_DEPENDS "${vox_page_library};${vox_voice_files};${VOX_CATALOGUE_FILES}")
# The blocking calls sleep through ASYNCIFY; only the page's sleep unwinds.
target_link_options(voxamelo PRIVATE
  -sASYNCIFY -sASYNCIFY_IMPORTS=[web_sleep] -sASYNCIFY_STACK_SIZE=65536
  -sEXIT_RUNTIME=1 -sINVOKE_RUN=0 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=[callMain,ccall,FS,ENV]
  --js-library ${vox_page_library}
  ${vox_preload})
add_custom_command(TARGET voxamelo POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSITE=${vox_site} -DSTEP=package -P ${PROJECT_SOURCE_DIR}/cmake/web_site.cmake
  VERBATIM)

# The page around it, copied again whenever it changes.
set(vox_page_files ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/web/page.js
    ${PROJECT_SOURCE_DIR}/web/audio_output.js ${PROJECT_SOURCE_DIR}/web/manifest.webmanifest
    ${PROJECT_SOURCE_DIR}/desktop/icons/voxamelo.svg ${PROJECT_SOURCE_DIR}/desktop/icons/voxamelo-192.png
    ${PROJECT_SOURCE_DIR}/desktop/icons/voxamelo-512.png ${PROJECT_SOURCE_DIR}/desktop/icons/voxamelo-maskable-512.png
    ${PROJECT_SOURCE_DIR}/docs/screens/menu.png ${PROJECT_SOURCE_DIR}/docs/screens/find-the-number.png)
set(vox_page_copies)
foreach(file ${vox_page_files})
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${vox_site}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${vox_site}/${name}
    DEPENDS ${file} VERBATIM)
  list(APPEND vox_page_copies ${vox_site}/${name})
endforeach()
# The service worker names every file with the site's version: written
# again whenever one of them changes.
add_custom_command(OUTPUT ${vox_site}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${vox_site} -DSTEP=worker -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/sw.js
          -P ${PROJECT_SOURCE_DIR}/cmake/web_site.cmake
  DEPENDS ${vox_page_copies} voxamelo $<TARGET_FILE:voxamelo> ${PROJECT_SOURCE_DIR}/web/sw.js
          ${PROJECT_SOURCE_DIR}/cmake/web_site.cmake
  VERBATIM)
add_custom_target(vox_page ALL DEPENDS ${vox_page_copies} ${vox_site}/sw.js)
