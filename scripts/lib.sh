# Sourced by the scripts and the test suites once `top` is set: how each
# build of tern is configured, and how many jobs a build runs, in one place.

# One job per CPU, unless TERN_JOBS says otherwise (scripts/package -j N
# overrides both).
jobs=${TERN_JOBS:-$(nproc 2>/dev/null || echo 2)}

# The Linux builds, by Debian's architecture names; amd64 is the host's.
linux_architectures="amd64 i386 arm64 armhf riscv64 ppc64el s390x"

# Configures the build NAME (linux-ARCH, win32, win64 or dos) in FOLDER, with its
# toolchain file and build type; further options go to cmake as they are.
configure() {  # name, folder, cmake options...
  name=$1 folder=$2; shift 2
  case $name in
    linux-amd64) ;;
    linux-* | win32 | win64) set -- -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchains/$name.cmake" "$@" ;;
    dos) set -- -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchains/dos.cmake" -DCMAKE_BUILD_TYPE=MinSizeRel "$@" ;;
    *) echo "configure: no build named $name" >&2; return 1 ;;
  esac
  cmake -S "$top" -B "$folder" "$@"
}
