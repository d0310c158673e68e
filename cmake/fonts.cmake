# Embeds the two fonts into the platform: a small program for this machine
# reads Debian's font files at build time and writes them out as a C++ source.
find_file(VOX_CONSOLE_FONT Uni2-VGA8.psf.gz PATHS /usr/share/consolefonts NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(VOX_STROKE_FONT rowmant.jhf PATHS /usr/share/hershey-fonts NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT VOX_CONSOLE_FONT OR NOT VOX_STROKE_FONT)
  message(FATAL_ERROR "Font files missing: install console-setup-linux and hershey-fonts-data (scripts/deps)")
endif()

if(EMSCRIPTEN)
  # The browser build's compiler makes WebAssembly: the embedder is compiled
  # by the machine's own.
  find_program(VOX_HOST_CXX NAMES c++ g++ REQUIRED)
  set(vox_font_embed ${CMAKE_CURRENT_BINARY_DIR}/vox_font_embed_host)
  add_custom_command(
    OUTPUT ${vox_font_embed}
    COMMAND ${VOX_HOST_CXX} -std=c++20 -O2 ${PROJECT_SOURCE_DIR}/cmake/font_embed.cpp -lz -o ${vox_font_embed}
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/font_embed.cpp
    COMMENT "Building the font embedder for this machine"
    VERBATIM)
else()
  find_package(ZLIB REQUIRED)
  add_executable(vox_font_embed ${PROJECT_SOURCE_DIR}/cmake/font_embed.cpp)
  target_link_libraries(vox_font_embed PRIVATE ZLIB::ZLIB vox_warnings)
  set(vox_font_embed vox_font_embed)
endif()

set(vox_font_source ${CMAKE_CURRENT_BINARY_DIR}/font_data.cpp)
add_custom_command(
  OUTPUT ${vox_font_source}
  COMMAND ${vox_font_embed} ${VOX_CONSOLE_FONT} ${VOX_STROKE_FONT} ${vox_font_source}
  DEPENDS ${vox_font_embed} ${VOX_CONSOLE_FONT} ${VOX_STROKE_FONT}
  COMMENT "Embedding the console and stroke fonts"
  VERBATIM)
target_sources(vox_platform_surface PRIVATE ${vox_font_source})
