# vardin-convert against the floor of its per-record file operations.
if(TARGET hamlog_writer AND TARGET vardin-convert)
    add_executable(bench_cli ${CMAKE_CURRENT_LIST_DIR}/bench_cli.cpp)
    target_link_libraries(bench_cli PRIVATE vardin_formats hamlog_writer)
    add_dependencies(bench_cli vardin-convert)
    target_compile_definitions(bench_cli PRIVATE VARDIN_CONVERT="$<TARGET_FILE:vardin-convert>")
endif()
