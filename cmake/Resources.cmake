# Binary resources embedded into kintra_core. Each list below is one group of
# files; juce_add_binary_data checks at configure time that they all exist.
set(KINTRA_RESOURCE_FILES "")
file(GLOB KINTRA_RESOURCE_FILES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/fonts/*.ttf
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/images/*.png
    ${CMAKE_CURRENT_SOURCE_DIR}/resources/icons/*.svg)

if(KINTRA_RESOURCE_FILES)
    juce_add_binary_data(kintra_resources
        HEADER_NAME BinaryData.h
        NAMESPACE BinaryData
        SOURCES ${KINTRA_RESOURCE_FILES})
    set_target_properties(kintra_resources PROPERTIES POSITION_INDEPENDENT_CODE ON)
else()
    add_library(kintra_resources INTERFACE)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/PluginArchives.cmake)
