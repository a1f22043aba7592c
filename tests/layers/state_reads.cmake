# A folder reads only the state of the folders it may call (and its own): the
# Model (src/model.h) holds one state per folder, and a source that holds `m`
# could read any of them past the link graph. This script finds the reads.
#
# The owner of each Model member is the folder whose header defines the
# member's type (`OutputState out;` in model.h, `struct OutputState` in
# src/output/state.h: `m.out` is output's state). A folder F reads the state of
# an owner O that it may not reach (layers.txt: "folder: deps") when one of its
# sources names `m.<member>` of O (any expression ending in `m.<member>`, comments
# included), names O's state type, or includes a header of O.
#
#   cmake -DGRAPH=<build>/layers.txt -DSRC=<src> -DOWNERS=output -P state_reads.cmake
# fails naming every such read of the state of the OWNERS, in every folder of SRC.
# With -DFOLDER=<name> -DDIR=<dir> it checks the sources in DIR as those of
# FOLDER and passes only when it finds such a read (the test that shows the
# check refuses one). With -DREPORT=ON it lists the reads of every owner's
# state, OWNERS or not, and does not fail.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/graph.cmake)
read_layer_graph(${GRAPH})

# The Model's members, their types and owners.
file(STRINGS ${SRC}/model.h model_lines REGEX "^  [A-Za-z_]+ [a-z_]+( =.*)?;")
set(members "")
foreach(line IN LISTS model_lines)
  string(REGEX MATCH "^  ([A-Za-z_]+) ([a-z_]+)" matched "${line}")
  if(NOT matched)
    continue()  # the comment after a member's semicolon
  endif()
  set(member ${CMAKE_MATCH_2})
  set(type_${member} ${CMAKE_MATCH_1})
  set(owner_${member} "")
  foreach(f IN LISTS folders)
    file(GLOB headers ${SRC}/${f}/*.h)
    foreach(h IN LISTS headers)
      file(STRINGS ${h} defines REGEX "^(struct|class) ${type_${member}} ")
      if(defines)
        set(owner_${member} ${f})
      endif()
    endforeach()
  endforeach()
  if(NOT owner_${member})
    message(FATAL_ERROR "no folder of ${SRC} defines ${type_${member}}, the type of the Model's member ${member}")
  endif()
  list(APPEND members ${member})
endforeach()
foreach(o IN LISTS OWNERS)
  if(NOT o IN_LIST folders)
    message(FATAL_ERROR "${GRAPH} has no folder ${o}")
  endif()
endforeach()

# Appends to `found` one entry "<file>: <what>" per kind of read of an
# unreachable owner's state in the sources of `dir`, read as folder `folder`;
# with `all` every owner counts, else only the OWNERS.
function(find_reads folder dir all)
  folder_reach(${folder})
  file(GLOB sources ${dir}/*.h ${dir}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "${dir} holds no sources")
  endif()
  set(result ${found})
  foreach(member IN LISTS members)
    set(o ${owner_${member}})
    if(o IN_LIST reach_${folder})
      continue()
    endif()
    if(NOT all AND NOT o IN_LIST OWNERS)
      continue()
    endif()
    set(patterns "(^|[^A-Za-z0-9_])m\\.${member}([^A-Za-z0-9_]|$)" "(^|[^A-Za-z0-9_])${type_${member}}([^A-Za-z0-9_]|$)"
                 "#[ \t]*include[ \t]*\"${o}/")
    foreach(src IN LISTS sources)
      file(READ ${src} text)
      string(REPLACE ";" "," text "${text}")  # a CMake list separator
      get_filename_component(name ${src} NAME)
      foreach(p IN LISTS patterns)
        string(REGEX MATCHALL "${p}" hits "${text}")
        list(LENGTH hits n)
        if(n GREATER 0)
          list(GET hits 0 first)
          string(STRIP "${first}" first)
          list(APPEND result "src/${folder}/${name}: ${first} (${n}x, state of ${o})")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(found ${result} PARENT_SCOPE)
endfunction()

set(found "")
if(DEFINED DIR)
  find_reads(${FOLDER} ${DIR} OFF)
  if(NOT found)
    message(FATAL_ERROR "the state check of ${FOLDER} found no read of the state of ${OWNERS} in ${DIR}")
  endif()
  string(REPLACE ";" "\n  " found_text "${found}")
  message(STATUS "refused, as it should be:\n  ${found_text}")
  return()
endif()

# Hydrodynamics free of sediment and salinity. -DREADERS=<folders> reads the sources
# of those folders alone (default: every folder of the graph): src/hydro names no
# sediment or salinity state (-DOWNERS=sediment;salinity -DREADERS=hydro), while
# another folder that may not call them, steering, still reads the sediment switch.
if(DEFINED READERS)
  foreach(f IN LISTS READERS)
    if(NOT f IN_LIST folders)
      message(FATAL_ERROR "${GRAPH} has no folder ${f}")
    endif()
  endforeach()
  set(readers ${READERS})
else()
  set(readers ${folders})
endif()

foreach(f IN LISTS readers)
  find_reads(${f} ${SRC}/${f} "${REPORT}")
endforeach()
string(REPLACE ";" "\n  " found_text "${found}")
if(REPORT)
  message(STATUS "reads of a state past the link graph:\n  ${found_text}")
elseif(found)
  message(FATAL_ERROR "only ${OWNERS} and the folders that may call it read its state; found:\n  ${found_text}\n"
                      "Pass the value from the caller, or keep it in the state of a folder the reader may call.")
endif()
