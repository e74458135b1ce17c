# Flags in one place.  tern_settings carries what every build of the code
# uses; tern_program_settings what the shipped program links with.
include(GNUInstallDirs)

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

# The one switch that says which system the build is for.  A toolchain
# file sets it (a plain variable) for the cross builds; everything else
# follows from it: the
# TERN_SYSTEM_* macro that base/platform.hpp checks, and the files named
# after the system (stream_io-linux.cpp, faults-win32.cpp ...).
if(NOT TERN_SYSTEM)
  if(WIN32)
    set(TERN_SYSTEM win32)
  else()
    set(TERN_SYSTEM linux)
  endif()
endif()
set(TERN_SYSTEM ${TERN_SYSTEM} CACHE STRING "linux, win32 or dos")
set_property(CACHE TERN_SYSTEM PROPERTY STRINGS linux win32 dos)
if(NOT TERN_SYSTEM MATCHES "^(linux|win32|dos)$")
  message(FATAL_ERROR "TERN_SYSTEM is linux, win32 or dos, not ${TERN_SYSTEM}")
endif()
string(TOUPPER ${TERN_SYSTEM} TERN_SYSTEM_UPPER)

# A Linux build's processor under Debian's name (amd64, arm64, s390x ...),
# from the compiler's own triplet: the packages are labelled with it, and
# the tests whose expectations differ between processors key on it.
set(TERN_ARCH "")
if(TERN_SYSTEM STREQUAL "linux")
  find_program(TERN_DPKG_ARCHITECTURE dpkg-architecture)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
      OUTPUT_VARIABLE tern_triplet OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(TERN_DPKG_ARCHITECTURE)
    execute_process(COMMAND ${TERN_DPKG_ARCHITECTURE} -t ${tern_triplet} -qDEB_HOST_ARCH
        OUTPUT_VARIABLE TERN_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT TERN_ARCH)
    message(WARNING "no Debian architecture for ${tern_triplet} (dpkg-architecture is in "
        "dpkg-dev): the tests that differ between processors expect x86's behaviour")
  endif()
elseif(TERN_SYSTEM STREQUAL "win32" AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  # The 64-bit Windows build (toolchains/win64.cmake): its case keys
  # (stdout.win64) stand before the win32 ones, which it shares otherwise.
  set(TERN_ARCH win64)
endif()

# The unit tests build GoogleTest from its sources (Debian's googletest);
# without them the tests are off and a build makes the program alone.
set(TERN_GOOGLETEST_SOURCES /usr/src/googletest CACHE PATH "GoogleTest's sources, for the tests")
set(tern_tests_default ON)
if(TERN_SYSTEM STREQUAL "dos")
  set(tern_tests_default OFF)  # the unit tests run on the host builds
elseif(NOT EXISTS ${TERN_GOOGLETEST_SOURCES}/CMakeLists.txt)
  set(tern_tests_default OFF)
  message(STATUS "no GoogleTest sources in ${TERN_GOOGLETEST_SOURCES} (Debian package "
      "googletest): the tests are off, only the program is built")
endif()
option(TERN_BUILD_TESTS "Build the unit and end-to-end tests" ${tern_tests_default})

# The tests of the source tree as a whole (its layers, the README, the DOS
# runtime's pure parts on the host) give the same answer in every build
# folder, so they run in the native Linux build alone, not once more per
# cross build and under qemu.
include(CMakeDependentOption)
cmake_dependent_option(TERN_TREE_TESTS "Run the tests of the whole source tree here" ON
    "TERN_BUILD_TESTS;TERN_SYSTEM STREQUAL linux;NOT CMAKE_CROSSCOMPILING" OFF)
option(TERN_BUILD_FUZZERS "Build the libFuzzer targets (clang)" OFF)
option(TERN_BUILD_BENCH "Build the benchmark's reference programs" OFF)
# Runs a test binary of a cross build (wine, qemu-user); the toolchain file
# names it as the cross-compiling emulator.
set(TERN_TEST_LAUNCHER "${CMAKE_CROSSCOMPILING_EMULATOR}" CACHE STRING
    "Runs the test binaries of a cross build")

# The product code raises no C++ exception and needs no RTTI; only the test
# builds of the core unwind (their Raise throws), so the exception flag is
# set per target, by tern_no_exceptions.
add_library(tern_settings INTERFACE)
target_compile_options(tern_settings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
    -fno-rtti -fno-threadsafe-statics)
target_compile_definitions(tern_settings INTERFACE TERN_SYSTEM_${TERN_SYSTEM_UPPER})
# A 32-bit Linux build must see files of 2 GiB and more too: without this
# its fstat fails on them and standard input loses its regular-file flag.
if(TERN_SYSTEM STREQUAL "linux")
  target_compile_definitions(tern_settings INTERFACE _FILE_OFFSET_BITS=64)
endif()
add_library(tern_no_exceptions INTERFACE)
target_compile_options(tern_no_exceptions INTERFACE -fno-exceptions)

# The program needs nothing of the C++ runtime: linking it statically pulls
# in nothing, and leaves the C library as the only shared dependency.
add_library(tern_program_settings INTERFACE)
target_link_options(tern_program_settings INTERFACE -static-libstdc++ -static-libgcc)
# A Linux program keeps its symbols for a package of debug symbols (the
# packages' builds add -g; the packaged program is stripped when it is
# packed); the others are stripped when they are linked.
if(NOT TERN_SYSTEM STREQUAL "linux")
  target_link_options(tern_program_settings INTERFACE $<$<CONFIG:Release>:-s>)
endif()

# The DOS build keeps no frame pointer: nothing walks its frames, and the
# three instructions it costs every call add up to some fifty a line.
if(TERN_SYSTEM STREQUAL "dos")
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fomit-frame-pointer>)
endif()

# The same sources make the same bytes wherever and whenever they are
# built: no folder of the build machine in an object, no link time in a
# Windows program.
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=.>")
# The same for the link, which compiles again when it optimises the
# whole program.
target_link_options(tern_program_settings INTERFACE
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
if(TERN_SYSTEM STREQUAL "win32")
  target_link_options(tern_program_settings INTERFACE -Wl,--no-insert-timestamp)
endif()

# A Linux build is hardened as Debian builds its packages: dpkg-buildflags'
# flags for the build's architecture (stack protector, checked C library
# calls, relocations read-only and bound at start).  The build type keeps
# its own optimisation and debug flags; a sanitizer build its own checks.
if(TERN_SYSTEM STREQUAL "linux" AND NOT TERN_SANITIZE)
  find_program(TERN_DPKG_BUILDFLAGS dpkg-buildflags)
  if(TERN_DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_HOST_ARCH=${TERN_ARCH}
              DEB_BUILD_MAINT_OPTIONS=hardening=+all ${TERN_DPKG_BUILDFLAGS} --get ${kind}
          OUTPUT_VARIABLE tern_flags OUTPUT_STRIP_TRAILING_WHITESPACE)
      separate_arguments(tern_${kind} UNIX_COMMAND "${tern_flags}")
      list(FILTER tern_${kind} EXCLUDE REGEX "^(-g|-O.*|-ffile-prefix-map=.*)$")
    endforeach()
    # And what newer releases of dpkg add, where the compiler has it.
    include(CheckCXXCompilerFlag)
    foreach(flag -fstack-clash-protection -fcf-protection -mbranch-protection=standard)
      string(MAKE_C_IDENTIFIER "TERN_HAS${flag}" tern_has_flag)
      check_cxx_compiler_flag(${flag} ${tern_has_flag})
      if(${tern_has_flag})
        list(APPEND tern_CXXFLAGS ${flag})
      endif()
    endforeach()
    # The checked C library calls need an optimising build; the link, which
    # compiles again when it optimises the whole program, needs the flags too.
    target_compile_options(tern_settings INTERFACE
        "$<$<NOT:$<CONFIG:Debug>>:${tern_CPPFLAGS};${tern_CXXFLAGS}>")
    target_link_options(tern_program_settings INTERFACE ${tern_CXXFLAGS} ${tern_LDFLAGS})
  else()
    message(WARNING "no dpkg-buildflags (package dpkg-dev): the program is not hardened")
  endif()
endif()

# The program's few files are optimised as one at link time in a release
# build: the text layer's stream calls, in a file per C library, are then
# inlined into the reader as they would be from a header.  The DOS build
# links by its own rule, without it.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT TERN_SYSTEM STREQUAL "dos")
  include(CheckIPOSupported)
  check_ipo_supported(RESULT TERN_IPO LANGUAGES CXX)
endif()

# How a program is linked on Linux and Windows; the DOS runtime defines its
# own form of this function, which lays the program out as an MZ file.
if(NOT TERN_SYSTEM STREQUAL "dos")
  function(tern_link_as_system_program target)
    target_link_libraries(${target} PRIVATE tern_program_settings)
    set_target_properties(${target} PROPERTIES INTERPROCEDURAL_OPTIMIZATION "${TERN_IPO}")
    # The compilers' version notes say nothing the program needs.
    if(TERN_SYSTEM STREQUAL "linux")
      add_custom_command(TARGET ${target} POST_BUILD
          COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:${target}> VERBATIM)
    endif()
  endfunction()
endif()

# A checking build: the sanitizers named in TERN_SANITIZE (address,undefined,
# say) on every target, the first report ending the run.  The vptr check
# stays off: the core has no RTTI, GoogleTest has, and the mix trips it.
set(TERN_SANITIZE "" CACHE STRING "Sanitizers of a checking build, e.g. address,undefined")
if(TERN_SANITIZE)
  add_compile_options(-fsanitize=${TERN_SANITIZE} -fno-sanitize-recover=all
      -fno-sanitize=vptr -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=${TERN_SANITIZE})
endif()

# Every test compares what tools say (readelf, objdump, ld's map, the
# command processor and the commands it runs) with words of the C locale;
# a translated locale of the builder's would change them.  Called last in
# each folder that makes tests, as a test's properties are set only there.
function(tern_tests_in_c_locale)
  get_property(tests DIRECTORY PROPERTY TESTS)
  if(tests)
    set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT LC_ALL=C)
  endif()
endfunction()
