# Run at the end of an install (install(CODE) in packaging.cmake). The
# folders an install makes on its way to its files take the installer's
# umask (mkdir applies it, whatever CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
# says): under umask 077 the voice pack's folder is 0700 and no user's program
# can read it. Every folder that holds nothing but what was installed, from
# the files' own up to the prefix (with DESTDIR, up to DESTDIR: all of it is
# the staged package), is made 0755; a folder that holds anything else was
# there before and is left as it is.

cmake_policy(PUSH)
cmake_policy(VERSION 3.25)
if(DEFINED ENV{DESTDIR} AND NOT "$ENV{DESTDIR}" STREQUAL "")
  set(vox_top "$ENV{DESTDIR}")
else()
  set(vox_top "${CMAKE_INSTALL_PREFIX}")
endif()
cmake_path(NORMAL_PATH vox_top)
string(REGEX REPLACE "(.)/$" "\\1" vox_top "${vox_top}")

# The installed files, and every folder from theirs up to the prefix.
set(vox_installed "")
set(vox_folders "")
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  # The manifest names the files without DESTDIR.
  set(file "$ENV{DESTDIR}${file}")
  cmake_path(NORMAL_PATH file)
  list(APPEND vox_installed "${file}")
  cmake_path(GET file PARENT_PATH folder)
  while(NOT folder IN_LIST vox_folders)
    cmake_path(IS_PREFIX vox_top "${folder}" below_top)
    if(NOT below_top)
      break()
    endif()
    list(APPEND vox_folders "${folder}")
    if(folder STREQUAL vox_top)
      break()
    endif()
    cmake_path(GET folder PARENT_PATH folder)
  endwhile()
endforeach()

# Deepest first, so that a folder's folders are judged before it.
set(vox_by_depth "")
foreach(folder IN LISTS vox_folders)
  string(REGEX MATCHALL "/" slashes "${folder}")
  list(LENGTH slashes depth)
  math(EXPR depth "1000 + ${depth}")
  list(APPEND vox_by_depth "${depth}\t${folder}")
endforeach()
list(SORT vox_by_depth ORDER DESCENDING)

set(vox_ours "")
foreach(entry IN LISTS vox_by_depth)
  string(REGEX REPLACE "^[0-9]+\t" "" folder "${entry}")
  file(GLOB inside LIST_DIRECTORIES true "${folder}/*")
  set(only_ours TRUE)
  foreach(path IN LISTS inside)
    if(NOT path IN_LIST vox_installed AND NOT path IN_LIST vox_ours)
      set(only_ours FALSE)
      break()
    endif()
  endforeach()
  if(only_ours)
    list(APPEND vox_ours "${folder}")
    file(CHMOD "${folder}" PERMISSIONS
         OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
cmake_policy(POP)
