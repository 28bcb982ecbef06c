# What keeps a cold build fast on two cores (CI's case; measured figures in bench/README.md).
# Included by the top-level CMakeLists.txt after Qt is found.

# moc reads every header a class header includes. Given the C++ library's folders, which AUTOMOC
# adds on its own, it parsed the whole standard library once per class header, most of its time;
# without them its output is the same (it needs the Qt headers only).
list(FILTER CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES EXCLUDE REGEX "/c\\+\\+/|/gcc/")

# A target's moc step need not wait until the libraries it links are built: none of them
# generates a header. Test files are then compiled while the library is still being built.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

# Qt's test module gives every test the checkout's folders for QFINDTESTDATA, which no test uses;
# without them a test's compile line is the same in every checkout, so a compiler cache shared by
# several checkouts serves them all. A build without tests and benchmarks has no test module.
if(TARGET Qt6::Test)
    get_target_property(spw_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
    list(FILTER spw_test_definitions EXCLUDE REGEX "^QT_TESTCASE_")
    set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS ${spw_test_definitions})
endif()

# mold links the many test executables about ten times faster than the default linker. It is
# optional: without it (or a compiler that cannot use it) the default linker links the same.
if(NOT CMAKE_EXE_LINKER_FLAGS MATCHES "-fuse-ld=")
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=mold SPW_HAS_MOLD)
    if(SPW_HAS_MOLD)
        add_link_options(-fuse-ld=mold)
    endif()
endif()

# Precompiled Qt headers. ccache declines a compile that loads a precompiled header unless it is
# told to be sloppy about it, so a build through a compiler launcher goes without unless told
# otherwise (-DSPW_PCH=ON).
if(CMAKE_CXX_COMPILER_LAUNCHER)
    option(SPW_PCH "Precompile the Qt headers most files read" OFF)
else()
    option(SPW_PCH "Precompile the Qt headers most files read" ON)
endif()

# The Qt headers that most files of the library read anyway (whole Qt modules cost more to load
# than they saved).
set(SPW_PCH_HEADERS
    <QByteArray> <QColor> <QDateTime> <QJsonArray> <QJsonObject> <QJsonValue> <QLabel> <QList>
    <QLoggingCategory> <QMap> <QMutex> <QObject> <QPainter> <QPixmap> <QPointer> <QString>
    <QThreadPool> <QUrl> <QVariant> <QWidget>)

# spw_pch(<name> LIBRARIES <libraries>... HEADERS <headers>...) precompiles the headers in an
# object library of their own. It links nothing and runs no moc, so the header is built at the
# start instead of after a library; the compile flags come from <libraries>, which must give the
# same definitions and options as the targets that use it.
function(spw_pch name)
    if(NOT SPW_PCH)
        return()
    endif()
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBRARIES;HEADERS")
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Carries the precompiled header of ${name}.\n")
    add_library(${name} OBJECT ${source})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTORCC OFF)
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
    target_precompile_headers(${name} PRIVATE ${arg_HEADERS})
endfunction()

# spw_use_pch(<target> <name> [MOCS]) gives a target the precompiled header of spw_pch(<name>).
# AUTOMOC's mocs_compilation.cpp goes without unless MOCS says it holds the moc output of the
# target's headers: elsewhere it is empty (tests include their own moc output), and loading the
# header would be all its work.
function(spw_use_pch target name)
    if(NOT SPW_PCH)
        return()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${name})
    if(NOT "MOCS" IN_LIST ARGN)
        set_source_files_properties(
            ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
            PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
endfunction()
