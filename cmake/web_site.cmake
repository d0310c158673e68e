# Run after the browser build's link (cmake -P): makes the site reproducible
# and writes its service worker.
#   -DSITE=dir -DTEMPLATE=web/sw.js -DSTEP=package|worker
# package: the file packager stamps a random id into voxamelo.js; it becomes
# one made from the voice pack's bytes, so the same sources give the same site.
# worker: sw.js with the site's version (a digest of every file it keeps)
# and the list of those files.
cmake_minimum_required(VERSION 3.20)
if(STEP STREQUAL "package")
  file(SHA256 ${SITE}/voxamelo.data digest)
  string(REGEX REPLACE "^(........)(....)(....)(....)(............).*$" "\\1-\\2-\\3-\\4-\\5" id "${digest}")
  file(READ ${SITE}/voxamelo.js program)
  string(REGEX REPLACE "\"package_uuid\":\"[0-9a-f-]+\"" "\"package_uuid\":\"${id}\"" stamped "${program}")
  if(NOT stamped STREQUAL program)
    file(WRITE ${SITE}/voxamelo.js "${stamped}")
  endif()
elseif(STEP STREQUAL "worker")
  set(kept index.html page.js audio_output.js voxamelo.js voxamelo.wasm voxamelo.data
      manifest.webmanifest voxamelo.svg voxamelo-192.png voxamelo-512.png voxamelo-maskable-512.png
      menu.png find-the-number.png)
  set(all "")
  set(list "\"./\"")
  foreach(name ${kept})
    if(NOT EXISTS ${SITE}/${name})
      message(FATAL_ERROR "the site has no ${name}")
    endif()
    file(SHA256 ${SITE}/${name} digest)
    string(APPEND all "${name} ${digest}\n")
    string(APPEND list ", \"${name}\"")
  endforeach()
  string(SHA256 version "${all}")
  string(SUBSTRING "${version}" 0 16 VOX_SITE_VERSION)
  set(VOX_SITE_FILES "${list}")
  configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
else()
  message(FATAL_ERROR "web_site.cmake: STEP is package or worker")
endif()
