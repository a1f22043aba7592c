# Warnings are errors in the developers' builds and not in a user's. The Makefile
# configures the user's tree (build/release, of make, make release and make demo)
# with HOV_WERROR=OFF and each of the developers' trees with HOV_WERROR=ON, never
# build/release; the project compiles with -Werror exactly when HOV_WERROR is ON,
# and it is OFF when nobody asks.
# Run with -DHOV_SOURCE=<source tree> -DWORK=<scratch folder> -DGENERATOR=<generator>
# -DCXX=<C++ compiler> -DCC=<C compiler>.

# The folder and HOV_WERROR setting of each CMake configure that `make -n <target>`
# prints, as "<folder>=<setting>" (setting "unset" when the line gives none).
function(configure_settings target out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MFLAGS --unset=MAKELEVEL
                          make -n -C ${HOV_SOURCE} ${target}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "make -n ${target} fails:\n${text}${err}")
  endif()
  string(REPLACE "\\\n" " " text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(found "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "cmake -S \\. -B ([^ ]+)")
      continue()
    endif()
    set(folder ${CMAKE_MATCH_1})
    set(setting unset)
    if(line MATCHES "-DHOV_WERROR=([A-Z]+)")
      set(setting ${CMAKE_MATCH_1})
    endif()
    list(APPEND found "${folder}=${setting}")
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "make -n ${target} configures no build folder:\n${text}")
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

foreach(target all release demo)
  configure_settings(${target} settings)
  if(NOT settings STREQUAL "build/release=OFF")
    message(FATAL_ERROR "make ${target} (a user's build) configures ${settings}; expected build/release=OFF")
  endif()
endforeach()
foreach(target test sanitize bench-build clang-release)
  configure_settings(${target} settings)
  foreach(s IN LISTS settings)
    if(NOT s MATCHES "=ON$" OR s MATCHES "^build/release=")
      message(FATAL_ERROR "make ${target} (a developers' build) configures ${settings}; "
                          "expected HOV_WERROR=ON in a folder other than build/release")
    endif()
  endforeach()
endforeach()

# The compile commands of a configure of the project (no tests, no layer checks)
# with the given HOV_WERROR arguments: does any compile with -Werror?
function(compiles_with_werror out)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${HOV_SOURCE} -B ${WORK} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX}
                          -DCMAKE_C_COMPILER=${CC} -DHOV_BUILD_TESTS=OFF -DHOV_CHECK_LAYERS=OFF ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the project does not configure:\n${log}")
  endif()
  file(READ ${WORK}/compile_commands.json commands)
  if(NOT commands MATCHES "\"command\"")
    message(FATAL_ERROR "no compile command in ${WORK}/compile_commands.json")
  endif()
  if(commands MATCHES " -Werror[ \"]")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
compiles_with_werror(werror)
if(werror)
  message(FATAL_ERROR "a configure that does not ask for HOV_WERROR compiles with -Werror")
endif()
compiles_with_werror(werror -DHOV_WERROR=ON)
if(NOT werror)
  message(FATAL_ERROR "HOV_WERROR=ON does not compile with -Werror")
endif()
compiles_with_werror(werror -DHOV_WERROR=OFF)
if(werror)
  message(FATAL_ERROR "HOV_WERROR=OFF compiles with -Werror")
endif()
file(REMOVE_RECURSE ${WORK})
