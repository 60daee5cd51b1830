# Fails when a discovered test is named by the raw bytes of its parameter
# ("N-byte object <...>"): pointers among them change from build to build, so
# `ctest -R` cannot find the case again. Such a parameter type needs a PrintTo.
# cmake -DCTEST=<ctest> -DKATALOG=<build folder> -P NazwyTestowBezBajtow.cmake
execute_process(COMMAND ${CTEST} -N WORKING_DIRECTORY ${KATALOG} OUTPUT_VARIABLE lista RESULT_VARIABLE wynik)
if(NOT wynik EQUAL 0 OR NOT lista MATCHES "Total Tests: [1-9]")
  message(FATAL_ERROR "ctest -N in ${KATALOG} gave no tests (${wynik})")
endif()
string(REGEX MATCHALL "[^\n]*-byte object <[^\n]*" zle "${lista}")
if(zle)
  list(LENGTH zle ile)
  list(JOIN zle "\n" tekst)
  message(FATAL_ERROR "${ile} test names hold parameter bytes:\n${tekst}")
endif()
