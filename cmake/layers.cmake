# Every folder of the program is one library that sees only its own headers and
# those of the libraries it uses, so an include of a layer above (or beside)
# fails to build.
#
#   vox_layer(NAME FOLDER <path under src> [SOURCES ...] [USES lib...] [LINK lib...])
#
# A header of a folder is included as "<path under src>/name.h". The include
# directory a library publishes holds links to its own folder's headers and
# nothing else; USES passes on what it sees (the layers below it), LINK is private
# (outside libraries such as SDL).
function(vox_layer name)
  cmake_parse_arguments(L "" "FOLDER" "SOURCES;USES;LINK" ${ARGN})
  if(NOT L_FOLDER)
    message(FATAL_ERROR "vox_layer(${name}): FOLDER missing")
  endif()
  set(root ${PROJECT_BINARY_DIR}/layer_include/${name})
  # A link to each header of the folder, not to the folder: a folder inside
  # it (a backend's within backends/) is a layer of its own.
  set(published ${root}/${L_FOLDER})
  # A build folder from an older layout may hold a link to a source folder
  # anywhere on this path: writing through it would replace the sources'
  # headers with links to themselves, so each link on the way goes first.
  set(on_the_way ${root})
  string(REPLACE "/" ";" parts ${L_FOLDER})
  foreach(part ${parts})
    string(APPEND on_the_way /${part})
    if(IS_SYMLINK ${on_the_way})
      file(REMOVE ${on_the_way})
    endif()
  endforeach()
  file(MAKE_DIRECTORY ${published})
  file(GLOB headers CONFIGURE_DEPENDS LIST_DIRECTORIES false ${PROJECT_SOURCE_DIR}/src/${L_FOLDER}/*.h)
  foreach(header ${headers})
    get_filename_component(file ${header} NAME)
    file(CREATE_LINK ${header} ${published}/${file} SYMBOLIC)
  endforeach()
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC vox_warnings ${L_USES})
  if(L_LINK)
    target_link_libraries(${name} PRIVATE ${L_LINK})
  endif()
  # For the include-rule test (tests/layers): which folder, which layers below.
  set_target_properties(${name} PROPERTIES VOX_LAYER_FOLDER ${L_FOLDER} VOX_LAYER_USES "${L_USES}")
  set_property(GLOBAL APPEND PROPERTY VOX_LAYERS ${name})
endfunction()
