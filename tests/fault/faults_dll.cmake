# std32_faults.dll: the DLL once more, built from the same sources with the allocation seam and
# the file seam, and with the allocation counter and the file seam's controls, which it exports
# beside the library's functions. The walks under Wine copy it into a suite folder as
# std32.dll. Included from the top folder, where the sources' properties (their code page, the
# resource object) are set.
get_target_property(faults_sources std32 SOURCES)
get_target_property(faults_neutral_sources std32_neutral SOURCES)
list(REMOVE_ITEM faults_sources ${STD32_DEF})

file(READ ${STD32_DEF} faults_exports)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${STD32_DEF})
set(faults_def ${PROJECT_BINARY_DIR}/std32_faults.def)
file(WRITE ${faults_def}
    "${faults_exports}    ; the allocation counter and the file seam of the fault tests\n"
    "    stdFaultArm\n    stdFaultDisarm\n    stdFileFaultArm\n    stdFileFaultDisarm\n"
    "    stdFaultWaitCount\n")

std32_add_dll(std32_faults ${faults_sources} ${faults_neutral_sources}
    ${PROJECT_SOURCE_DIR}/os/win32/file_seam.cpp ${PROJECT_SOURCE_DIR}/tests/fault/file_faults.cpp
    ${PROJECT_SOURCE_DIR}/tests/fault/allocation_counter.cpp ${faults_def})
target_include_directories(std32_faults PRIVATE ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR})
target_compile_definitions(std32_faults PRIVATE STD32_ALLOCATION_SEAM STD32_FILE_SEAM)
target_link_libraries(std32_faults PRIVATE ws2_32)
add_dependencies(std32_faults std32_dialog_resource)
