# bench_hamlog50: time per record and peak memory of reading a HAMLOG table
# through libhamlog50.so. Run by hand: bench_hamlog50 [RECORDS].
add_executable(bench_hamlog50 ${CMAKE_CURRENT_LIST_DIR}/bench_hamlog50.cpp)
target_link_libraries(bench_hamlog50 PRIVATE hamlog50 hamlog_writer vardin_formats)
