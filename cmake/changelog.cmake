# Turns NEWS into the Debian changelog a native package ships:
#   cmake -DNEWS=... -DOUT=... -DMAINTAINER=... -P changelog.cmake
# Each "voxamelo VERSION (YYYY-MM-DD)" heading starts an entry; its items
# follow as they stand; the entry is signed by whoever builds the package,
# dated with the release's own day so the file is the same at every build.
file(READ ${NEWS} text)
# One list item a line; semicolons, CMake's list separator, travel masked.
string(REPLACE ";" "@SEMICOLON@" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
set(out "")
set(open_entry "")
foreach(line IN LISTS lines)
  if(line MATCHES "^voxamelo ([^ ]+) \\(([0-9]+-[0-9]+-[0-9]+)\\)$")
    if(open_entry)
      string(APPEND out "\n -- ${MAINTAINER}  ${open_entry}\n\n")
    endif()
    execute_process(COMMAND date -u -R -d "${CMAKE_MATCH_2} 00:00:00 UTC"
                    OUTPUT_VARIABLE open_entry OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    string(APPEND out "voxamelo (${CMAKE_MATCH_1}) unstable; urgency=medium\n")
  else()
    string(APPEND out "${line}\n")
  endif()
endforeach()
if(open_entry)
  string(APPEND out "\n -- ${MAINTAINER}  ${open_entry}\n")
endif()
string(REGEX REPLACE "\n\n\n+" "\n\n" out "${out}")
string(REPLACE "@SEMICOLON@" ";" out "${out}")
file(WRITE ${OUT} "${out}")
