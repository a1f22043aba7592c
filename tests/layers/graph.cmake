# Reads the folders' link graph as the build records it (layers.txt, one line
# "folder: deps" per folder) into `folders` (in file order) and `deps_<folder>`
# (a list) in the including script.
macro(read_layer_graph graph)
  file(STRINGS ${graph} graph_lines)
  set(folders "")
  foreach(line IN LISTS graph_lines)
    string(REGEX MATCH "^([a-z_]+):(.*)$" matched "${line}")
    if(NOT matched)
      message(FATAL_ERROR "${graph}: unreadable line \"${line}\"")
    endif()
    set(graph_folder ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" graph_deps)
    string(REGEX REPLACE "[ \t]+" ";" deps_${graph_folder} "${graph_deps}")
    list(APPEND folders ${graph_folder})
  endforeach()
endmacro()
