# Reads the folders' link graph as the build records it (layers.txt, one line
# "folder: deps" per folder) into `folders` (in file order) and `deps_<folder>`
# (a list) in the including script; folder_reach gives what a folder may reach.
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

# The folders `folder` may reach through the graph, itself included, in
# `reach_<folder>` of the caller's scope.
function(folder_reach folder)
  set(reach ${folder})
  set(todo ${folder})
  while(todo)
    list(POP_FRONT todo f)
    foreach(d IN LISTS deps_${f})
      if(NOT d IN_LIST reach)
        list(APPEND reach ${d})
        list(APPEND todo ${d})
      endif()
    endforeach()
  endwhile()
  set(reach_${folder} ${reach} PARENT_SCOPE)
endfunction()
