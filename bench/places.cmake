# The Wine prefix search over a prefix of many files.
add_executable(bench_places ${CMAKE_CURRENT_LIST_DIR}/bench_places.cpp)
target_link_libraries(bench_places PRIVATE vardin_places)
