# Every folder of the program is one library that sees only its own headers and
# those of the libraries it uses, so an include of a layer above (or beside)
# fails to build.
#
#   vox_layer(NAME FOLDER <path under src> [SOURCES ...] [USES lib...] [PARTS lib...]
#             [FACE header...] [LINK lib...])
#
# A header of a folder is included as "<path under src>/name.h". The include
# directory a library publishes holds links to its own folder's headers and
# nothing else; USES passes on what it sees (the layers below it), LINK is private
# (outside libraries such as SDL).
#
# A layer made of parts (the platform) hides them: PARTS are linked in but not
# seen by the layers above, which see only the FACE, headers of the parts
# (paths under src); the folder's own headers are then its own alone.
function(vox_layer name)
  cmake_parse_arguments(L "" "FOLDER" "SOURCES;USES;PARTS;FACE;LINK" ${ARGN})
  if(NOT L_FOLDER)
    message(FATAL_ERROR "vox_layer(${name}): FOLDER missing")
  endif()
  set(root ${PROJECT_BINARY_DIR}/layer_include/${name})
  # A layer with a face keeps its folder's own headers to itself.
  set(own_root ${root})
  if(L_FACE)
    set(own_root ${PROJECT_BINARY_DIR}/layer_include/${name}.own)
  endif()
  # A link to each header of the folder, not to the folder: a folder inside
  # it (a backend's within backends/) is a layer of its own.
  set(published ${own_root}/${L_FOLDER})
  # A build folder from an older layout may hold a link to a source folder
  # anywhere on this path: writing through it would replace the sources'
  # headers with links to themselves, so each link on the way goes first.
  set(on_the_way ${own_root})
  string(REPLACE "/" ";" parts ${L_FOLDER})
  foreach(part ${parts})
    string(APPEND on_the_way /${part})
    if(IS_SYMLINK ${on_the_way})
      file(REMOVE ${on_the_way})
    endif()
  endforeach()
  # Links left by an earlier configure (a header moved or taken off the
  # face) would still be seen: every link goes, and the current ones come back.
  file(GLOB_RECURSE old_links LIST_DIRECTORIES false ${root}/* ${own_root}/*)
  foreach(link ${old_links})
    if(IS_SYMLINK ${link})
      file(REMOVE ${link})
    endif()
  endforeach()
  file(MAKE_DIRECTORY ${root} ${published})
  file(GLOB headers CONFIGURE_DEPENDS LIST_DIRECTORIES false ${PROJECT_SOURCE_DIR}/src/${L_FOLDER}/*.h)
  foreach(header ${headers})
    get_filename_component(file ${header} NAME)
    file(CREATE_LINK ${header} ${published}/${file} SYMBOLIC)
  endforeach()
  foreach(header ${L_FACE})
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/src/${header})
      message(FATAL_ERROR "vox_layer(${name}): FACE header src/${header} missing")
    endif()
    get_filename_component(folder ${root}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${header} ${root}/${header} SYMBOLIC)
  endforeach()
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${root})
  if(L_FACE)
    target_include_directories(${name} PRIVATE ${own_root})
  endif()
  target_link_libraries(${name} PUBLIC vox_warnings ${L_USES})
  if(L_PARTS)
    target_link_libraries(${name} PRIVATE ${L_PARTS})
  endif()
  if(L_LINK)
    target_link_libraries(${name} PRIVATE ${L_LINK})
  endif()
  # For the include-rule test (tests/layers): which folder, which layers below
  # (passed on, and hidden), and the face.
  set_target_properties(${name} PROPERTIES VOX_LAYER_FOLDER ${L_FOLDER} VOX_LAYER_USES "${L_USES}"
    VOX_LAYER_PARTS "${L_PARTS}" VOX_LAYER_FACE "${L_FACE}")
  set_property(GLOBAL APPEND PROPERTY VOX_LAYERS ${name})
endfunction()
