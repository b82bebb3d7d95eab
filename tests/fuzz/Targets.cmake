# The fuzz targets: for each NAME, its body in this folder (the one
# LLVMFuzzerTestOneInput) and the sources of Kintra it reads through, as
# KINTRA_FUZZ_SOURCES_NAME. Read by this folder's CMakeLists.txt, which builds
# the targets for libFuzzer, and by Replay.cmake, which puts their kept
# findings through the same bodies in the ordinary test run.
set(KINTRA_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(KINTRA_FUZZ_SRC ${CMAKE_CURRENT_LIST_DIR}/../../src)

set(KINTRA_FUZZ_TARGETS
    setup_reader show_file chase_document achievements preferences document_store logo_reader)

# The host's output setup and its preferences file.
set(KINTRA_FUZZ_SOURCES_setup_reader
    ${KINTRA_FUZZ_DIR}/SetupReaderFuzz.cpp
    ${KINTRA_FUZZ_SRC}/host/AdvancedOutputReader.cpp
    ${KINTRA_FUZZ_SRC}/host/FileStamp.cpp
    ${KINTRA_FUZZ_SRC}/toolkit/ExternalXml.cpp
    ${KINTRA_FUZZ_SRC}/host/ResVersionResolver.cpp)

# Maverick's show file.
set(KINTRA_FUZZ_SOURCES_show_file
    ${KINTRA_FUZZ_DIR}/ShowFileFuzz.cpp
    ${KINTRA_FUZZ_SRC}/host/MaverickShowReader.cpp
    ${KINTRA_FUZZ_SRC}/toolkit/ExternalXml.cpp
    ${KINTRA_FUZZ_SRC}/model/Screen.cpp)

# The document store, which reads and writes the chase document and the
# preferences (a stand-in for the dialog manager through which it reports).
set(KINTRA_FUZZ_STORE_SOURCES
    ${KINTRA_FUZZ_DIR}/NoDialogs.cpp
    ${KINTRA_FUZZ_SRC}/toolkit/AtomicFileWriter.cpp
    ${KINTRA_FUZZ_SRC}/toolkit/ExternalXml.cpp
    ${KINTRA_FUZZ_SRC}/model/DataManager.cpp
    ${KINTRA_FUZZ_SRC}/model/DocumentText.cpp
    ${KINTRA_FUZZ_SRC}/model/FileLess.cpp
    ${KINTRA_FUZZ_SRC}/model/FileWriteQueue.cpp
    ${KINTRA_FUZZ_SRC}/model/Screen.cpp)

# The chase document and the preferences, as the document store reads them.
set(KINTRA_FUZZ_SOURCES_chase_document ${KINTRA_FUZZ_DIR}/ChaseDocumentFuzz.cpp ${KINTRA_FUZZ_STORE_SOURCES})

# The achievements file: read, one record stored, written and read again.
set(KINTRA_FUZZ_SOURCES_achievements
    ${KINTRA_FUZZ_DIR}/AchievementsFileFuzz.cpp
    ${KINTRA_FUZZ_SRC}/achievements/AchievementsFile.cpp
    ${KINTRA_FUZZ_SRC}/toolkit/AtomicFileWriter.cpp
    ${KINTRA_FUZZ_SRC}/toolkit/ExternalXml.cpp)

# The preferences, read and written back by the document store's start.
set(KINTRA_FUZZ_SOURCES_preferences ${KINTRA_FUZZ_DIR}/PreferencesFuzz.cpp ${KINTRA_FUZZ_STORE_SOURCES})

# The chase document named by the preferences, opened by the document
# store's start, edited, written and opened again.
set(KINTRA_FUZZ_SOURCES_document_store ${KINTRA_FUZZ_DIR}/DocumentStoreFuzz.cpp ${KINTRA_FUZZ_STORE_SOURCES})

# The pixel map's logo, through the system's libpng and libjpeg-turbo (linked
# wherever LogoReader.cpp is).
set(KINTRA_FUZZ_SOURCES_logo_reader
    ${KINTRA_FUZZ_DIR}/LogoReaderFuzz.cpp
    ${KINTRA_FUZZ_SRC}/toolkit/LogoReader.cpp
    ${KINTRA_FUZZ_SRC}/toolkit/ExternalXml.cpp)
