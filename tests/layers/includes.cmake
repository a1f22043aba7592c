# A folder's sources include only headers of the folders it may call (and of itself):
# every quoted include must name "<folder>/<header>" with that folder in the reach
# of FOLDER in the link graph (layers.txt: "folder: deps"). A header of src/ itself,
# such as model.h, which holds every folder's state, is refused.
# Run with -DGRAPH=<build>/layers.txt -DFOLDER=<name> -DDIR=<its sources>; with
# -DREFUSED=<include> the check passes only when it refuses that include.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/graph.cmake)
read_layer_graph(${GRAPH})
if(NOT FOLDER IN_LIST folders)
  message(FATAL_ERROR "${GRAPH} has no folder ${FOLDER}")
endif()

# The folders FOLDER may reach, itself included.
folder_reach(${FOLDER})
set(reach ${reach_${FOLDER}})

file(GLOB sources ${DIR}/*.h ${DIR}/*.cpp)
if(NOT sources)
  message(FATAL_ERROR "${DIR} holds no sources")
endif()
set(refused "")
set(refused_names "")
foreach(src IN LISTS sources)
  file(STRINGS ${src} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(inc IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" name "${inc}")
    string(REGEX MATCH "^([A-Za-z0-9_]+)/" qualified "${name}")
    if(NOT qualified OR NOT CMAKE_MATCH_1 IN_LIST reach)
      get_filename_component(file_name ${src} NAME)
      list(APPEND refused "${file_name}: ${name}")
      list(APPEND refused_names "${name}")
    endif()
  endforeach()
endforeach()

list(JOIN reach " " reach_text)
string(REPLACE ";" "\n  " refused_text "${refused}")
if(DEFINED REFUSED)
  if(NOT REFUSED IN_LIST refused_names)
    message(FATAL_ERROR "the include check of ${FOLDER} did not refuse \"${REFUSED}\" in ${DIR}")
  endif()
elseif(refused)
  message(FATAL_ERROR "src/${FOLDER} may include headers of ${reach_text} only; it includes\n  ${refused_text}")
endif()
