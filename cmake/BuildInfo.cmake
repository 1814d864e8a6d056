# Writes the version and the git commit of the source tree into a C++ file, touching it only when
# they change. Run at every build: cmake -DSOURCE_DIR=.. -DOUTPUT=.. -DVERSION=.. -P BuildInfo.cmake
set(commit "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(failed)
    set(commit "")
  else()
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} diff --quiet HEAD --
                    RESULT_VARIABLE changed ERROR_QUIET)
    if(changed)
      string(APPEND commit "-dirty")
    endif()
  endif()
endif()
file(WRITE ${OUTPUT}.new "// Made by cmake/BuildInfo.cmake at build time.\n"
     "#include \"harness/Version.h\"\n\n"
     "namespace harness {\n\n"
     "const char* projectVersion() { return \"${VERSION}\"; }\n"
     "const char* gitCommit() { return \"${commit}\"; }\n\n"
     "}  // namespace harness\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUTPUT}.new ${OUTPUT})
file(REMOVE ${OUTPUT}.new)
