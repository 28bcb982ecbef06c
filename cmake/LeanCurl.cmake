# The libcurl that the app's HTTP client loads, built from Debian's source (scripts/bootstrap
# fetches it into .deps/curl) with only what the client uses: HTTP and HTTPS through OpenSSL,
# gzip through zlib, the threaded resolver. Debian's own build brings LDAP, SSH, RTMP, Kerberos,
# IDN, PSL, brotli, zstd and HTTP/2 with GnuTLS beside OpenSSL: some twenty libraries mapped and
# bound at the first request, about 10 ms more of every start and 3 MB more resident (figures in
# bench/README.md). The CA bundle and folder are Debian's, as its build has them.
#
# The copy lives in the app's private library folder, lib/sproutway/libcurl.so.4 beside bin/, in
# the build folder as in an install, and the client finds it from its own executable's folder
# (HttpTransport.cpp); where there is none (a packager's build, or a machine whose bootstrap could
# not fetch the source), or the copy cannot be used, it loads the system's libcurl.so.4. Programs
# one folder deeper (tests, benchmarks, fuzz targets) reach the same file through bin/lib, a link
# to ../lib.
#
# Sets SPW_LEAN_CURL_LIBRARY to the copy's path in the build folder, or leaves it empty, and
# SPW_LEAN_CURL_SOURCE_DIR and SPW_LEAN_CURL_BUILD_DIR to the folders it is built from and in.
option(SPW_LEAN_CURL "Build the app's own libcurl from the fetched source in .deps/curl" ON)

set(SPW_LEAN_CURL_LIBRARY "")
set(_spw_curl_source ${PROJECT_SOURCE_DIR}/.deps/curl/src)
if(SPW_LEAN_CURL AND NOT EXISTS ${_spw_curl_source}/CMakeLists.txt)
    message(WARNING "No libcurl source in .deps/curl (scripts/bootstrap fetches it): "
        "the app will load the system's libcurl, whose libraries make every start slower.")
elseif(SPW_LEAN_CURL)
    include(ExternalProject)
    set(_spw_curl_prefix ${CMAKE_BINARY_DIR}/lean-curl)
    set(_spw_curl_build ${_spw_curl_prefix}/src/lean_curl-build)
    set(SPW_LEAN_CURL_SOURCE_DIR ${_spw_curl_source})
    set(SPW_LEAN_CURL_BUILD_DIR ${_spw_curl_build})
    set(SPW_LEAN_CURL_LIBRARY ${SPW_BUILD_PRIVATE_LIBDIR}/libcurl.so.4)
    set(_spw_curl_launcher "")
    # The library's own messages name its files from its source root, as the app's do, and so
    # would its debug information, so that it names no folder of the machine that built it. Its
    # build folder is made now, for its real path.
    file(MAKE_DIRECTORY ${_spw_curl_build})
    spw_prefix_maps(_spw_curl_maps ${_spw_curl_source} ${_spw_curl_build})
    list(JOIN _spw_curl_maps " " _spw_curl_flags)
    if(CMAKE_C_COMPILER_LAUNCHER)
        set(_spw_curl_launcher -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER})
    elseif(CMAKE_CXX_COMPILER_LAUNCHER)
        set(_spw_curl_launcher -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER})
    endif()
    # Always optimised and never under the sanitizers: the sanitizer build's own code is what
    # the suite checks, and the library's allocations still pass through their allocator.
    ExternalProject_Add(lean_curl
        SOURCE_DIR ${_spw_curl_source}
        PREFIX ${_spw_curl_prefix}
        BINARY_DIR ${_spw_curl_build}
        INSTALL_DIR ${_spw_curl_prefix}
        CMAKE_ARGS
            -DCMAKE_BUILD_TYPE=Release
            -DCMAKE_C_FLAGS=${_spw_curl_flags}
            # Its compile lines, which checks/debug_paths compiles again.
            -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
            -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
            -DCMAKE_INSTALL_LIBDIR=lib
            ${_spw_curl_launcher}
            -DBUILD_SHARED_LIBS=ON
            -DBUILD_CURL_EXE=OFF
            -DBUILD_TESTING=OFF
            -DHTTP_ONLY=ON
            -DCURL_USE_OPENSSL=ON
            -DCURL_ZLIB=ON
            -DCURL_DISABLE_LDAP=ON
            -DCURL_USE_LIBSSH2=OFF
            -DCURL_USE_LIBSSH=OFF
            -DUSE_LIBIDN2=OFF
            -DCURL_USE_GSSAPI=OFF
            -DCURL_BROTLI=OFF
            -DCURL_ZSTD=OFF
            -DUSE_NGHTTP2=OFF
            -DUSE_LIBRTMP=OFF
            -DCURL_CA_BUNDLE=/etc/ssl/certs/ca-certificates.crt
            -DCURL_CA_PATH=/etc/ssl/certs
        BUILD_BYPRODUCTS ${_spw_curl_prefix}/lib/libcurl.so.4
        UPDATE_COMMAND ""
        LOG_CONFIGURE ON
        LOG_BUILD ON
        LOG_INSTALL ON
        LOG_OUTPUT_ON_FAILURE ON)
    # The library file itself, not the link chain the install made, so that the private folder
    # holds one file, installed as it is.
    ExternalProject_Add_Step(lean_curl private
        COMMAND ${CMAKE_COMMAND} -E copy ${_spw_curl_prefix}/lib/libcurl.so.4
            ${SPW_LEAN_CURL_LIBRARY}
        DEPENDEES install
        BYPRODUCTS ${SPW_LEAN_CURL_LIBRARY})
    install(FILES ${SPW_LEAN_CURL_LIBRARY} DESTINATION ${SPW_PRIVATE_LIBDIR})

    # A new version of the source (bootstrap follows the installed libcurl's) builds it afresh.
    if(EXISTS ${PROJECT_SOURCE_DIR}/.deps/curl/version)
        ExternalProject_Add_StepDependencies(lean_curl configure
            ${PROJECT_SOURCE_DIR}/.deps/curl/version)
    endif()
endif()

# The copy is Debian's source as it stood when bootstrap fetched it: the security fixes Debian
# ships later reach the app only when bootstrap fetches the new source and the app is built
# again. Configuring is run again whenever Debian's libcurl package changes, so a build whose
# copy fell behind says so.
if(SPW_LEAN_CURL_LIBRARY AND EXISTS ${PROJECT_SOURCE_DIR}/.deps/curl/version)
    file(STRINGS ${PROJECT_SOURCE_DIR}/.deps/curl/version _spw_curl_copy LIMIT_COUNT 1)
    file(GLOB _spw_curl_package_lists /var/lib/dpkg/info/libcurl4*.list)
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/.deps/curl/version ${_spw_curl_package_lists})
    find_program(SPW_DPKG dpkg)
    find_program(SPW_DPKG_QUERY dpkg-query)
    if(SPW_DPKG AND SPW_DPKG_QUERY)
        # libcurl4t64 is the package's name from trixie on.
        execute_process(COMMAND ${SPW_DPKG_QUERY} -W
                                [=[-f=${db:Status-Abbrev}${Version}\n]=] libcurl4 libcurl4t64
            OUTPUT_VARIABLE _spw_curl_packages ERROR_QUIET)
        string(REGEX MATCH "ii ([^\n]+)" _spw_curl_installed "${_spw_curl_packages}")
        set(_spw_curl_installed "${CMAKE_MATCH_1}")
        if(_spw_curl_installed)
            execute_process(COMMAND ${SPW_DPKG} --compare-versions "${_spw_curl_copy}" lt
                                    "${_spw_curl_installed}"
                RESULT_VARIABLE _spw_curl_older)
            if(_spw_curl_older EQUAL 0)
                message(WARNING "The app's own libcurl is built from Debian's source "
                    "${_spw_curl_copy}, older than the installed libcurl ${_spw_curl_installed}: "
                    "it lacks the fixes since. Run scripts/bootstrap to fetch the new source, "
                    "then build and install again.")
            endif()
        endif()
    endif()
endif()

# spw_loads_private_curl(<target>): the program's link waits for the copy, so that a program built
# alone runs with it; nothing else does, so the library's files compile while the copy builds.
# Ninja waits on the file at the link alone; other generators wait for the whole target.
function(spw_loads_private_curl target)
    if(NOT SPW_LEAN_CURL_LIBRARY)
        return()
    endif()
    if(CMAKE_GENERATOR MATCHES "Ninja")
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${SPW_LEAN_CURL_LIBRARY})
    else()
        add_dependencies(${target} lean_curl)
    endif()
endfunction()
