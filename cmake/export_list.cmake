# STD32_DEF: the export list the DLL and std32.lib are made from. std32.def names the journal
# overloads as an MSVC x86 host imports them; an x64 host imports them with the 64-bit pointer
# and reference qualifier E, so the 64-bit build writes its own copy with those names.
set(STD32_DEF ${PROJECT_SOURCE_DIR}/std32.def)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    # Pairs of x86 and x64 names; the variadic stdSysPrt takes no pointer and keeps its name.
    set(msvc_x64_names
        "?stdPrt@@YAJPAUtagStdPrtEvent@@ZZ" "?stdPrt@@YAJPEAUtagStdPrtEvent@@ZZ"
        "?stdPrt@@YAJPAUtagStdPrtEvent@@AAPAD@Z" "?stdPrt@@YAJPEAUtagStdPrtEvent@@AEAPEAD@Z"
        "?stdSysPrt@@YAJJZZ" "?stdSysPrt@@YAJJZZ"
        "?stdSysPrt@@YAJJAAPAD@Z" "?stdSysPrt@@YAJJAEAPEAD@Z")
    file(READ ${STD32_DEF} exports)
    while(msvc_x64_names)
        list(POP_FRONT msvc_x64_names x86 x64)
        string(FIND "${exports}" "\"${x86}\"" found)
        if(found EQUAL -1)
            message(FATAL_ERROR "std32.def lacks the export ${x86}")
        endif()
        string(REPLACE "\"${x86}\"" "\"${x64}\"" exports "${exports}")
    endwhile()
    set(STD32_DEF ${CMAKE_BINARY_DIR}/std32.def)
    file(WRITE ${STD32_DEF}.new "${exports}")
    configure_file(${STD32_DEF}.new ${STD32_DEF} COPYONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/std32.def)
endif()
