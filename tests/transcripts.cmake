# Registers transcript case folders as CTest tests, one per case and program.
#
# clw_add_transcripts(DIR PROGRAM... [PREFIX prefix] [CASES name...])
#
# Every folder in DIR is a case (or only the folders named by CASES), run by
# tests/transcript.py on each PROGRAM as the test
# transcript.<program>.<prefix><case>. A "programs" file (names separated
# by blanks) in the case or, failing that, in DIR replaces the PROGRAM list.
function(clw_add_transcripts DIR)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX" "CASES")
  set(default_programs ${arg_UNPARSED_ARGUMENTS})
  if(EXISTS ${DIR}/programs)
    file(STRINGS ${DIR}/programs default_programs)
    string(REPLACE " " ";" default_programs "${default_programs}")
  endif()
  if(arg_CASES)
    set(entries)
    foreach(name ${arg_CASES})
      list(APPEND entries ${DIR}/${name})
    endforeach()
  else()
    file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true ${DIR}/*)
  endif()
  foreach(case ${entries})
    if(NOT IS_DIRECTORY ${case})
      if(arg_CASES)
        message(FATAL_ERROR "transcript case ${case} is not a folder")
      endif()
      continue()
    endif()
    get_filename_component(name ${case} NAME)
    if(NOT name MATCHES "^[a-z0-9]+(-[a-z0-9]+)*$")
      message(FATAL_ERROR "transcript case ${case}: name it in kebab-case")
    endif()
    set(programs ${default_programs})
    if(EXISTS ${case}/programs)
      file(STRINGS ${case}/programs programs)
      string(REPLACE " " ";" programs "${programs}")
    endif()
    foreach(prog ${programs})
      add_test(NAME transcript.${prog}.${arg_PREFIX}${name}
               COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/transcript.py
                       $<TARGET_FILE:${prog}> ${case})
    endforeach()
  endforeach()
endfunction()

# The runner's own checks: a case that should fail does, and each part of the
# case format reaches the program.
add_test(NAME transcript.runner
         COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/transcript_test.py)

# The generated cases are still what their scripts write.
add_test(NAME transcript.generated
         COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/casegen_check.py)
