# Run by `cmake --install` after the last rule of this program: CMake then
# writes its list of the installed files (install_manifest.txt) into the build
# tree, and fails the whole installation where the tree cannot be written (a
# read-only copy, or another user's build). There the list is left out, with
# a note, and everything else is installed as usual. Given: TRELLICK_BUILD_DIR.
execute_process(COMMAND test -w "${TRELLICK_BUILD_DIR}" RESULT_VARIABLE trellick_build_dir_read_only)
if(trellick_build_dir_read_only)
    function(file)
        if(ARGV0 STREQUAL "WRITE")
            get_filename_component(folder "${ARGV1}" DIRECTORY)
            get_filename_component(name "${ARGV1}" NAME)
            if(folder STREQUAL TRELLICK_BUILD_DIR AND name MATCHES "^install_manifest.*\\.txt$")
                message(STATUS "Not written, the build tree is read-only: ${ARGV1}")
                return()
            endif()
        endif()
        _file(${ARGV})
    endfunction()
endif()
