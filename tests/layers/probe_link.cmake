# Builds a layer check that holds a deliberate call across the layers and expects
# the link to fail with an undefined reference to the called routine.
# Run with -DBUILD=<build folder> -DTARGET=<check target> -DSYMBOL=<qualified name of the routine>.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${TARGET}
                RESULT_VARIABLE built OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(built EQUAL 0)
  message(FATAL_ERROR "${TARGET} links although it calls ${SYMBOL} across the layers:\n${out}")
endif()
# GNU ld: undefined reference to `hov::NAME(...)'; lld: undefined symbol: hov::NAME(...)
if(NOT out MATCHES "undefined (reference to [`']|symbol: )${SYMBOL}\\(")
  message(FATAL_ERROR "${TARGET} did not fail for want of ${SYMBOL}:\n${out}")
endif()
