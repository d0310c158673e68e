# Writes the AppStream description VOX_METAINFO_OUT from VOX_METAINFO_IN.
# Included at configure time, or run on its own (the package test does):
#   cmake -DVOX_METAINFO_IN=... -DVOX_METAINFO_OUT=... -DVOX_SCREENSHOTS_URL=... \
#         -DVOX_HOMEPAGE=... -DVOX_VCS_URL=... -P metainfo.cmake
# The web page and the source repository's page, when they are given.
set(VOX_APPSTREAM_URLS "")
foreach(kind homepage vcs-browser)
  set(url "${VOX_HOMEPAGE}")
  if(kind STREQUAL "vcs-browser")
    set(url "${VOX_VCS_URL}")
  endif()
  if(url)
    string(REPLACE "&" "&amp;" url "${url}")
    string(APPEND VOX_APPSTREAM_URLS "  <url type=\"${kind}\">${url}</url>\n")
  endif()
endforeach()
# Screenshots must be on the web: where the README's pictures are published
# is for whoever publishes them to say, and without it there are none.
set(VOX_APPSTREAM_SCREENSHOTS "")
if(VOX_SCREENSHOTS_URL)
  string(REGEX REPLACE "/+$" "" vox_shots_url "${VOX_SCREENSHOTS_URL}")
  set(VOX_APPSTREAM_SCREENSHOTS "  <screenshots>\n")
  # name|caption, the first the default; tools/make-screenshots makes them at 960 x 720.
  foreach(shot "menu|The menu of the nine activities" "addition|The addition game, with balloons to count"
               "phone-number|The child's own telephone number, said digit by digit"
               "easy-draw|The drawing board" "voice-studio|The voice studio, where parents record their own voice")
    string(REPLACE "|" ";" shot "${shot}")
    list(GET shot 0 name)
    list(GET shot 1 caption)
    set(kind "")
    if(name STREQUAL "menu")
      set(kind " type=\"default\"")
    endif()
    string(APPEND VOX_APPSTREAM_SCREENSHOTS "    <screenshot${kind}>\n      <caption>${caption}</caption>\n"
           "      <image type=\"source\" width=\"960\" height=\"720\">${vox_shots_url}/${name}.png</image>\n"
           "    </screenshot>\n")
  endforeach()
  string(APPEND VOX_APPSTREAM_SCREENSHOTS "  </screenshots>\n")
endif()
configure_file(${VOX_METAINFO_IN} ${VOX_METAINFO_OUT} @ONLY)
