# The wave forcing on the flow cells (m.flow.waves, struct WaveForcing) has one writer:
# src/core/wave_levels.h and .cpp. Every other source reads it through a const
# reference, and reaches a wave level as the WaveLevel that wave_level gives (a new
# level's values, from a wave run, a dataset step or a hot-start file, are written
# into it there). This script finds the sources that do otherwise.
#
#   cmake -DSRC=<src> -P wave_forcing_writers.cmake
# fails naming every source of SRC (its folders, and model.h) outside the writer and
# the headers that declare the forcing (core/wave_forcing.h, core/flow_fields.h) that
#   - names a field or the time of a level by its own name (waveh1 ... wavediss2,
#     tswave1, tswave2) instead of through a WaveLevel ("level name");
#   - names the forcing, `.waves` or `->waves`, other than to bind it to a const
#     reference, `const WaveForcing& w = <...>.waves;` or `const auto& w = <...>.waves;`
#     ("forcing held mutably");
#   - names the type WaveForcing other than as `const WaveForcing` ("forcing type").
# A non-const WaveForcing is then found nowhere outside the writer, and the compiler
# refuses a write through a const one. Comments are not read.
# With -DDIR=<dir> -DEXPECT=<kind> it checks the sources in DIR and passes only when
# it finds one of that kind (the tests that show the check refusing each kind).
cmake_minimum_required(VERSION 3.25)

set(word_end "([^A-Za-z0-9_]|$)")
set(word_start "(^|[^A-Za-z0-9_])")
set(level_names "${word_start}((waveh|wavet|wavestrx|wavestry|wavediss|wbrk|wunitx|wunity)[12]|tswave[12])${word_end}")
set(space "[ \t\r\n]*")
set(const_binding
    "const[ \t\r\n]+(WaveForcing|auto)${space}&${space}[A-Za-z_][A-Za-z0-9_]*${space}=${space}[A-Za-z_][A-Za-z0-9_.>-]*(\\.|->)${space}waves${space},")  # `;` read as `,`
set(forcing "(\\.|->)${space}waves${word_end}")
set(forcing_type "${word_start}WaveForcing${word_end}")

# Appends to `found` one entry "<file>: <kind>: <first match> (<n>x)" per kind of
# finding in each of the sources given.
function(find_writers)
  set(result ${found})
  foreach(src IN LISTS ARGN)
    file(READ ${src} text)
    string(REPLACE ";" "," text "${text}")  # a CMake list separator
    string(REGEX REPLACE "//[^\n]*" "" text "${text}")
    string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" text "${text}")
    file(RELATIVE_PATH name ${ROOT} ${src})
    set(kinds "level name" "forcing held mutably" "forcing type")
    set(patterns level_names forcing forcing_type)
    set(subjects text unbound nonconst)
    string(REGEX REPLACE "${const_binding}" "" unbound "${text}")
    string(REGEX REPLACE "const[ \t\r\n]+WaveForcing" "" nonconst "${unbound}")
    foreach(kind pattern subject IN ZIP_LISTS kinds patterns subjects)
      string(REGEX MATCHALL "${${pattern}}" hits "${${subject}}")
      list(LENGTH hits n)
      if(n GREATER 0)
        list(GET hits 0 first)
        string(STRIP "${first}" first)
        list(APPEND result "${name}: ${kind}: ${first} (${n}x)")
      endif()
    endforeach()
  endforeach()
  set(found ${result} PARENT_SCOPE)
endfunction()

set(found "")
if(DEFINED DIR)
  set(ROOT ${DIR})
  file(GLOB_RECURSE sources ${DIR}/*.h ${DIR}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "${DIR} holds no sources")
  endif()
  find_writers(${sources})
  set(expected "")
  foreach(f IN LISTS found)
    if(f MATCHES ": ${EXPECT}: ")
      list(APPEND expected "${f}")
    endif()
  endforeach()
  if(NOT expected)
    message(FATAL_ERROR "the check of the wave forcing's writers found no ${EXPECT} in ${DIR}; found: ${found}")
  endif()
  string(REPLACE ";" "\n  " found_text "${expected}")
  message(STATUS "refused, as it should be:\n  ${found_text}")
  return()
endif()

set(ROOT ${SRC})
file(GLOB_RECURSE sources ${SRC}/*.h ${SRC}/*.cpp)
list(FILTER sources EXCLUDE REGEX "/core/(wave_levels\\.(h|cpp)|wave_forcing\\.h|flow_fields\\.h)$")
if(NOT sources)
  message(FATAL_ERROR "${SRC} holds no sources")
endif()
find_writers(${sources})
if(found)
  string(REPLACE ";" "\n  " found_text "${found}")
  message(FATAL_ERROR "the wave forcing (m.flow.waves) is written through core/wave_levels.h alone; found:\n"
                      "  ${found_text}\nRead it through a const reference, reach a level as wave_level(m, k), and "
                      "write it with a function of core/wave_levels.h.")
endif()
