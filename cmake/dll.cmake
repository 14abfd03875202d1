# std32.dll, its two import libraries and its version resource. Included by the top
# CMakeLists.txt in the Windows builds; the folders add their sources to the target.

# A DLL of the library, target.dll, exporting what the .def file among the sources lists.
# Self-contained: GCC's C++ run-time (libstdc++, libgcc, winpthreads) is linked in and the C
# run-time is the system's msvcrt.dll, so only system DLLs are imported.
function(std32_add_dll target)
    add_library(${target} SHARED ${ARGN})
    target_compile_definitions(${target} PRIVATE STD32_BUILDING_LIBRARY)
    set_target_properties(${target} PROPERTIES PREFIX "")
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
endfunction()

std32_add_dll(std32 ${STD32_DEF})
add_library(std32::std32 ALIAS std32)
target_link_libraries(std32 PRIVATE std32_neutral)
target_include_directories(std32 INTERFACE
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include> $<INSTALL_INTERFACE:include>)

# The linker writes libstd32.dll.a for GNU links. std32.lib, for Microsoft's linker and
# lld-link, is made from the same export list by llvm-dlltool: its members carry the mark that
# a link under /SAFESEH (the x86 default) requires, and their names hold no build path, so the
# file is the same from any build folder. The tests run the same options again.
find_program(STD32_LLVM_DLLTOOL llvm-dlltool REQUIRED)
set(STD32_IMPORT_LIBRARY_OPTIONS -m ${STD32_DLLTOOL_MACHINE} -d ${STD32_DEF} -D std32.dll)
set(STD32_IMPORT_LIBRARY ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/std32.lib)
add_custom_command(TARGET std32 POST_BUILD
    COMMAND ${STD32_LLVM_DLLTOOL} ${STD32_IMPORT_LIBRARY_OPTIONS} -l ${STD32_IMPORT_LIBRARY}
    COMMENT "Making std32.lib")

# The version resource, numbered from project(); compiled by a command of its own, so that the
# C++ options of the targets never reach windres.
set(std32_version_rc ${PROJECT_BINARY_DIR}/version.rc)
set(std32_version_object ${PROJECT_BINARY_DIR}/version.res.obj)
configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${std32_version_rc} @ONLY)
add_custom_command(OUTPUT ${std32_version_object}
    COMMAND ${CMAKE_RC_COMPILER} -O coff -i ${std32_version_rc} -o ${std32_version_object}
    DEPENDS ${std32_version_rc}
    COMMENT "Compiling the version resource")
target_sources(std32 PRIVATE ${std32_version_object})

# A Release DLL ships without its symbols: they move to std32.dll.debug beside it, which the
# DLL names in its .gnu_debuglink section for debuggers to find. The library's own code is
# compiled with line information for it.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_options(std32 PRIVATE -g)
    target_compile_options(std32_neutral PRIVATE -g)
    # GNU ld gives the DLL a CodeView debug directory entry naming std32.pdb, with a GUID and
    # age; the PDB it writes holds publics only, so std32.pdb is then written from the DWARF.
    target_link_options(std32 PRIVATE -Wl,--pdb=std32.pdb)
    set(STD32_DEBUG_FILE $<TARGET_FILE:std32>.debug)
    add_custom_command(TARGET std32 POST_BUILD
        COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE_NAME:std32>
                $<TARGET_FILE_NAME:std32>.debug
        COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=$<TARGET_FILE_NAME:std32>.debug
                $<TARGET_FILE_NAME:std32>
        WORKING_DIRECTORY $<TARGET_FILE_DIR:std32>
        COMMENT "Moving the symbols of std32.dll to std32.dll.debug")
    # Microsoft's debuggers read std32.pdb beside the DLL: its functions and line tables are
    # written from the DWARF of std32.dll.debug, with the identity the DLL names.
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    foreach(tool dwarfdump pdbutil cxxfilt)
        find_program(STD32_LLVM_${tool} llvm-${tool} REQUIRED)
    endforeach()
    set(STD32_PDB_FILE ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/std32.pdb)
    set(std32_pdb_tool ${PROJECT_SOURCE_DIR}/cmake/pdb_from_dwarf.py)
    add_custom_command(OUTPUT ${STD32_PDB_FILE}
        COMMAND Python3::Interpreter ${std32_pdb_tool} $<TARGET_FILE:std32> ${STD32_DEBUG_FILE}
                ${PROJECT_SOURCE_DIR} ${STD32_PDB_FILE}
                ${STD32_LLVM_dwarfdump} ${STD32_LLVM_pdbutil} ${STD32_LLVM_cxxfilt}
        DEPENDS std32 ${std32_pdb_tool}
        COMMENT "Writing std32.pdb from the symbols of std32.dll")
    add_custom_target(std32_pdb ALL DEPENDS ${STD32_PDB_FILE})
endif()
