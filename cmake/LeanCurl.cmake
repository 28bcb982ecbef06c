# The libcurl that the app's HTTP client loads, built from Debian's source (scripts/bootstrap
# fetches it into .deps/curl) with only what the client uses: HTTP and HTTPS through OpenSSL,
# gzip through zlib, the threaded resolver. Debian's own build brings LDAP, SSH, RTMP, Kerberos,
# IDN, PSL, brotli, zstd and HTTP/2 with GnuTLS beside OpenSSL: some twenty libraries mapped and
# bound at the first request, about 10 ms more of every start and 3 MB more resident (figures in
# bench/README.md). The CA bundle and folder are Debian's, as its build has them.
#
# Sets SPW_LEAN_CURL_LIBRARY to the built library's path, or leaves it empty where there is no
# source (a packager's build, or a machine whose bootstrap could not fetch it): the client then
# loads the system's libcurl.so.4.
option(SPW_LEAN_CURL "Build the app's own libcurl from the fetched source in .deps/curl" ON)

set(SPW_LEAN_CURL_LIBRARY "")
set(_spw_curl_source ${PROJECT_SOURCE_DIR}/.deps/curl/src)
if(SPW_LEAN_CURL AND NOT EXISTS ${_spw_curl_source}/CMakeLists.txt)
    message(WARNING "No libcurl source in .deps/curl (scripts/bootstrap fetches it): "
        "the app will load the system's libcurl, whose libraries make every start slower.")
elseif(SPW_LEAN_CURL)
    include(ExternalProject)
    set(_spw_curl_prefix ${CMAKE_BINARY_DIR}/lean-curl)
    set(SPW_LEAN_CURL_LIBRARY ${_spw_curl_prefix}/lib/libcurl.so.4)
    set(_spw_curl_launcher "")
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
        INSTALL_DIR ${_spw_curl_prefix}
        CMAKE_ARGS
            -DCMAKE_BUILD_TYPE=Release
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
        BUILD_BYPRODUCTS ${SPW_LEAN_CURL_LIBRARY}
        UPDATE_COMMAND ""
        LOG_CONFIGURE ON
        LOG_BUILD ON
        LOG_INSTALL ON
        LOG_OUTPUT_ON_FAILURE ON)
    # A new version of the source (bootstrap follows the installed libcurl's) builds it afresh.
    if(EXISTS ${PROJECT_SOURCE_DIR}/.deps/curl/version)
        ExternalProject_Add_StepDependencies(lean_curl configure
            ${PROJECT_SOURCE_DIR}/.deps/curl/version)
    endif()
endif()
