# ardvels_keep_below(<folder> ABOVE <folders...>)
# Keeps <folder> below the given folders, in three ways:
# - none of its static libraries links a library of those folders, directly or through another
#   (checked when configuring);
# - each of them is linked whole into a check module that must leave no symbol undefined, so a
#   call into a folder above fails the build;
# - no file of <folder> includes a header of those folders (checked whenever one changes).
# Call it once every target exists.
function(ardvels_keep_below folder)
    cmake_parse_arguments(K "" "" "ABOVE" ${ARGN})
    _ardvels_folder_targets(${PROJECT_SOURCE_DIR}/${folder} targets)
    _ardvels_include_check(${folder} "${K_ABOVE}")
    set(stub ${CMAKE_BINARY_DIR}/layer-check/stub.cpp)
    if(NOT EXISTS ${stub})
        file(WRITE ${stub} "// The check modules' only source of their own.\n")
    endif()
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type STREQUAL "STATIC_LIBRARY")
            continue()
        endif()
        _ardvels_link_closure(${target} closure)
        foreach(dep IN LISTS closure)
            get_target_property(dir ${dep} SOURCE_DIR)
            file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
            foreach(above IN LISTS K_ABOVE)
                if(rel STREQUAL above OR rel MATCHES "^${above}/")
                    message(FATAL_ERROR "${target} (${folder}/) links ${dep} of ${rel}/, a folder above it")
                endif()
            endforeach()
        endforeach()
        # Sanitized builds leave the runtime's symbols to the executable, so a module cannot be
        # complete there; the plain build keeps the check.
        if(ARDVELS_SANITIZE)
            continue()
        endif()
        add_library(${target}_layer_check SHARED ${stub})
        target_link_libraries(${target}_layer_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
        target_link_options(${target}_layer_check PRIVATE LINKER:--no-undefined)
        set_target_properties(${target}_layer_check PROPERTIES
            LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layer-check AUTOMOC OFF AUTORCC OFF)
    endforeach()
endfunction()

# The targets made in <dir> and the folders below it.
function(_ardvels_folder_targets dir out)
    get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        _ardvels_folder_targets(${sub} more)
        list(APPEND found ${more})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# Every target of this project that <target> links, directly or through another.
function(_ardvels_link_closure target out)
    set(seen "")
    set(queue ${target})
    while(queue)
        list(POP_FRONT queue t)
        if(t IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${t})
        get_target_property(libs ${t} LINK_LIBRARIES)
        get_target_property(interface ${t} INTERFACE_LINK_LIBRARIES)
        foreach(lib IN LISTS libs interface)
            # A static library's private links come back as $<LINK_ONLY:...>.
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
            if(NOT TARGET "${lib}")
                continue()
            endif()
            get_target_property(aliased ${lib} ALIASED_TARGET)
            if(aliased)
                set(lib ${aliased})
            endif()
            get_target_property(imported ${lib} IMPORTED)
            if(NOT imported)
                list(APPEND queue ${lib})
            endif()
        endforeach()
    endwhile()
    list(REMOVE_ITEM seen ${target})
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# A build step that fails when a file of <folder> includes a header of one of <above>.
function(_ardvels_include_check folder above)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    string(REPLACE "/" "-" name ${folder})
    set(list ${CMAKE_BINARY_DIR}/layer-check/${name}-includes.cmake)
    set(stamp ${CMAKE_BINARY_DIR}/layer-check/${name}-includes.stamp)
    list(JOIN above "|" alternatives)
    file(WRITE ${list} "set(FILES \"${files}\")\nset(ABOVE \"${alternatives}\")\nset(FOLDER ${folder})\n")
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DLIST=${list} -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/IncludeCheck.cmake
        DEPENDS ${files} ${list} ${PROJECT_SOURCE_DIR}/cmake/IncludeCheck.cmake
        COMMENT "Checking that ${folder}/ includes no folder above it" VERBATIM)
    add_custom_target(${name}_include_check ALL DEPENDS ${stamp})
endfunction()
