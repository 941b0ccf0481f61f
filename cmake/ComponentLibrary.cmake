# A component library: its sources as an object library (so tests can link them
# directly), the shared library built from those objects and the common component
# base, exporting only the entry set named in EXPORTS. Sources named in EXCLUDE
# are built elsewhere (a static library named in LINK).
function(add_component_library name)
    cmake_parse_arguments(ARG "" "DIRECTORY" "EXPORTS;LINK;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${ARG_DIRECTORY}/src/*.cpp ${ARG_DIRECTORY}/src/*.h ${ARG_DIRECTORY}/include/*.h)
    if(ARG_EXCLUDE)
        list(REMOVE_ITEM sources ${ARG_EXCLUDE})
    endif()
    add_library(${name}-obj OBJECT ${sources})
    target_include_directories(${name}-obj PUBLIC ${ARG_DIRECTORY}/include ${ARG_DIRECTORY}/src)
    target_link_libraries(${name}-obj PUBLIC appfw-common ${ARG_LINK})

    set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}.exports)
    set(content "{\n  global:\n    DllGetClassObject;\n    DllCreateInstance;\n    DllCanUnloadNow;\n    DllGetModuleDirectory;\n    g_templates;\n    g_numOfTemplates;\n")
    foreach(symbol ${ARG_EXPORTS})
        string(APPEND content "    ${symbol};\n")
    endforeach()
    string(APPEND content "    extern \"C++\" {\n      \"TraceLogSink_OnLoadLibrary()\";\n      \"TraceLogSink_OnUnloadLibrary()\";\n    };\n  local: *;\n};\n")
    # Written only when its content changes: the libraries link against it, and
    # a configure that changes nothing must leave them as they are.
    file(CONFIGURE OUTPUT ${script} CONTENT "${content}" @ONLY)

    add_library(${name} SHARED)
    target_link_libraries(${name} PRIVATE ${name}-obj appfw-common ${ARG_LINK})
    target_include_directories(${name} PUBLIC ${ARG_DIRECTORY}/include)
    # -Bsymbolic: each library's entry functions use its own class table even
    # though every library exports the same names.
    target_link_options(${name} PRIVATE -Wl,-Bsymbolic -Wl,--no-undefined -Wl,--version-script=${script})
    set_target_properties(${name} PROPERTIES LINK_DEPENDS ${script})
endfunction()
