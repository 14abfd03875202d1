# What cmake --install puts in place and CPack zips: the DLL (with its symbols file in
# Release), both import libraries, the export list, the header and the CMake package that
# find_package(std32) reads, exporting the target std32::std32.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(std32_package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/std32)

install(TARGETS std32 EXPORT std32
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
if(DEFINED STD32_DEBUG_FILE)
    install(FILES ${STD32_DEBUG_FILE} DESTINATION ${CMAKE_INSTALL_BINDIR})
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

if(PROJECT_IS_TOP_LEVEL)
    set(CPACK_GENERATOR ZIP)
    set(STD32_PACKAGE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-${STD32_PLATFORM})
    set(CPACK_PACKAGE_FILE_NAME ${STD32_PACKAGE_NAME})
    include(CPack)
endif()
