# What cmake --install puts in place and CPack zips: the DLL (with its symbols files in
# Release), both import libraries, the export list, the header and the CMake package that
# find_package(std32) reads, exporting the target std32::std32, and prtcat.exe with its manual.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Embedded with add_subdirectory, std32 gives the integrator's own cmake --install the DLL alone,
# the one file a program ships with.
option(STD32_INSTALL "Install the development package (off: std32.dll alone)"
    ${PROJECT_IS_TOP_LEVEL})
if(NOT STD32_INSTALL)
    install(PROGRAMS $<TARGET_FILE:std32> DESTINATION ${CMAKE_INSTALL_BINDIR})
    return()
endif()

set(std32_package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/std32)
configure_file(${PROJECT_SOURCE_DIR}/cmake/install_width.cmake.in
    ${PROJECT_BINARY_DIR}/install_width.cmake @ONLY)
install(SCRIPT ${PROJECT_BINARY_DIR}/install_width.cmake)

install(TARGETS std32 EXPORT std32
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
if(DEFINED STD32_DEBUG_FILE)
    install(FILES ${STD32_DEBUG_FILE} ${STD32_PDB_FILE} DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${STD32_IMPORT_LIBRARY} ${STD32_DEF}
    DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/std32.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT std32 FILE std32Targets.cmake NAMESPACE std32:: DESTINATION ${std32_package_folder})
# A host asking for 1.x accepts any 1.y.z at least as new; a 32-bit package is refused to a
# 64-bit host.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/std32ConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/std32Config.cmake
    ${PROJECT_BINARY_DIR}/std32ConfigVersion.cmake DESTINATION ${std32_package_folder})

# prtcat.exe links the library's units itself and needs no std32.dll; its manual is the README's
# section on it.
if(STD32_BUILD_TOOLS)
    install(PROGRAMS $<TARGET_FILE:prtcat> DESTINATION ${CMAKE_INSTALL_BINDIR})
    file(READ ${PROJECT_SOURCE_DIR}/README.md std32_readme)
    string(FIND "${std32_readme}" "\n## prtcat(1)" std32_start)
    if(std32_start EQUAL -1)
        message(FATAL_ERROR "README.md has no section \"## prtcat(1)\"")
    endif()
    math(EXPR std32_start "${std32_start} + 1")
    string(SUBSTRING "${std32_readme}" ${std32_start} -1 std32_manual)
    # Up to the next section of the README, if one follows.
    string(FIND "${std32_manual}" "\n## " std32_end)
    string(SUBSTRING "${std32_manual}" 0 ${std32_end} std32_manual)
    file(WRITE ${PROJECT_BINARY_DIR}/prtcat.md "${std32_manual}\n")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
    install(FILES ${PROJECT_BINARY_DIR}/prtcat.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

if(PROJECT_IS_TOP_LEVEL)
    set(CPACK_GENERATOR ZIP)
    set(STD32_PACKAGE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-${STD32_PLATFORM})
    set(CPACK_PACKAGE_FILE_NAME ${STD32_PACKAGE_NAME})
    include(CPack)
endif()
