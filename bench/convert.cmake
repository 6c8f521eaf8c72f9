# The conversion run against the floor of its per-record file operations, with
# and without Qt's event processing.
if(TARGET hamlog50 AND TARGET hamlog_writer AND VARDIN_BUILD_APP)
    find_package(Qt6 REQUIRED COMPONENTS Widgets)
    add_executable(bench_conversion ${CMAKE_CURRENT_LIST_DIR}/bench_conversion.cpp)
    target_link_libraries(bench_conversion PRIVATE vardin_convert vardin_settings vardin_hamlog50_adapter hamlog_writer
                                                   Qt6::Widgets)
endif()
