# The screens' languages: po/LINGUAS names them, po/CODE.po holds each one's
# texts. msgfmt compiles each catalogue at build time into locale/ beside the
# program (where a build tree's program looks) and the install puts them
# where Debian keeps message catalogues.
file(STRINGS ${PROJECT_SOURCE_DIR}/po/LINGUAS VOX_LANGUAGE_CODES REGEX "^[a-z]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/po/LINGUAS)
list(JOIN VOX_LANGUAGE_CODES ", " VOX_LANGUAGES)

find_program(VOX_MSGFMT msgfmt)
if(NOT VOX_MSGFMT)
  message(FATAL_ERROR "msgfmt missing: install gettext (scripts/deps)")
endif()

# Compiles every catalogue into OUTPUT_DIR/CODE/LC_MESSAGES/voxamelo.mo;
# the target vox_catalogues makes them all. --check refuses a translation
# whose printf directives differ from the English.
function(vox_compile_catalogues output_dir)
  set(outputs)
  foreach(code ${VOX_LANGUAGE_CODES})
    set(mo ${output_dir}/${code}/LC_MESSAGES/voxamelo.mo)
    add_custom_command(OUTPUT ${mo}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}/${code}/LC_MESSAGES
      COMMAND ${VOX_MSGFMT} --check-format --check-header -o ${mo} ${PROJECT_SOURCE_DIR}/po/${code}.po
      DEPENDS ${PROJECT_SOURCE_DIR}/po/${code}.po
      COMMENT "Compiling the ${code} catalogue" VERBATIM)
    list(APPEND outputs ${mo})
  endforeach()
  add_custom_target(vox_catalogues ALL DEPENDS ${outputs})
  set(VOX_CATALOGUE_FILES ${outputs} PARENT_SCOPE)
endfunction()
