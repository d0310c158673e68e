# Run by CPack after it made the .deb (CPACK_POST_BUILD_SCRIPTS). The .deb is
# an ar archive whose three members' headers carry the modes the packager's
# umask gave the files CPack wrote; dpkg-deb writes 0644 there. Those are the
# only bytes a umask changes in the package: set to 0644, packagers with any
# umask make the same .deb.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.deb$")
    execute_process(COMMAND perl "${CMAKE_CURRENT_LIST_DIR}/deb_member_modes.pl" "${package}"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
