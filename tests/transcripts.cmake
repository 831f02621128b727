# Registers every transcript case below DIR as one CTest test per program.
# A case is a folder; its programs are named by a "programs" file in the
# case or, failing that, in DIR; the default is DEFAULT_PROGRAM.
function(clw_add_transcripts DIR DEFAULT_PROGRAM)
  set(default_programs ${DEFAULT_PROGRAM})
  if(EXISTS ${DIR}/programs)
    file(STRINGS ${DIR}/programs default_programs)
    string(REPLACE " " ";" default_programs "${default_programs}")
  endif()
  file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true ${DIR}/*)
  foreach(case ${entries})
    if(NOT IS_DIRECTORY ${case})
      continue()
    endif()
    get_filename_component(name ${case} NAME)
    set(programs ${default_programs})
    if(EXISTS ${case}/programs)
      file(STRINGS ${case}/programs programs)
      string(REPLACE " " ";" programs "${programs}")
    endif()
    foreach(prog ${programs})
      add_test(NAME transcript.${prog}.${name}
               COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/transcript.py
                       $<TARGET_FILE:${prog}> ${case})
    endforeach()
  endforeach()
endfunction()
