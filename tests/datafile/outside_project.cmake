# An outside CMake project that takes the source tree in with add_subdirectory
# and links the data-file library, without asking for any C++ standard itself:
# a source of its own that includes the library's headers must compile.
# Run with -DHOV_SOURCE=<source tree> -DWORK=<scratch folder> -DGENERATOR=<generator>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/src)
file(WRITE ${WORK}/src/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(outside LANGUAGES C CXX)
set(HOV_BUILD_TESTS OFF)
add_subdirectory(\"${HOV_SOURCE}\" hov EXCLUDE_FROM_ALL)
add_executable(outside main.cpp)
target_link_libraries(outside PRIVATE hov_datafile)
")
file(WRITE ${WORK}/src/main.cpp "#include \"datafile/xmdf.h\"
int main() {
  float v[2] = {1.0f, 2.0f};
  std::span<const float> values(v);
  return values.size() == 2 ? 0 : 1;
}
")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/src -B ${WORK}/build -G ${GENERATOR}
                RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the outside project does not configure:\n${out}")
endif()
# Only the outside source is compiled: the libraries themselves need not be built.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build --target CMakeFiles/outside.dir/main.cpp.o
                RESULT_VARIABLE built OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "a source linking the data-file library does not compile:\n${out}")
endif()
file(REMOVE_RECURSE ${WORK})
