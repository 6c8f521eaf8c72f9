# The conversion run against the floor of its per-record file operations.
if(TARGET hamlog50 AND TARGET hamlog_writer)
    add_executable(bench_conversion ${CMAKE_CURRENT_LIST_DIR}/bench_conversion.cpp)
    target_link_libraries(bench_conversion PRIVATE vardin_convert hamlog50 hamlog_writer)
endif()
