# The FFGL effect plug-ins that Kintra copies into the host's "Extra Effects"
# folder: one zip archive per host version, zipped from a folder of .bundle
# folders and embedded as PluginArchives::Plugins6_zip / Plugins7_zip
# (header "PluginArchives.h").
#
# The plug-ins are separate products. The folders under resources/plugins hold
# placeholder bundles; to ship the real ones, point these variables at folders
# that hold the real bundles under the same names, e.g.
#   cmake -B build -DKINTRA_PLUGIN_BUNDLES_7=/path/to/arena7-bundles
set(KINTRA_PLUGIN_BUNDLES_6 "${CMAKE_CURRENT_SOURCE_DIR}/resources/plugins/arena6"
    CACHE PATH "Folder holding the .bundle folders shipped for Resolume Arena 6")
set(KINTRA_PLUGIN_BUNDLES_7 "${CMAKE_CURRENT_SOURCE_DIR}/resources/plugins/arena7"
    CACHE PATH "Folder holding the .bundle folders shipped for Resolume Arena 7")

# The bundles each archive holds at its top level, in archive order. Arena 6
# only ever had three of the six plug-ins.
set(KINTRA_PLUGINS_6 FFGLDravik FFGLKintra FFGLQuelto)
set(KINTRA_PLUGINS_7 FFGLDravik FFGLKintra FFGLVostrel FFGLQuelto FFGLPruvel FFGLMembra)

set(KINTRA_PLUGIN_ARCHIVE_DIR "${CMAKE_CURRENT_BINARY_DIR}/plugin-archives")
file(MAKE_DIRECTORY "${KINTRA_PLUGIN_ARCHIVE_DIR}")
set(KINTRA_PLUGIN_ARCHIVES "")

foreach(version 6 7)
    get_filename_component(bundle_dir "${KINTRA_PLUGIN_BUNDLES_${version}}" ABSOLUTE)
    set(archive "${KINTRA_PLUGIN_ARCHIVE_DIR}/Plugins${version}.zip")
    set(bundles "")
    set(inputs "")

    foreach(name IN LISTS KINTRA_PLUGINS_${version})
        if(NOT IS_DIRECTORY "${bundle_dir}/${name}.bundle")
            message(FATAL_ERROR "Plug-in bundle missing: ${bundle_dir}/${name}.bundle")
        endif()
        list(APPEND bundles "${name}.bundle")
        file(GLOB_RECURSE bundle_files CONFIGURE_DEPENDS LIST_DIRECTORIES true
            "${bundle_dir}/${name}.bundle/*")
        list(APPEND inputs "${bundle_dir}/${name}.bundle" ${bundle_files})
    endforeach()

    # The archive is named by its top-level entries in the order given here.
    set(zip_command "${CMAKE_COMMAND}" -E tar cf "${archive}" --format=zip ${bundles})

    add_custom_command(OUTPUT "${archive}"
        COMMAND ${zip_command}
        WORKING_DIRECTORY "${bundle_dir}"
        DEPENDS ${inputs}
        COMMENT "Zipping the plug-in bundles for Resolume Arena ${version}"
        VERBATIM)

    # juce_add_binary_data checks at configure time that its inputs exist.
    if(NOT EXISTS "${archive}")
        execute_process(COMMAND ${zip_command}
            WORKING_DIRECTORY "${bundle_dir}"
            RESULT_VARIABLE zip_result)
        if(NOT zip_result EQUAL 0)
            message(FATAL_ERROR "Could not zip the plug-in bundles in ${bundle_dir}")
        endif()
    endif()

    list(APPEND KINTRA_PLUGIN_ARCHIVES "${archive}")
endforeach()

juce_add_binary_data(kintra_plugin_archives
    HEADER_NAME PluginArchives.h
    NAMESPACE PluginArchives
    SOURCES ${KINTRA_PLUGIN_ARCHIVES})
set_target_properties(kintra_plugin_archives PROPERTIES POSITION_INDEPENDENT_CODE ON)

# juce_add_binary_data's generator only depends on its list of inputs, so
# without this a re-zipped archive would never be embedded again.
add_custom_command(
    OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_kintra_plugin_archives/JuceLibraryCode/BinaryData1.cpp"
    APPEND
    DEPENDS ${KINTRA_PLUGIN_ARCHIVES})

target_link_libraries(kintra_resources INTERFACE kintra_plugin_archives)
