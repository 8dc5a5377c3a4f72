# Writes OUTPUT, a header naming the commit the build is made from, when its text changes (so a
# build after a commit recompiles one file and relinks the two programs, nothing else).
#   cmake -DSOURCE_DIR=... -DOUTPUT=... [-DCOMMIT=...] -P BuildCommit.cmake
# COMMIT, when given and not empty, is used as it stands (a build from a source archive).
if(NOT COMMIT)
  set(COMMIT "unknown")
  find_program(GIT git)
  if(GIT)
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
                    OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE rc)
    if(rc EQUAL 0 AND head)
      set(COMMIT ${head})
      execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} status --porcelain --untracked-files=no
                      OUTPUT_VARIABLE changes ERROR_QUIET RESULT_VARIABLE rc)
      if(rc EQUAL 0 AND changes)
        string(APPEND COMMIT "-dirty")
      endif()
    endif()
  endif()
endif()
set(text "#pragma once\n// Written by cmake/BuildCommit.cmake at build time.\nnamespace velbrook {\ninline constexpr const char* kBuildCommit = \"${COMMIT}\";\n}\n")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
