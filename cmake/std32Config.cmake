# The installed std32 package: the imported target std32::std32 is std32.dll with its header and
# import library.
include(${CMAKE_CURRENT_LIST_DIR}/std32Targets.cmake)

# Microsoft's linker and lld-link take std32.lib: the GNU import library lacks the SafeSEH mark
# that a default x86 link requires of every object.
if(MSVC)
    get_filename_component(_std32_msvc_library ${CMAKE_CURRENT_LIST_DIR}/../../std32.lib ABSOLUTE)
    get_target_property(_std32_configurations std32::std32 IMPORTED_CONFIGURATIONS)
    foreach(_std32_configuration IN LISTS _std32_configurations)
        set_property(TARGET std32::std32
            PROPERTY IMPORTED_IMPLIB_${_std32_configuration} ${_std32_msvc_library})
    endforeach()
    unset(_std32_msvc_library)
    unset(_std32_configurations)
    unset(_std32_configuration)
endif()
